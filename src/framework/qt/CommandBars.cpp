#include "CommandBars.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <array>
#include <string>
#include <utility>

#include "ActionCmdUI.h"
#include "FloatingBarContents.h"
#include "FloatingBarPlacement.h"
#include "FloatingBarSizer.h"
#include "FrameWindow.h"
#include "MenuItemCmdUI.h"
#include "MenuStyle.h"
#include "QtText.h"
#include "ToolbarImageEngine.h"
#include "framework/MenuCaption.h"
#include "framework/ResourceLookup.h"
#include "framework/ResourceStrings.h"
#include "framework/StandardIds.h"

namespace fw {

namespace {

// Toolbar buttons are the image plus this much in each direction.
constexpr int kButtonMargin = 7;

// The text of the menu item that sends `id`, without mnemonic and key text; empty when no
// item does.
std::string CaptionText(CommandId id) {
    for (const MenuPopupResource& popup : GetResources().MainMenu()) {
        for (const MenuItemResource& item : popup.items) {
            if ((item.flags & menuSeparator) == 0 && item.id == id) {
                return ParseMenuCaption(item.caption).text;
            }
        }
    }
    return {};
}

// A toolbar button of `action`: its size, and named for a screen reader as its tooltip
// shows it, or by its prompt where it has none; the prompt describes it.
void DressButton(QWidget& button, const QAction& action, QSize size) {
    button.setFixedSize(size);
    const QString prompt = action.statusTip();
    button.setAccessibleName(action.toolTip().isEmpty() ? prompt : action.toolTip());
    button.setAccessibleDescription(prompt);
}

// Off its frame, `bar` floats wholly on the screen, and its edges reshape it so that its
// buttons wrap.
void MakeFloatable(QToolBar& bar, QSize buttonSize) {
    new FloatingBarPlacement(bar);
    auto* contents = new FloatingBarContents(bar, buttonSize,
                                             [buttonSize](QWidget& button, const QAction& action) {
                                                 DressButton(button, action, buttonSize);
                                             });
    new FloatingBarSizer(bar, *contents);
}

}  // namespace

QAction* CommandBars::CreateCommandAction(CommandId id, QObject* parent, bool withTooltip) {
    auto* action = new QAction(parent);
    action->setProperty(kCommandIdProperty, id);
    action->setStatusTip(QString::fromStdString(Prompt(id)));
    const std::string tooltip = withTooltip ? Tooltip(id) : std::string();
    if (!tooltip.empty()) {
        action->setToolTip(QString::fromStdString(tooltip));
    }
    FrameWindow* frame = &m_frame;
    QObject::connect(action, &QAction::triggered, frame, [frame, id] { frame->SendCommand(id); });
    return action;
}

void CommandBars::BuildMenuBar(QMenuBar& bar, std::function<void(bool)> popupShown) {
    for (const MenuPopupResource& popup : GetResources().MainMenu()) {
        QMenu* menu = bar.addMenu(ToQString(popup.caption));
        menu->setStyle(&MenuStyle::Instance());
        for (const MenuItemResource& item : popup.items) {
            if ((item.flags & menuSeparator) != 0) {
                menu->addSeparator();
                continue;
            }
            // The caption goes in whole: the menu draws the part after the tab as the
            // key text, its "&" as the mnemonic, and no shortcut of the action replaces it.
            // Owned by the frame, which receives its status prompt wherever the popup came from.
            QAction* action = CreateCommandAction(item.id, &m_frame, false);
            action->setText(ToQString(item.caption));
            action->setEnabled((item.flags & menuGrayed) == 0);
            menu->addAction(action);
        }
        // Only items that carry a tooltip of their own (a recent file's full path) show one.
        menu->setToolTipsVisible(true);
        QObject::connect(menu, &QMenu::aboutToShow, &m_frame, [this, menu, popupShown] {
            UpdateMenu(*menu);
            popupShown(true);
        });
        QObject::connect(menu, &QMenu::aboutToHide, &m_frame, [popupShown] { popupShown(false); });
    }
}

void CommandBars::LoadAccelTable() {
    FrameWindow* frame = &m_frame;
    for (const AcceleratorResource& accel : GetResources().MainAccelerators()) {
        auto* shortcut =
            new QShortcut(QKeySequence(ToQString(accel.keys), QKeySequence::PortableText), frame);
        shortcut->setContext(Qt::WindowShortcut);
        const CommandId id = accel.id;
        QObject::connect(shortcut, &QShortcut::activated, frame,
                         [frame, id] { frame->SendCommand(id); });
    }
}

void CommandBars::UpdateMenuBar(const QMenuBar& bar) {
    for (const QAction* title : bar.actions()) {
        if (QMenu* menu = title->menu()) {
            UpdateMenu(*menu);
        }
    }
}

void CommandBars::UpdateMenu(QMenu& menu) {
    std::array<CmdTarget*, 1> route{&m_frame};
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
            return CreateCommandAction(newId, &m_frame, false);
        });
        UpdateCmdUI(route, ui, true);
    }
}

bool CommandBars::LoadToolBar(QToolBar& bar, const QImage& strip) {
    const ToolbarResource toolbar = GetResources().MainToolbar();
    const QSize imageSize(toolbar.imageWidth, toolbar.imageHeight);
    if (strip.width() < imageSize.width() * toolbar.imageCount ||
        strip.height() < imageSize.height()) {
        return false;
    }
    bar.setIconSize(imageSize);
    const QSize buttonSize = imageSize + QSize(kButtonMargin, kButtonMargin);
    MakeFloatable(bar, buttonSize);
    // Named for a screen reader as the menu item that shows and hides it. (The status bar
    // stays unnamed: a screen reader then reads its message as its name.)
    bar.setAccessibleName(ToQString(CaptionText(AFX_IDW_TOOLBAR)));
    for (const ToolbarItemResource& item : toolbar.items) {
        if (item.id == ID_SEPARATOR) {
            bar.addSeparator();
            continue;
        }
        QAction* action = CreateCommandAction(item.id, &bar, true);
        action->setIcon(QIcon(new ToolbarImageEngine(
            strip.copy(item.image * imageSize.width(), 0, imageSize.width(), imageSize.height()))));
        bar.addAction(action);
        if (QWidget* button = bar.widgetForAction(action)) {
            DressButton(*button, *action, buttonSize);
        }
        m_toolbarActions.push_back(action);
    }
    return true;
}

void CommandBars::UpdateToolBar() {
    std::array<CmdTarget*, 1> route{&m_frame};
    for (QAction* action : m_toolbarActions) {
        ActionCmdUI ui(action->property(kCommandIdProperty).toUInt(), *action);
        UpdateCmdUI(route, ui, true);
    }
}

}  // namespace fw
