#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarnwellApp.h"
#include "support/FakeUiServices.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class CTarnwellDoc;
class CTarnwellView;

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace qttest {

// Settings, desktop-registration and runtime folders of the test program's own, named in
// its environment (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR) while the object lives,
// and removed with it: Qt would otherwise make a runtime folder of its own in the system's
// temporary folder and leave it there. Made before the first use of the settings store,
// which caches the folder.
class PrivateUserFolders {
  public:
    PrivateUserFolders();
    bool IsValid() const { return m_config.isValid() && m_data.isValid() && m_runtime.isValid(); }

  private:
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QTemporaryDir m_runtime;
};

// Runs the event loop until it has nothing left to do and would wait: the moment at which
// the frame brings its toolbar and status panes up to date.
void RunUntilIdle();

// The program's application that also records every command request that reaches it and,
// for one chosen id, answers the command itself (to see who on the route runs first).
class RecordingApp : public CTarnwellApp {
  public:
    using CTarnwellApp::CTarnwellApp;

    bool OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) override;

    std::vector<fw::CommandId> m_runRequests;  // ids that reached the app to be run
    fw::CommandId m_alsoHandled = 0;           // 0: none
    int m_alsoHandledRuns = 0;
};

// A started program: application, fake desktop services, the first document shown and its
// window active.
class StartedApp {
  public:
    explicit StartedApp(std::vector<std::string> args = {});
    ~StartedApp();

    bool Started() const { return m_started; }
    CMainFrame& Frame() const;
    CTarnwellView& View() const;
    CTarnwellDoc& Document() const;

    testsupport::FakeUiServices m_ui;
    RecordingApp m_app;

  private:
    bool m_started = false;
};

// The entries of the application's recent-file list, newest first (empty ones too); none
// without a list.
std::vector<std::string> RecentEntries(CTarnwellApp& app);

// The frame's popup with the given position in the menu bar.
QMenu* Popup(CMainFrame& frame, int index);
// The action of a command in a popup or the toolbar; null if none.
QAction* MenuAction(CMainFrame& frame, fw::CommandId id);
QAction* ToolbarAction(CMainFrame& frame, fw::CommandId id);
QToolButton* ToolbarButton(CMainFrame& frame, fw::CommandId id);
fw::CommandId CommandIdOf(const QAction& action);

// Drags the toolbar by its handle off the frame, where it floats.
void DragToolbarOut(CMainFrame& frame);

// Opens the popup as the user would, so that its items are brought up to date, and leaves
// it open; the caller closes it.
void OpenPopup(QMenu& menu);

// The texts that painting `widget` draws, joined per baseline, top to bottom, each line's
// pieces left to right.
std::vector<QString> DrawnTextLines(QWidget& widget);

// A point of the view's client area in the coordinates of the frame's window.
QPoint ClientToWindow(CTarnwellView& view, QPoint client);

}  // namespace qttest
