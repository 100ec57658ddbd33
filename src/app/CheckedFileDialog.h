#pragma once

#include "FileNameDialog.h"

// The desktop's file dialog that keeps itself open while the chosen name lies in a folder
// that does not exist, saying so in a box of its own, as it does for Open with a file that
// does not exist. A dialog of the desktop's own (not Qt's) closes before the name is known:
// then the box comes after it, and the caller opens the dialog again.
class CheckedFileDialog : public FileNameDialog {
  public:
    CheckedFileDialog(QWidget* parent, const QString& caption, bool pathMustExist);

    // Whether `path` lies in a folder that does not exist; when it does, the box says so.
    bool RefuseMissingFolder(const QString& path);

    void accept() override;

  private:
    // Whether the dialog is Qt's own, whose accepting can still be refused.
    bool IsOwnDialog() const;

    bool m_pathMustExist;
};
