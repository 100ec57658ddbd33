/*
 * Supplies an application and documents whose opening follows a script, for running framework
 * commands without real files or windows. A command goes through the map here first and reaches
 * WinApp only if that leaves it unhandled.
 */
#include "TestApp.h"

#include <array>
#include <utility>

#include "FakeFrame.h"
#include "framework/StandardIds.h"
#include "res/Resource.h"
#include "res/StringTable.h"

namespace testsupport {

namespace {

constexpr std::array<fw::CommandEntry<TestApp>, 2> kCommandMap{{
    {ID_FILE_NEW, ID_FILE_NEW, &TestApp::OnFileNew, nullptr},
    {ID_FILE_OPEN, ID_FILE_OPEN, &TestApp::OnFileOpen, nullptr},
}};

}  // namespace

bool TestApp::OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) {
    return fw::DispatchCommandMap<TestApp>(*this, kCommandMap, id, kind, ui) ||
           WinApp::OnCmdMsg(id, kind, ui);
}

fw::SingleDocTemplate& TestApp::AddTemplate(fw::SingleDocTemplate::DocumentFactory createDocument,
                                            fw::SingleDocTemplate::FrameFactory createFrame) {
    // An omitted `createFrame` is an empty function, which tests as false and selects the
    // FakeFrame factory.
    AddDocTemplate(std::make_unique<fw::SingleDocTemplate>(
        IDR_MAINFRAME, std::string(res::LoadString(IDR_MAINFRAME)), std::move(createDocument),
        createFrame ? std::move(createFrame) : FakeFrame::Factory()));
    return *GetDocTemplate();
}

fw::Document* TestApp::Document() const {
    return GetDocTemplate() != nullptr ? GetDocTemplate()->GetDocument() : nullptr;
}

FakeFrame* TestApp::Frame() const {
    // Also null when a custom `createFrame` made a main window of another type.
    return dynamic_cast<FakeFrame*>(GetMainWnd());
}

bool ScriptedDocument::OnOpenDocument(const std::string& path) {
    // The path is recorded before the outcome is chosen, so failed opens are listed too.
    m_script.opened.push_back(path);
    if (!m_script.succeed && m_script.modifyOnFailure) {
        SetModifiedFlag(true);
    }
    return m_script.succeed;
}

fw::SingleDocTemplate::DocumentFactory ScriptedDocument::Factory(OpenScript& script) {
    // The script is captured by reference and shared by each document made, so it must outlive the
    // factory and the documents.
    return [&script] { return std::make_unique<ScriptedDocument>(script); };
}

}  // namespace testsupport
