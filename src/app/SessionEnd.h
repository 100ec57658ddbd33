#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "model/CellMap.h"

class QEvent;
class QSessionManager;

namespace fw {
class WinApp;
}  // namespace fw

// The end of the desktop session (log-off, shutdown). The session manager's commit-data
// request asks the save-changes prompt, and a refusal vetoes the end. The Quit that the
// manager sends when the session does end then closes the main window without asking a
// second time, but only while the map is still exactly as it was when the user answered:
// an edit made after that answer is asked about again, like any other close.
class SessionEnd : public QObject {
  public:
    // Answers the application object's commit-data requests for `app`, and watches for the
    // Quit that follows an approval.
    explicit SessionEnd(fw::WinApp& app);
    ~SessionEnd() override;

    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // One commit-data request: forgets any earlier answer; with interaction allowed, the
    // save-changes prompt of every document. False: the session must not end (the user
    // cancelled, or the save failed or was cancelled). Without interaction nothing is asked
    // and nothing approved, so a following Quit asks as any close does.
    bool OnCommitData(bool allowsInteraction);

    // True while a Quit would close the main window without asking.
    bool IsEndApproved() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the user's answer was about: the document's file, modified flag and cells.
    struct DocumentState {
        std::string pathName;
        bool modified = false;
        CellMap cells{};

        bool operator==(const DocumentState&) const = default;
    };

    void OnCommitDataRequest(QSessionManager& manager);
    // Drops the approval and stops watching for the Quit.
    void Forget();
    // The main window's document now; nothing when there is none.
    std::optional<DocumentState> CurrentState() const;

    fw::WinApp& m_app;
    // Set by an approving commit-data request: the state of the document it approved.
    std::optional<DocumentState> m_approved;
};
