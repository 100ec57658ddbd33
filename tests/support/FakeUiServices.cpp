/*
 * Answers message boxes and file dialogs from two queues that the test fills, and keeps each
 * request. A box is recorded first, then passed to the callback and only then answered, so the
 * callback can still push the answer that this very box will take.
 */
#include "FakeUiServices.h"

namespace testsupport {

namespace {

fw::UiServices::Answer UnscriptedAnswer(fw::UiServices::Buttons buttons) {
    switch (buttons) {
        case fw::UiServices::Buttons::ok:
            return fw::UiServices::Answer::ok;
        case fw::UiServices::Buttons::yesNo:
            return fw::UiServices::Answer::no;
        case fw::UiServices::Buttons::okCancel:
        case fw::UiServices::Buttons::yesNoCancel:
            break;
    }
    return fw::UiServices::Answer::cancel;
}

}  // namespace

fw::UiServices::Answer FakeUiServices::MessageBox(const MessageBoxRequest& request) {
    m_boxes.push_back(request);
    if (m_onMessageBox) {
        m_onMessageBox(request);
    }
    if (m_boxAnswers.empty()) {
        return UnscriptedAnswer(request.buttons);
    }
    const Answer answer = m_boxAnswers.front();
    m_boxAnswers.pop_front();
    return answer;
}

std::optional<std::string> FakeUiServices::PromptFileName(const FileDialogRequest& request) {
    m_dialogs.push_back(request);
    if (m_dialogAnswers.empty()) {
        return std::nullopt;
    }
    // A queued nullopt is a cancel that uses up its turn, so the next dialog gets the answer after
    // it.
    std::optional<std::string> answer = m_dialogAnswers.front();
    m_dialogAnswers.pop_front();
    return answer;
}

void FakeUiServices::BeginWaitCursor() {
    ++m_waitDepth;
    ++m_waitBegins;
}

void FakeUiServices::EndWaitCursor() {
    // An end without a begin is counted apart and leaves the depth at 0. A negative depth would be
    // hidden by the next begin.
    if (m_waitDepth == 0) {
        ++m_waitUnderflow;
        return;
    }
    --m_waitDepth;
}

std::string FakeUiServices::GetDisplayName(const std::string& path) {
    // "/a/b.twl" gives "b.twl", and a path that ends in a slash gives an empty name.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> FakeUiServices::BoxTexts() const {
    std::vector<std::string> texts;
    texts.reserve(m_boxes.size());
    for (const auto& box : m_boxes) {
        texts.push_back(box.text);
    }
    return texts;
}

}  // namespace testsupport
