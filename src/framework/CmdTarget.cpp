/*
 * Routes a command along a list of targets until one answers. ExecuteCommand may walk the route
 * three times: to update the state, to probe for a handler if no update set the enabled state, and
 * to run.
 */
#include "CmdTarget.h"

namespace fw {

void CmdUI::Enable(bool on) {
    m_enableSet = true;
    m_enabled = on;
    ApplyEnable(on);
}

void CmdUI::SetCheck(int check) {
    m_check = check;
    ApplyCheck(check);
}

void CmdUI::SetText(const std::string& text) {
    ApplyText(text);
}

bool CmdTarget::OnCmdMsg(CommandId /*id*/, CmdMsg /*kind*/, CmdUI* /*ui*/) {
    return false;
}

bool RouteCmdMsg(std::span<CmdTarget* const> route, CommandId id, CmdMsg kind, CmdUI* ui) {
    for (CmdTarget* target : route) {
        if (target != nullptr && target->OnCmdMsg(id, kind, ui)) {
            return true;
        }
    }
    return false;
}

void UpdateCmdUI(std::span<CmdTarget* const> route, CmdUI& ui, bool disableIfNoHandler) {
    RouteCmdMsg(route, ui.GetId(), CmdMsg::update, &ui);
    if (disableIfNoHandler && !ui.WasEnableSet()) {
        ui.Enable(RouteCmdMsg(route, ui.GetId(), CmdMsg::probe, nullptr));
    }
}

bool ExecuteCommand(std::span<CmdTarget* const> route, CommandId id) {
    // Starts out disabled, so a command without update or run handler ends here with false.
    CmdUI ui(id);
    UpdateCmdUI(route, ui, true);
    if (!ui.IsEnabled()) {
        return false;
    }
    return RouteCmdMsg(route, id, CmdMsg::run, nullptr);
}

}  // namespace fw
