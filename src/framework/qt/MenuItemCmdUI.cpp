/*
 * Lets one menu action stand for a run of items: the action itself shows the first, the rest of
 * the old run leaves the menu, and newly made actions take its place.
 */
#include "MenuItemCmdUI.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <utility>

namespace fw {

namespace {

void ShowItem(QAction& action, const MenuItemText& item) {
    action.setText(QString::fromStdString(item.text));
    action.setToolTip(QString::fromStdString(item.tooltip));
    action.setEnabled(item.enabled);
}

}  // namespace

MenuItemCmdUI::MenuItemCmdUI(CommandId id, QAction& action, QMenu& menu, CreateAction createAction)
    : ActionCmdUI(id, action),
      m_action(action),
      m_menu(menu),
      m_createAction(std::move(createAction)) {}

std::string MenuItemCmdUI::GetText() const {
    return m_action.text().toStdString();
}

void MenuItemCmdUI::ReplaceMenuItems(CommandId first, CommandId last,
                                     std::span<const MenuItemText> items) {
    // A copy of the list, so removals from the menu don't shift the indexes. With ids 10 (this
    // item), 11, 12 and then a separator, 11 and 12 go and `next` is the separator; a run that
    // ends the menu leaves `next` null, and insertAction then appends.
    const QList<QAction*> actions = m_menu.actions();
    QAction* next = nullptr;
    for (qsizetype i = actions.indexOf(&m_action) + 1; i < actions.size(); ++i) {
        const CommandId id = actions.at(i)->property(kCommandIdProperty).toUInt();
        if (actions.at(i)->isSeparator() || id < first || id > last) {
            next = actions.at(i);
            break;
        }
        m_menu.removeAction(actions.at(i));
        // The menu update that asked for this may still hold the pointer.
        actions.at(i)->deleteLater();
    }
    if (items.empty()) {
        return;
    }
    // Only text, tooltip and enabled state are taken over; the action keeps its own command id.
    ShowItem(m_action, items.front());
    for (const MenuItemText& item : items.subspan(1)) {
        QAction* action = m_createAction(item.id);
        ShowItem(*action, item);
        m_menu.insertAction(next, action);
    }
}

}  // namespace fw
