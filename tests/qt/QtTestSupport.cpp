/*
 * Starts the program inside the test process, drives it as a user would and reads back what it
 * shows. StartedApp runs the application's start and waits until the window is active; its Frame,
 * View and Document may be used only once Started() is true. The menu and toolbar helpers find an
 * action by the command id stored as a property on it. DrawnTextLines renders a widget onto a
 * paint device whose engine keeps the text and drops the other drawing.
 */
#include "QtTestSupport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <map>

#include "framework/RecentFileList.h"
#include "framework/qt/ActionCmdUI.h"
#include "model/CTarnwellDoc.h"
#include "view/qt/CTarnwellView.h"

namespace qttest {

// Sets the three variables together or not at all, because a temporary folder that could not be
// made has no path to give.
PrivateUserFolders::PrivateUserFolders() {
    if (IsValid()) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
}

void RunUntilIdle() {
    // The dispatcher sends aboutToBlock when it is about to wait for further events; that signal
    // ends this loop, so the call returns instead of waiting.
    QEventLoop loop;
    // Connected after the frame's own idle step, so that one runs first.
    const QMetaObject::Connection idle =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(idle);
}

bool RecordingApp::OnCmdMsg(fw::CommandId id, fw::CmdMsg kind, fw::CmdUI* ui) {
    if (kind == fw::CmdMsg::run) {
        // Recorded before it is decided who answers, so a command answered below is listed as
        // well.
        m_runRequests.push_back(id);
    }
    // The test for 0 keeps the unset m_alsoHandled from matching a command id of 0. Update
    // requests still go to the base class; a run is counted, and other kinds are just answered
    // with true.
    if (id != 0 && id == m_alsoHandled && kind != fw::CmdMsg::update) {
        if (kind == fw::CmdMsg::run) {
            ++m_alsoHandledRuns;
        }
        return true;
    }
    return CTarnwellApp::OnCmdMsg(id, kind, ui);
}

StartedApp::StartedApp(std::vector<std::string> args) : m_app(m_ui) {
    m_started = m_app.InitInstance(args);
    // Drops the requests made during the start, so a test sees only those that came after it.
    m_app.m_runRequests.clear();
    // Frame() dereferences the main window, so it is reached only after InitInstance has
    // succeeded.
    if (m_started) {
        Frame().activateWindow();
        // The second wait is skipped when the first fails. Each gives up after Qt's default of
        // five seconds, and Started() is then false.
        m_started = QTest::qWaitForWindowActive(&Frame()) &&
                    QTest::qWaitFor([this] { return m_app.DesktopServicesStarted(); });
    }
}

StartedApp::~StartedApp() {
    // Runs while both members are still alive. m_ui is declared before m_app and so is destroyed
    // after it, which matters because the application was constructed with it.
    m_app.ExitInstance();
}

CMainFrame& StartedApp::Frame() const {
    // A cast to a reference throws std::bad_cast for an object of another type, so a wrong window
    // ends the test here and is not used as a frame.
    return dynamic_cast<CMainFrame&>(*m_app.GetMainWnd());
}

CTarnwellView& StartedApp::View() const {
    return dynamic_cast<CTarnwellView&>(*Frame().GetActiveViewWindow());
}

CTarnwellDoc& StartedApp::Document() const {
    return dynamic_cast<CTarnwellDoc&>(*Frame().GetActiveDocument());
}

std::vector<std::string> RecentEntries(CTarnwellApp& app) {
    std::vector<std::string> entries;
    const fw::RecentFileList* list = app.GetRecentFileList();
    // The null check is part of the loop condition, so without a list the result is simply empty.
    for (std::size_t i = 0; list != nullptr && i < list->GetSize(); ++i) {
        entries.push_back((*list)[i]);
    }
    return entries;
}

QMenu* Popup(CMainFrame& frame, int index) {
    const QList<QAction*> titles = frame.menuBar()->actions();
    // With four titles, index 2 gives the third popup and index 4 gives null. The index must not
    // be negative.
    return index < titles.size() ? titles.at(index)->menu() : nullptr;
}

fw::CommandId CommandIdOf(const QAction& action) {
    // An action without the property yields 0, the value that also stands for no command.
    return action.property(fw::kCommandIdProperty).toUInt();
}

// Looks at the direct items of each popup, not into submenus, and returns the first match. Each
// title must have a menu.
QAction* MenuAction(CMainFrame& frame, fw::CommandId id) {
    for (QAction* title : frame.menuBar()->actions()) {
        for (QAction* action : title->menu()->actions()) {
            if (!action->isSeparator() && CommandIdOf(*action) == id) {
                return action;
            }
        }
    }
    return nullptr;
}

QAction* ToolbarAction(CMainFrame& frame, fw::CommandId id) {
    for (QAction* action : frame.GetToolBar().actions()) {
        if (!action->isSeparator() && CommandIdOf(*action) == id) {
            return action;
        }
    }
    return nullptr;
}

QToolButton* ToolbarButton(CMainFrame& frame, fw::CommandId id) {
    QAction* action = ToolbarAction(frame, id);
    // The button is the widget that the toolbar made for the action; the cast gives null if that
    // widget is of another kind.
    return action != nullptr
               ? qobject_cast<QToolButton*>(frame.GetToolBar().widgetForAction(action))
               : nullptr;
}

void DragToolbarOut(CMainFrame& frame) {
    QToolBar& bar = frame.GetToolBar();
    // The handle is at the bar's start, before the first button.
    const QPoint handle = bar.mapTo(&frame, QPoint(6, bar.height() / 2));
    QWindow* window = frame.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, handle);
    for (int step = 1; step <= 10; ++step) {
        // The first move already goes 330 down and 20 to the right of the handle; the tenth ends
        // 600 down and 200 to the right, which is where the button is released.
        QTest::mouseMove(window, handle + QPoint(step * 20, 300 + step * 30));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, handle + QPoint(200, 600));
}

void OpenPopup(QMenu& menu) {
    // A popup that belongs to the menu bar opens through the bar, under its title; another menu
    // opens at the screen's origin.
    auto* bar = qobject_cast<QMenuBar*>(menu.parentWidget());
    if (bar != nullptr) {
        bar->setActiveAction(menu.menuAction());
    } else {
        menu.popup(QPoint(0, 0));
    }
    static_cast<void>(QTest::qWaitForWindowExposed(&menu));
}

namespace {

// Keeps the text of every text item painted, with its position.
class TextRecordingEngine : public QPaintEngine {
  public:
    struct Piece {
        QPointF at;
        QString text;
    };

    // Must be true, because a painter does not start on an engine whose begin fails.
    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    // The defaults of these fall back on one another; nothing but text is of interest.
    void drawPolygon(const QPointF* /*points*/, int /*count*/, PolygonDrawMode /*mode*/) override {}
    void drawPath(const QPainterPath& /*path*/) override {}
    void drawRects(const QRectF* /*rects*/, int /*count*/) override {}
    void drawLines(const QLineF* /*lines*/, int /*count*/) override {}
    void drawEllipse(const QRectF& /*r*/) override {}
    void drawPoints(const QPointF* /*points*/, int /*count*/) override {}
    void drawImage(const QRectF& /*r*/, const QImage& /*image*/, const QRectF& /*sr*/,
                   Qt::ImageConversionFlags /*flags*/) override {}
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
        // The position is given in the painter's current coordinates, so it is mapped through the
        // transform; otherwise pieces painted under different translations could not be sorted
        // into lines.
        m_pieces.push_back({painter()->transform().map(p), textItem.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<Piece> m_pieces;
};

// Gives QWidget::render a target that has a size and a resolution but no pixels. It owns the
// engine, so the pieces last as long as the device.
class TextRecordingDevice : public QPaintDevice {
  public:
    explicit TextRecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<TextRecordingEngine::Piece>& Pieces() const { return m_engine.m_pieces; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            // Qt reads this ratio as an integer multiplied by a fixed scale, so returning the
            // scale itself means a ratio of 1. The default of 0 would not be a usable ratio.
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    QSize m_size;
    // Mutable because paintEngine() is const in Qt but has to hand out an engine that can be
    // changed.
    mutable TextRecordingEngine m_engine;
};

}  // namespace

std::vector<QString> DrawnTextLines(QWidget& widget) {
    TextRecordingDevice device(widget.size());
    widget.render(&device);
    // The map keeps the baselines in ascending order, which gives the lines from top to bottom.
    std::map<int, std::vector<TextRecordingEngine::Piece>> lines;
    for (const TextRecordingEngine::Piece& piece : device.Pieces()) {
        // Rounding brings together pieces whose baselines differ by a fraction: 17.6 and 18.2 both
        // go under 18.
        lines[qRound(piece.at.y())].push_back(piece);
    }
    std::vector<QString> texts;
    for (auto& [y, pieces] : lines) {
        // Painting order need not be reading order. A caption at x 30 and a key text at x 200 are
        // joined in that order, with nothing put between them.
        std::sort(pieces.begin(), pieces.end(),
                  [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
        QString line;
        for (const auto& piece : pieces) {
            line += piece.text;
        }
        // A disabled item is drawn twice, the second time one pixel lower as its etching.
        if (texts.empty() || texts.back() != line) {
            texts.push_back(line);
        }
    }
    return texts;
}

QPoint ClientToWindow(CTarnwellView& view, QPoint client) {
    // Client coordinates begin inside the view's edge: with an edge of 2, client point (0, 0) is
    // (2, 2) in the widget, and that point is then mapped to the top-level window.
    return view.mapTo(view.window(), client + view.contentsRect().topLeft());
}

}  // namespace qttest
