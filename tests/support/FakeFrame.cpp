/*
 * Takes the place of the main window and keeps what it is asked to do in public fields, which
 * tests read and set directly. A command sent to it is both recorded and run at once through
 * OnCmdMsg, so the handlers of the other targets take part.
 */
#include "FakeFrame.h"

#include <array>
#include <memory>
#include <utility>

#include "framework/Document.h"
#include "framework/WinApp.h"

namespace testsupport {

FakeFrame::FakeFrame(fw::WinApp* app, fw::Document* document, std::string frameTitle)
    : m_app(app), m_document(document), m_frameTitle(std::move(frameTitle)) {}

FakeFrame::~FakeFrame() {
    if (m_onDestroy) {
        m_onDestroy();
    }
}

fw::SingleDocTemplate::FrameFactory FakeFrame::Factory() {
    return [](fw::SingleDocTemplate& docTemplate, fw::Document& document) {
        return std::make_unique<FakeFrame>(docTemplate.GetApp(), &document);
    };
}

void FakeFrame::InitialUpdateFrame(fw::Document* document, bool makeVisible) {
    m_initialUpdates.push_back({document, makeVisible});
    if (makeVisible) {
        m_visible = true;
    }
    // This counts as a title update as well, so one initial update raises m_titleUpdates by one.
    OnUpdateFrameTitle();
}

void FakeFrame::OnUpdateFrameTitle() {
    ++m_titleUpdates;
    m_caption =
        m_document != nullptr ? m_frameTitle + " - " + m_document->GetTitle() : m_frameTitle;
}

void FakeFrame::SendCommand(fw::CommandId id) {
    m_sentCommands.push_back(id);
    OnCmdMsg(id, fw::CmdMsg::run, nullptr);
}

void FakeFrame::PostClose() {
    // Counted before the callback runs, so the callback already sees this request.
    ++m_closeRequests;
    if (m_onClose) {
        m_onClose();
    }
}

void FakeFrame::ShowWindow(bool show) {
    m_shows.push_back(show);
    m_visible = show;
}

bool FakeFrame::OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) {
    const std::array<fw::CmdTarget*, 2> before{m_view, m_document};
    if (fw::RouteCmdMsg(before, id, kind, ui)) {
        return true;
    }
    const auto own = m_handlers.find(id);
    // An update is not answered from the frame's own handlers but goes on to the application. For
    // a kind that is neither run nor update, having a handler is enough for true, and it is not
    // called.
    if (own != m_handlers.end() && kind != fw::CmdMsg::update) {
        if (kind == fw::CmdMsg::run) {
            own->second();
        }
        return true;
    }
    return m_app != nullptr && m_app->OnCmdMsg(id, kind, ui);
}

}  // namespace testsupport
