#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/WinApp.h"

namespace testsupport {

class FakeFrame;

// An application as the program builds it: New and Open in its own command map, then the
// base's commands.
class TestApp : public fw::WinApp {
  public:
    explicit TestApp(fw::UiServices& ui) : WinApp(ui, "Tarnwell") {}

    bool OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) override;

    // Adds the template of string 128 with the given document factory and FakeFrames (or
    // `createFrame` when given).
    fw::SingleDocTemplate& AddTemplate(fw::SingleDocTemplate::DocumentFactory createDocument,
                                       fw::SingleDocTemplate::FrameFactory createFrame = {});

    fw::Document* Document() const;
    // The main window as a FakeFrame; null when there is none.
    FakeFrame* Frame() const;
};

// A document without content; Serialize does nothing.
class EmptyDocument : public fw::Document {
  public:
    void Serialize(fw::Archive& /*archive*/) override {}
};

// How ScriptedDocuments answer OnOpenDocument, and what they were asked.
struct OpenScript {
    bool succeed = true;
    bool modifyOnFailure = false;  // a read that failed after it had begun
    std::vector<std::string> opened;
};

// Opens by script instead of reading files.
class ScriptedDocument : public EmptyDocument {
  public:
    explicit ScriptedDocument(OpenScript& script) : m_script(script) {}
    bool OnOpenDocument(const std::string& path) override;
    // A factory for TestApp::AddTemplate.
    static fw::SingleDocTemplate::DocumentFactory Factory(OpenScript& script);

  private:
    OpenScript& m_script;
};

}  // namespace testsupport
