/*
 * Joins a main window, its bars and its one view to the command routing. Commands are sent with
 * the frame as the only target, and OnCmdMsg passes them on to the view, the frame's own map and
 * the application in turn. LoadFrame sets up the title, menu, view and accelerators;
 * InitialUpdateFrame then prepares the view and can show the window. After that the event loop
 * drives the frame: toolbar and status panes are refreshed whenever it is about to wait, while
 * closing, activation and dropped files lead to calls on the document or the application.
 */
#include "FrameWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <array>

#include "AccessibleTree.h"
#include "AfterFirstPaint.h"
#include "FileDrop.h"
#include "ViewWindow.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/StandardIds.h"
#include "framework/WinApp.h"

namespace fw {

namespace {

// Each entry covers a range of ids, so both bars share one pair of handlers that tell them apart
// by id. The key indicators have no command to run, only a state to update, hence the null.
constexpr std::array<CommandEntry<FrameWindow>, 2> kCommandMap{{
    {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &FrameWindow::OnBarCheck,
     &FrameWindow::OnUpdateControlBarMenu},
    {ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, nullptr, &FrameWindow::OnUpdateKeyIndicator},
}};

// A window title as Qt takes it: Qt reads "[*]" as the place of its modified mark and drops
// it, except that "[*][*]" stands for a "[*]" of the text.
QString TitleText(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    // A document named "a[*].txt" is passed as "a[*][*].txt" and so shows under its real name.
    text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return text;
}

}  // namespace

FrameWindow::FrameWindow(SingleDocTemplate& docTemplate) : m_docTemplate(docTemplate) {
    AccessibleTree::Install();
    setAcceptDrops(true);
    // The signal comes each time the event loop runs out of events, so states are refreshed after
    // a burst of input without a timer. There is no dispatcher to connect to before the
    // application object exists, so the frame must be made after it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { OnIdleUpdateCmdUI(); });
}

FrameWindow::~FrameWindow() = default;

bool FrameWindow::LoadFrame(const CreateContext& context) {
    m_title = m_docTemplate.GetDocString(SingleDocTemplate::windowTitle);
    Qt::WindowFlags flags = Qt::Window;
    PreCreateWindow(flags);
    setWindowFlags(flags);
    setWindowTitle(TitleText(m_title));
    // While a popup is open the message pane shows the highlighted item's prompt, and
    // nothing while no item (or a separator) is highlighted; the idle text returns when the
    // popup closes.
    m_commandBars.BuildMenuBar(*menuBar(),
                               [this](bool open) { m_statusPanes.ShowIdleText(!open); });
    // On failure the title and menu are already in place but the accelerators are not. The menu is
    // added to, not replaced, so a second call would repeat its popups.
    if (OnCreate(context) == -1) {
        return false;
    }
    m_commandBars.LoadAccelTable();
    return true;
}

void FrameWindow::PreCreateWindow(Qt::WindowFlags& flags) {
    flags |= Qt::Window;
}

int FrameWindow::OnCreate(const CreateContext& context) {
    if (context.document == nullptr || !context.createView) {
        return -1;
    }
    ViewWindow* view = context.createView(*context.document);
    if (view == nullptr) {
        return -1;
    }
    // The main window takes ownership of its central widget, so the view lives no longer than the
    // frame.
    setCentralWidget(view);
    m_activeView = view;
    return 0;
}

bool FrameWindow::LoadToolBar(QToolBar& bar, const QImage& strip) {
    return m_commandBars.LoadToolBar(bar, strip);
}

bool FrameWindow::SetIndicators(QStatusBar& bar, std::span<const unsigned> ids) {
    return m_statusPanes.SetIndicators(bar, ids, *this);
}

void FrameWindow::AddControlBar(CommandId id, QWidget& bar) {
    // The key is the id of the command that toggles the bar, which lets OnBarCheck and the menu's
    // check mark find it directly. A second bar under the same id takes the place of the first.
    m_controlBars[id] = &bar;
}

QWidget* FrameWindow::GetControlBar(CommandId id) const {
    const auto found = m_controlBars.find(id);
    return found != m_controlBars.end() ? found->second : nullptr;
}

void FrameWindow::OnIdleUpdateCmdUI() {
    // An update that runs an event loop of its own would bring the idle signal again from inside
    // this one; the flag makes that inner call return at once.
    if (m_inIdleUpdate) {
        return;
    }
    m_inIdleUpdate = true;
    m_commandBars.UpdateToolBar();
    std::array<CmdTarget*, 1> route{this};
    m_statusPanes.Update(route);
    m_inIdleUpdate = false;
}

void FrameWindow::UpdateMenuBar() {
    m_commandBars.UpdateMenuBar(*menuBar());
}

QString FrameWindow::GetMessagePaneText() const {
    return m_statusPanes.GetMessagePaneText();
}

void FrameWindow::OnBarCheck(CommandId id) {
    QWidget* bar = GetControlBar(id);
    if (bar == nullptr) {
        return;
    }
    // isHidden tells whether the bar itself was hidden, whereas isVisible is also false while the
    // frame is not on the screen. The toggle and the check mark thus hold before the window is
    // first shown.
    bar->setHidden(!bar->isHidden());
    // The view takes or gives up the bar's room now, not at the next layout pass.
    if (QLayout* frameLayout = layout()) {
        frameLayout->invalidate();
        frameLayout->activate();
    }
}

void FrameWindow::OnUpdateControlBarMenu(CmdUI& ui) {
    const QWidget* bar = GetControlBar(ui.GetId());
    ui.SetCheck(bar != nullptr && !bar->isHidden() ? 1 : 0);
}

void FrameWindow::OnUpdateKeyIndicator(CmdUI& ui) {
    m_statusPanes.UpdateKeyIndicator(ui);
}

void FrameWindow::InitialUpdateFrame(Document* /*document*/, bool makeVisible) {
    // The view is prepared before the window is shown, so the first picture can already have its
    // content.
    if (m_activeView != nullptr) {
        m_activeView->OnInitialUpdate();
    }
    if (makeVisible) {
        ActivateFrame();
    }
    OnUpdateFrameTitle();
}

void FrameWindow::ActivateFrame() {
    ShowWindow(true);
    raise();
    activateWindow();
}

void FrameWindow::UpdateAllViews() {
    if (m_activeView != nullptr) {
        m_activeView->update();
    }
}

void FrameWindow::OnUpdateFrameTitle() {
    std::string caption = m_title;
    if (const Document* document = GetActiveDocument()) {
        caption += " - " + document->GetTitle();
    }
    const QString text = TitleText(caption);
    // With a title of "App" and a document "a.txt" the text is "App - a.txt"; it is set only when
    // it differs from the present one.
    if (windowTitle() != text) {
        setWindowTitle(text);
    }
}

CmdTarget* FrameWindow::GetActiveView() {
    return m_activeView;
}

Document* FrameWindow::GetActiveDocument() {
    return m_activeView != nullptr ? m_activeView->GetDocument() : nullptr;
}

void FrameWindow::SendCommand(CommandId id) {
    std::array<CmdTarget*, 1> route{this};
    ExecuteCommand(route, id);
}

void FrameWindow::PostClose() {
    close();
}

void FrameWindow::ShowWindow(bool show) {
    if (!show) {
        hide();
        return;
    }
    // The toolbar shows its buttons' states in the window's first picture, which then
    // needs no second paint at the first idle moment.
    if (!isVisible()) {
        OnIdleUpdateCmdUI();
    }
    // A plain show would leave a minimised window minimised.
    if (isMinimized()) {
        showNormal();
    } else {
        QMainWindow::show();
    }
    // Made after the show, because AfterFirstPaint runs its work at once for a window that is not
    // visible. The object is kept after it has run, so later calls do not schedule the menu update
    // again.
    if (m_menuUpdate == nullptr) {
        m_menuUpdate = std::make_unique<AfterFirstPaint>(*this, [this] { UpdateMenuBar(); });
    }
}

// The first target to return true ends the search, so the view can take a command before the frame
// or the application sees it. False means that none of them handled it.
bool FrameWindow::OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) {
    if (m_activeView != nullptr && m_activeView->OnCmdMsg(id, kind, ui)) {
        return true;
    }
    if (DispatchCommandMap<FrameWindow>(*this, kCommandMap, id, kind, ui)) {
        return true;
    }
    WinApp* app = m_docTemplate.GetApp();
    return app != nullptr && app->OnCmdMsg(id, kind, ui);
}

void FrameWindow::CloseWithoutPrompt() {
    m_promptOnClose = false;
    // close() runs closeEvent before it returns, so the flag is off for just this one close, and a
    // later close asks again.
    close();
    m_promptOnClose = true;
}

// The bars are shown and hidden from the View menu only; a right click on them opens nothing.
QMenu* FrameWindow::createPopupMenu() {
    return nullptr;
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    Document* document = GetActiveDocument();
    // With prompting off, SaveModified is not called at all. When it returns false the close event
    // is ignored and the window stays open.
    if (m_promptOnClose && document != nullptr && !document->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void FrameWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // This event comes both when the window gains and when it loses activation; only the gain goes
    // on.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) {
        return;
    }
    // Queued: a question about the file must not open inside the activation's own handling.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Document* document = GetActiveDocument();
            // Tested again, since the call runs later: by then the window may have lost activation
            // or a modal dialog may have opened, and the check is left for the next activation.
            if (document != nullptr && isActiveWindow() &&
                QApplication::activeModalWidget() == nullptr) {
                document->CheckFileOnDisk();
            }
        },
        Qt::QueuedConnection);
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(*event);
}

void FrameWindow::dropEvent(QDropEvent* event) {
    TakeFileDrop(*event, *this,
                 [this](const std::vector<std::string>& paths) { OnDropFiles(paths); });
}

void FrameWindow::OnDropFiles(const std::vector<std::string>& paths) {
    // The program the files came from may still be in front, so the frame comes forward before
    // opening them can ask anything.
    ActivateFrame();
    WinApp* app = m_docTemplate.GetApp();
    // The files are opened one by one in the order of the drop, and the result of one does not
    // stop the next.
    for (const std::string& path : paths) {
        if (app != nullptr) {
            app->OpenDocumentFile(path);
        }
    }
}

}  // namespace fw
