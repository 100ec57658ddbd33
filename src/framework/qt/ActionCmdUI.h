#pragma once

#include "framework/CmdTarget.h"

class QAction;

namespace fw {

// The property of a command's action that holds its command id.
inline constexpr const char* kCommandIdProperty = "fwCommandId";

// A menu item or toolbar button being brought up to date: the state that the update step
// sets goes straight to its action.
class ActionCmdUI : public CmdUI {
  public:
    ActionCmdUI(CommandId id, QAction& action) : CmdUI(id), m_action(action) {}

  protected:
    void ApplyEnable(bool on) override;
    void ApplyCheck(int check) override;
    void ApplyText(const std::string& text) override;

  private:
    QAction& m_action;
};

}  // namespace fw
