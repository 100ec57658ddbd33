#include "SessionEnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "framework/qt/FrameWindow.h"
#include "model/CTarnwellDoc.h"

SessionEnd::SessionEnd(fw::WinApp& app) : m_app(app) {
    if (auto* guiApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Direct: the manager expects the answer before the request returns.
        connect(
            guiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { OnCommitDataRequest(manager); },
            Qt::DirectConnection);
    }
}

SessionEnd::~SessionEnd() = default;

void SessionEnd::OnCommitDataRequest(QSessionManager& manager) {
    const bool interactive = manager.allowsInteraction();
    const bool mayEnd = OnCommitData(interactive);
    if (interactive) {
        manager.release();
    }
    if (!mayEnd) {
        manager.cancel();
    }
}

bool SessionEnd::OnCommitData(bool allowsInteraction) {
    Forget();
    if (!allowsInteraction) {
        return true;
    }
    if (!m_app.SaveAllModified()) {
        return false;
    }
    m_approved = CurrentState();
    // Watched only from an approval to the Quit it was for: every event of the program
    // passes an application-wide filter.
    QCoreApplication::instance()->installEventFilter(this);
    return true;
}

void SessionEnd::Forget() {
    QCoreApplication::instance()->removeEventFilter(this);  // harmless when not installed
    m_approved.reset();
}

bool SessionEnd::IsEndApproved() const {
    return m_approved.has_value() && m_approved == CurrentState();
}

std::optional<SessionEnd::DocumentState> SessionEnd::CurrentState() const {
    fw::Frame* frame = m_app.GetMainWnd();
    const auto* document =
        frame != nullptr ? dynamic_cast<const CTarnwellDoc*>(frame->GetActiveDocument()) : nullptr;
    if (document == nullptr) {
        return std::nullopt;
    }
    return DocumentState{document->GetPathName(), document->IsModified(), document->m_map};
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) {
        return false;
    }
    // Whatever this Quit does, the answer was for it alone.
    const bool approved = IsEndApproved();
    Forget();
    if (approved) {
        if (auto* frame = dynamic_cast<fw::FrameWindow*>(m_app.GetMainWnd())) {
            frame->CloseWithoutPrompt();
        }
    }
    // The application goes on to close the remaining windows and to end the event loop.
    return false;
}
