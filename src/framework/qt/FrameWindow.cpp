#include "FrameWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <array>
#include <utility>

#include "ActionCmdUI.h"
#include "LockKeyState.h"
#include "MenuItemCmdUI.h"
#include "StatusPaneCmdUI.h"
#include "ViewWindow.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/ResourceLookup.h"
#include "framework/ResourceStrings.h"
#include "framework/StandardIds.h"
#include "framework/WinApp.h"

namespace fw {

namespace {

constexpr std::array<CommandEntry<FrameWindow>, 2> kCommandMap{{
    {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &FrameWindow::OnBarCheck,
     &FrameWindow::OnUpdateControlBarMenu},
    {ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, nullptr, &FrameWindow::OnUpdateKeyIndicator},
}};

struct KeyIndicator {
    CommandId id;
    LockKeyState::Lock lock;
};

constexpr std::array<KeyIndicator, 3> kKeyIndicators{{
    {ID_INDICATOR_CAPS, LockKeyState::Lock::caps},
    {ID_INDICATOR_NUM, LockKeyState::Lock::num},
    {ID_INDICATOR_SCRL, LockKeyState::Lock::scroll},
}};

// The desktop tells nobody when a lock key toggles; the indicators look this often (and
// not at every idle moment, as each look is a round trip to the display).
constexpr int kIndicatorPollMs = 250;

// Toolbar buttons are the image plus this much in each direction.
constexpr int kButtonMargin = 7;
// An indicator pane is this much wider than its text.
constexpr int kIndicatorPadding = 6;

// The local files among the URLs of a drag, in their order.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return paths;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A window title as Qt takes it: Qt reads "[*]" as the place of its modified mark and drops
// it, except that "[*][*]" stands for a "[*]" of the text.
QString TitleText(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return text;
}

}  // namespace

FrameWindow::FrameWindow(SingleDocTemplate& docTemplate) : m_docTemplate(docTemplate) {
    setAcceptDrops(true);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { OnIdleUpdateCmdUI(); });
    ReadLockKeys();
    // The panes show the new state at the idle moment that follows each look.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { ReadLockKeys(); });
    poll->start(kIndicatorPollMs);
}

void FrameWindow::ReadLockKeys() {
    for (std::size_t i = 0; i < kKeyIndicators.size(); ++i) {
        m_lockKeysOn.at(i) = LockKeyState::IsOn(kKeyIndicators.at(i).lock);
    }
}

FrameWindow::~FrameWindow() = default;

bool FrameWindow::LoadFrame(const CreateContext& context) {
    m_title = m_docTemplate.GetDocString(SingleDocTemplate::windowTitle);
    Qt::WindowFlags flags = Qt::Window;
    PreCreateWindow(flags);
    setWindowFlags(flags);
    setWindowTitle(TitleText(m_title));
    BuildMenuBar();
    if (OnCreate(context) == -1) {
        return false;
    }
    LoadAccelTable();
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
    setCentralWidget(view);
    m_activeView = view;
    return 0;
}

QAction* FrameWindow::CreateCommandAction(CommandId id, QObject* parent, bool withTooltip) {
    auto* action = new QAction(parent);
    action->setProperty(kCommandIdProperty, id);
    action->setStatusTip(QString::fromStdString(Prompt(id)));
    const std::string tooltip = withTooltip ? Tooltip(id) : std::string();
    if (!tooltip.empty()) {
        action->setToolTip(QString::fromStdString(tooltip));
    }
    connect(action, &QAction::triggered, this, [this, id] { SendCommand(id); });
    return action;
}

void FrameWindow::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    for (const MenuPopupResource& popup : GetResources().MainMenu()) {
        QMenu* menu = bar->addMenu(ToQString(popup.caption));
        for (const MenuItemResource& item : popup.items) {
            if ((item.flags & menuSeparator) != 0) {
                menu->addSeparator();
                continue;
            }
            // The caption goes in whole: the menu draws the part after the tab as the
            // key text, its "&" as the mnemonic, and no shortcut of the action replaces it.
            // Owned by the frame, which receives its status prompt wherever the popup came from.
            QAction* action = CreateCommandAction(item.id, this, false);
            action->setText(ToQString(item.caption));
            action->setEnabled((item.flags & menuGrayed) == 0);
            menu->addAction(action);
        }
        // Only items that carry a tooltip of their own (a recent file's full path) show one.
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(*menu); });
        // While a popup is open the message pane shows the highlighted item's prompt, and
        // nothing while no item (or a separator) is highlighted; the idle text returns when
        // the popup closes.
        connect(menu, &QMenu::aboutToShow, this, [this] { ShowIdleText(false); });
        connect(menu, &QMenu::aboutToHide, this, [this] { ShowIdleText(true); });
    }
}

void FrameWindow::LoadAccelTable() {
    for (const AcceleratorResource& accel : GetResources().MainAccelerators()) {
        auto* shortcut =
            new QShortcut(QKeySequence(ToQString(accel.keys), QKeySequence::PortableText), this);
        shortcut->setContext(Qt::WindowShortcut);
        const CommandId id = accel.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { SendCommand(id); });
    }
}

void FrameWindow::UpdateMenu(QMenu& menu) {
    std::array<CmdTarget*, 1> route{this};
    // An update may replace items that follow it (the recent files); those it removed are
    // skipped, and those it made are up to date already.
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        if (!menu.actions().contains(action)) {
            continue;
        }
        const QVariant id = action->property(kCommandIdProperty);
        if (action->isSeparator() || action->menu() != nullptr || !id.isValid()) {
            continue;
        }
        MenuItemCmdUI ui(id.toUInt(), *action, menu, [this](CommandId newId) {
            return CreateCommandAction(newId, this, false);
        });
        UpdateCmdUI(route, ui, true);
    }
}

bool FrameWindow::LoadToolBar(QToolBar& bar, const QImage& strip) {
    const ToolbarResource toolbar = GetResources().MainToolbar();
    const QSize imageSize(toolbar.imageWidth, toolbar.imageHeight);
    if (strip.width() < imageSize.width() * toolbar.imageCount ||
        strip.height() < imageSize.height()) {
        return false;
    }
    bar.setIconSize(imageSize);
    for (const ToolbarItemResource& item : toolbar.items) {
        if (item.id == ID_SEPARATOR) {
            bar.addSeparator();
            continue;
        }
        QAction* action = CreateCommandAction(item.id, &bar, true);
        action->setIcon(QPixmap::fromImage(
            strip.copy(item.image * imageSize.width(), 0, imageSize.width(), imageSize.height())));
        bar.addAction(action);
        if (QWidget* button = bar.widgetForAction(action)) {
            button->setFixedSize(imageSize + QSize(kButtonMargin, kButtonMargin));
        }
        m_toolbarActions.push_back(action);
    }
    return true;
}

bool FrameWindow::SetIndicators(QStatusBar& bar, std::span<const unsigned> ids) {
    for (const unsigned id : ids) {
        if (id == ID_SEPARATOR) {
            m_messagePane = new QLabel(&bar);
            ShowIdleText(true);
            // The message pane never gets narrower than this, even when that pushes the
            // indicators past the bar's end.
            if (QScreen* screen = this->screen()) {
                m_messagePane->setMinimumWidth(screen->geometry().width() / 4);
            }
            bar.addWidget(m_messagePane, 1);
            continue;
        }
        const std::string text(LoadString(id));
        if (text.empty()) {
            return false;
        }
        auto* pane = new QLabel(&bar);
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromStdString(text)) +
                            kIndicatorPadding);
        pane->setAlignment(Qt::AlignCenter);
        bar.addPermanentWidget(pane);
        m_statusPanes.push_back({id, pane, text});
    }
    return true;
}

void FrameWindow::AddControlBar(CommandId id, QWidget& bar) {
    m_controlBars[id] = &bar;
}

QWidget* FrameWindow::GetControlBar(CommandId id) const {
    const auto found = m_controlBars.find(id);
    return found != m_controlBars.end() ? found->second : nullptr;
}

void FrameWindow::OnIdleUpdateCmdUI() {
    if (m_inIdleUpdate) {
        return;
    }
    m_inIdleUpdate = true;
    std::array<CmdTarget*, 1> route{this};
    for (QAction* action : m_toolbarActions) {
        ActionCmdUI ui(action->property(kCommandIdProperty).toUInt(), *action);
        UpdateCmdUI(route, ui, true);
    }
    for (const StatusPane& pane : m_statusPanes) {
        StatusPaneCmdUI ui(pane.id, *pane.label, pane.text);
        RouteCmdMsg(route, pane.id, CmdMsg::update, &ui);
    }
    m_inIdleUpdate = false;
}

void FrameWindow::ShowIdleText(bool show) {
    if (m_messagePane != nullptr) {
        m_messagePane->setText(show ? ToQString(LoadString(AFX_IDS_IDLEMESSAGE)) : QString());
    }
}

QString FrameWindow::GetMessagePaneText() const {
    if (m_messagePane == nullptr) {
        return {};
    }
    const auto* bar = qobject_cast<const QStatusBar*>(m_messagePane->parentWidget());
    if (bar != nullptr && !bar->currentMessage().isEmpty()) {
        return bar->currentMessage();
    }
    return m_messagePane->text();
}

void FrameWindow::OnBarCheck(CommandId id) {
    QWidget* bar = GetControlBar(id);
    if (bar == nullptr) {
        return;
    }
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
    for (std::size_t i = 0; i < kKeyIndicators.size(); ++i) {
        if (kKeyIndicators.at(i).id == ui.GetId()) {
            ui.Enable(m_lockKeysOn.at(i));
            return;
        }
    }
}

void FrameWindow::InitialUpdateFrame(Document* /*document*/, bool makeVisible) {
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
    if (isMinimized()) {
        showNormal();
    } else {
        QMainWindow::show();
    }
}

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
    close();
    m_promptOnClose = true;
}

// The bars are shown and hidden from the View menu only; a right click on them opens nothing.
QMenu* FrameWindow::createPopupMenu() {
    return nullptr;
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    Document* document = GetActiveDocument();
    if (m_promptOnClose && document != nullptr && !document->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void FrameWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (paths.empty()) {
        return;
    }
    event->acceptProposedAction();
    // The files open once the drop has ended: their prompts and messages must not keep the
    // program that dragged them waiting for the end of the drop.
    QTimer::singleShot(0, this, [this, dropped = std::move(paths)] { OnDropFiles(dropped); });
}

void FrameWindow::OnDropFiles(const std::vector<std::string>& paths) {
    ActivateFrame();
    WinApp* app = m_docTemplate.GetApp();
    for (const std::string& path : paths) {
        if (app != nullptr) {
            app->OpenDocumentFile(path);
        }
    }
}

}  // namespace fw
