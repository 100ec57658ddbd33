#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/UiServices.h"

namespace testsupport {

// Records every box and dialog that would have been shown and answers as scripted.
//
// Unscripted answers (the queue is empty): a box answers OK when OK is its only button and
// otherwise Cancel (No for Yes/No), the answer that leaves things as they are; a dialog is
// cancelled. Tests that mean a box to be answered push the answer first.
class FakeUiServices : public fw::UiServices {
  public:
    Answer MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> PromptFileName(const FileDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // The file name after the last "/".
    std::string GetDisplayName(const std::string& path) override;

    // The texts of the boxes shown, in order.
    std::vector<std::string> BoxTexts() const;

    std::vector<MessageBoxRequest> m_boxes;
    std::deque<Answer> m_boxAnswers;
    std::vector<FileDialogRequest> m_dialogs;
    std::deque<std::optional<std::string>> m_dialogAnswers;  // nullopt: cancelled
    // Runs while a box is open, before it answers (to look at the state at that moment).
    std::function<void(const MessageBoxRequest&)> m_onMessageBox;

    int m_waitDepth = 0;      // current nesting of the wait cursor
    int m_waitBegins = 0;     // how often it was begun
    int m_waitUnderflow = 0;  // ends without a matching begin
};

}  // namespace testsupport
