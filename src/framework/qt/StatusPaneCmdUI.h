#pragma once

#include <string>

#include "framework/CmdTarget.h"

class QLabel;

namespace fw {

// A status-bar pane being brought up to date. An enabled pane shows its text, a disabled
// one is blank, so an indicator's update step only has to say whether its lock is on.
class StatusPaneCmdUI : public CmdUI {
  public:
    StatusPaneCmdUI(CommandId id, QLabel& pane, std::string text)
        : CmdUI(id), m_pane(pane), m_text(std::move(text)) {}

  protected:
    void ApplyEnable(bool on) override;
    void ApplyText(const std::string& text) override;

  private:
    QLabel& m_pane;
    std::string m_text;
};

}  // namespace fw
