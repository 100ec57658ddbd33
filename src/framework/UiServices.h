#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {

// Everything modal or visible that the framework and the program ask of the desktop. The
// window shell implements it with real dialogs; tests use a scripted fake.
class UiServices {
  public:
    enum class Buttons { ok, okCancel, yesNo, yesNoCancel };
    enum class Icon { none, exclamation, question, information, stop };
    enum class Answer { ok, cancel, yes, no };

    struct MessageBoxRequest {
        std::string text;
        Buttons buttons = Buttons::ok;
        Icon icon = Icon::none;
        std::string caption;  // "Tarnwell" for every box of the program
    };

    // One entry of a file dialog's type list: "Tarnwell Files (*.twl)" with "*.twl".
    struct FileFilter {
        std::string description;
        std::string pattern;
    };

    // Dialog options, as bits.
    enum FileDialogFlags : unsigned {
        hideReadOnly = 0x0004,
        overwritePrompt = 0x0002,
        pathMustExist = 0x0800,
        fileMustExist = 0x1000,
    };

    struct FileDialogRequest {
        bool save = false;  // the Save dialog, else the Open dialog
        std::string title;  // empty: the desktop's own title for the dialog
        std::vector<FileFilter> filters;
        std::string defaultExtension;  // without the dot; appended to a name without one
        std::string initialName;       // proposed file name or full path, may be empty
        unsigned flags = 0;            // FileDialogFlags
    };

    UiServices() = default;
    UiServices(const UiServices&) = delete;
    UiServices& operator=(const UiServices&) = delete;
    virtual ~UiServices() = default;

    // Modal over the main window when one exists.
    virtual Answer MessageBox(const MessageBoxRequest& request) = 0;
    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<std::string> PromptFileName(const FileDialogRequest& request) = 0;
    // Nested: the pointer shows busy from the first Begin until the matching last End.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The name under which the desktop shows a file: its name without the folder.
    virtual std::string GetDisplayName(const std::string& path) = 0;
};

// Shows the wait cursor for the lifetime of the object; with no UI services (work done
// outside any application), nothing.
class WaitCursor {
  public:
    explicit WaitCursor(UiServices* ui) : m_ui(ui) {
        if (m_ui != nullptr) {
            m_ui->BeginWaitCursor();
        }
    }
    ~WaitCursor() {
        if (m_ui != nullptr) {
            m_ui->EndWaitCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    UiServices* m_ui;
};

}  // namespace fw
