#pragma once

#include <QStatusBar>
#include <QToolBar>
#include <memory>

#include "framework/qt/FrameWindow.h"

namespace fw {
class Document;
class SingleDocTemplate;
}  // namespace fw

// The main window: caption, menu, a dockable toolbar, the map view and a status bar. It has
// no sizing border and no maximize button; the view fits it to the map.
class CMainFrame : public fw::FrameWindow {
  public:
    explicit CMainFrame(fw::SingleDocTemplate& docTemplate);
    ~CMainFrame() override;

    // The template's frame factory: the frame with its bars and a CTarnwellView of
    // `document`; null when the window could not be made.
    static std::unique_ptr<fw::Frame> Create(fw::SingleDocTemplate& docTemplate,
                                             fw::Document& document);

    QToolBar& GetToolBar() noexcept { return m_wndToolBar; }
    QStatusBar& GetStatusBar() noexcept { return m_wndStatusBar; }

  protected:
    void PreCreateWindow(Qt::WindowFlags& flags) override;
    int OnCreate(const CreateContext& context) override;

  private:
    QStatusBar m_wndStatusBar;
    QToolBar m_wndToolBar;
};
