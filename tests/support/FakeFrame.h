#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/Frame.h"

namespace fw {
class WinApp;
}

namespace testsupport {

// A frame window without a window: it records what the lifecycle code asks of it and
// routes commands as the real frame does: the view, the document (which passes them on to
// its template), the frame's own handlers, the application.
class FakeFrame : public fw::Frame {
  public:
    struct InitialUpdate {
        fw::Document* document;
        bool makeVisible;
    };

    FakeFrame(fw::WinApp* app, fw::Document* document, std::string frameTitle = "Tarnwell");
    ~FakeFrame() override;

    // A factory for SingleDocTemplate that makes FakeFrames.
    static fw::SingleDocTemplate::FrameFactory Factory();

    void InitialUpdateFrame(fw::Document* document, bool makeVisible) override;
    // The caption is the frame title, " - " and the document's title.
    void OnUpdateFrameTitle() override;
    fw::CmdTarget* GetActiveView() override { return m_view; }
    fw::Document* GetActiveDocument() override { return m_document; }
    void SendCommand(fw::CommandId id) override;
    void PostClose() override;
    void ShowWindow(bool show) override;
    void ActivateFrame() override { ++m_activations; }
    void UpdateAllViews() override { ++m_viewUpdates; }

    bool OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) override;

    fw::WinApp* m_app;
    fw::Document* m_document;
    fw::CmdTarget* m_view = nullptr;
    std::string m_frameTitle;
    // The frame's own commands.
    std::map<fw::CommandId, std::function<void()>> m_handlers;

    std::vector<InitialUpdate> m_initialUpdates;
    int m_titleUpdates = 0;
    std::string m_caption;
    std::vector<bool> m_shows;
    bool m_visible = false;
    std::vector<fw::CommandId> m_sentCommands;
    int m_closeRequests = 0;
    int m_activations = 0;  // ActivateFrame calls outside an initial update
    int m_viewUpdates = 0;
    std::function<void()> m_onClose;    // runs on PostClose
    std::function<void()> m_onDestroy;  // runs in the destructor
};

}  // namespace testsupport
