#pragma once

#include <functional>

#include "ActionCmdUI.h"

class QMenu;

namespace fw {

// A menu item being brought up to date: besides its own state, it can give way, together
// with its neighbours of a range of ids, to a list of items made for the moment (the
// recent files).
class MenuItemCmdUI : public ActionCmdUI {
  public:
    // Makes the action of a new item of `id`, wired to send that command.
    using CreateAction = std::function<QAction*(CommandId)>;

    MenuItemCmdUI(CommandId id, QAction& action, QMenu& menu, CreateAction createAction);

    std::string GetText() const override;
    // The item's own action shows the first of `items`; the other actions of the range leave
    // the menu and new ones for the rest follow the item.
    void ReplaceMenuItems(CommandId first, CommandId last,
                          std::span<const MenuItemText> items) override;

  private:
    QAction& m_action;
    QMenu& m_menu;
    CreateAction m_createAction;
};

}  // namespace fw
