#include "StatusPanes.h"

#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

#include "LockKeyState.h"
#include "QtText.h"
#include "StatusPaneCmdUI.h"
#include "framework/ResourceStrings.h"
#include "framework/StandardIds.h"

namespace fw {

namespace {

struct KeyIndicator {
    CommandId id;
    LockKeyState::Lock lock;
};

constexpr std::array<KeyIndicator, 3> kKeyIndicators{{
    {ID_INDICATOR_CAPS, LockKeyState::Lock::caps},
    {ID_INDICATOR_NUM, LockKeyState::Lock::num},
    {ID_INDICATOR_SCRL, LockKeyState::Lock::scroll},
}};

// The indicators look this often (and not at every idle moment, as each look is a round
// trip to the display).
constexpr int kIndicatorPollMs = 250;

// An indicator pane is this much wider than its text.
constexpr int kIndicatorPadding = 6;

}  // namespace

StatusPanes::StatusPanes() {
    ReadLockKeys();
    // The panes show the new state at the idle moment that follows each look.
    QObject::connect(&m_lockKeyPoll, &QTimer::timeout, [this] { ReadLockKeys(); });
    m_lockKeyPoll.start(kIndicatorPollMs);
}

void StatusPanes::ReadLockKeys() {
    for (std::size_t i = 0; i < kKeyIndicators.size(); ++i) {
        m_lockKeysOn.at(i) = LockKeyState::IsOn(kKeyIndicators.at(i).lock);
    }
}

bool StatusPanes::SetIndicators(QStatusBar& bar, std::span<const unsigned> ids,
                                const QWidget& window) {
    for (const unsigned id : ids) {
        if (id == ID_SEPARATOR) {
            m_messagePane = new QLabel(&bar);
            ShowIdleText(true);
            // The message pane never gets narrower than this, even when that pushes the
            // indicators past the bar's end.
            if (const QScreen* screen = window.screen()) {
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
        m_panes.push_back({id, pane, text});
    }
    return true;
}

void StatusPanes::ShowIdleText(bool show) {
    if (m_messagePane != nullptr) {
        m_messagePane->setText(show ? ToQString(LoadString(AFX_IDS_IDLEMESSAGE)) : QString());
    }
}

QString StatusPanes::GetMessagePaneText() const {
    if (m_messagePane == nullptr) {
        return {};
    }
    const auto* bar = qobject_cast<const QStatusBar*>(m_messagePane->parentWidget());
    if (bar != nullptr && !bar->currentMessage().isEmpty()) {
        return bar->currentMessage();
    }
    return m_messagePane->text();
}

void StatusPanes::Update(std::span<CmdTarget* const> route) {
    for (const Pane& pane : m_panes) {
        StatusPaneCmdUI ui(pane.id, *pane.label, pane.text);
        RouteCmdMsg(route, pane.id, CmdMsg::update, &ui);
    }
}

void StatusPanes::UpdateKeyIndicator(CmdUI& ui) const {
    for (std::size_t i = 0; i < kKeyIndicators.size(); ++i) {
        if (kKeyIndicators.at(i).id == ui.GetId()) {
            ui.Enable(m_lockKeysOn.at(i));
            return;
        }
    }
}

}  // namespace fw
