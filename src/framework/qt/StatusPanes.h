#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "framework/CmdTarget.h"

class QLabel;
class QStatusBar;
class QWidget;

namespace fw {

// A frame's status panes: the message pane, showing the idle text, and one indicator pane
// per id, showing its string while its update handler enables it. The lock keys (Caps, Num
// and Scroll Lock) are read at creation and then polled, since the desktop tells nobody
// when one toggles; the indicators of the lock keys are enabled while their key is on.
class StatusPanes {
  public:
    StatusPanes();

    // The message pane (ID_SEPARATOR), then one pane per indicator, in `bar` of `window`.
    // False when an indicator has no string.
    bool SetIndicators(QStatusBar& bar, std::span<const unsigned> ids, const QWidget& window);
    // The message pane's own text: the idle text, or nothing while a popup is open.
    void ShowIdleText(bool show);
    // The text that the message pane shows now.
    QString GetMessagePaneText() const;
    // Brings the indicator panes up to date by their update handlers on `route` only.
    void Update(std::span<CmdTarget* const> route);
    // Enables the indicator of a lock key while the key is on; nothing for another id.
    void UpdateKeyIndicator(CmdUI& ui) const;

  private:
    struct Pane {
        CommandId id;
        QLabel* label;
        std::string text;
    };

    void ReadLockKeys();

    std::vector<Pane> m_panes;
    QLabel* m_messagePane = nullptr;
    std::array<bool, 3> m_lockKeysOn{};  // Caps, Num, Scroll Lock as last read
    QTimer m_lockKeyPoll;
};

}  // namespace fw
