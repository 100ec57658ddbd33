/*
 * Carries a command's enabled state, check mark and text to its QAction; any nonzero check value
 * shows as checked.
 */
#include "ActionCmdUI.h"

#include <QAction>
#include <QString>

namespace fw {

void ActionCmdUI::ApplyEnable(bool on) {
    m_action.setEnabled(on);
}

void ActionCmdUI::ApplyCheck(int check) {
    m_action.setCheckable(true);
    m_action.setChecked(check != 0);
}

void ActionCmdUI::ApplyText(const std::string& text) {
    m_action.setText(QString::fromStdString(text));
}

}  // namespace fw
