#pragma once

#include "framework/UiServices.h"

class QWidget;

// The desktop's boxes and dialogs: QMessageBox and QFileDialog, modal over the program's
// main window, and the application's override cursor for the wait cursor.
class QtUiServices : public fw::UiServices {
  public:
    Answer MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> PromptFileName(const FileDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    std::string GetDisplayName(const std::string& path) override;

    // The window that boxes and dialogs belong to: the active modal one, else the active
    // window, else a shown main window; null when there is none.
    static QWidget* Owner();

  private:
    // While one lives, a box or dialog is open: the pointer is the normal one there, and the
    // wait cursor, if one was showing, comes back after it.
    class ModalScope;

    int m_waitDepth = 0;
    int m_modalDepth = 0;
};
