#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "app/SessionEnd.h"
#include "model/CTarnwellDoc.h"

namespace {

using qttest::StartedApp;
using Answer = fw::UiServices::Answer;

constexpr const char* kPrompt = "無題 への変更を保存しますか?";

// Delivers the Quit that the session manager sends when the session ends: inside the event
// loop, as Qt does, which then closes the top-level windows and ends the loop.
void QuitAsTheSessionEnds() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        // A refused Quit leaves the loop running.
        QCoreApplication::exit(0);
    });
    QApplication::exec();
}

class SessionEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_started.Started());
        ASSERT_NE(m_started.m_app.GetSessionEnd(), nullptr);
    }

    SessionEnd& Session() { return *m_started.m_app.GetSessionEnd(); }
    void Edit(int col, int row) {
        CTarnwellDoc& document = m_started.Document();
        document.m_map.at(CellIndex(col, row)) = !document.m_map.at(CellIndex(col, row));
        document.SetModifiedFlag(true);
    }
    std::size_t Prompts() const { return m_started.m_ui.m_boxes.size(); }
    bool WindowOpen() const { return m_started.Frame().isVisible(); }

    StartedApp m_started;
};

struct CommitCase {
    const char* name;
    bool modified;
    bool allowsInteraction;
    std::vector<Answer> answers;  // to the save-changes prompt; a Save As is cancelled
    bool mayEnd;
    std::size_t prompts;
    bool approved;
};

// The commit-data request asks the prompt when it may; its refusal vetoes the end.
TEST(SessionEndCommitTest, CommitDataAsksTheSaveChangesPrompt) {
    const std::vector<CommitCase> cases{
        {"unmodified", false, true, {}, true, 0, true},
        {"modified, cancelled", true, true, {Answer::cancel}, false, 1, false},
        {"modified, not saved", true, true, {Answer::no}, true, 1, true},
        {"modified, Save As cancelled", true, true, {Answer::yes}, false, 1, false},
        {"modified, no interaction", true, false, {}, true, 0, false},
    };
    for (const CommitCase& c : cases) {
        StartedApp started;
        ASSERT_TRUE(started.Started()) << c.name;
        started.Document().m_map.at(CellIndex(5, 5)) = true;
        const CellMap cells = started.Document().m_map;
        started.Document().SetModifiedFlag(c.modified);
        started.m_ui.m_boxAnswers.assign(c.answers.begin(), c.answers.end());

        SessionEnd& session = *started.m_app.GetSessionEnd();
        EXPECT_EQ(session.OnCommitData(c.allowsInteraction), c.mayEnd) << c.name;
        ASSERT_EQ(started.m_ui.m_boxes.size(), c.prompts) << c.name;
        if (c.prompts > 0) {
            EXPECT_EQ(started.m_ui.m_boxes.front().text, kPrompt) << c.name;
        }
        EXPECT_EQ(session.IsEndApproved(), c.approved) << c.name;
        EXPECT_TRUE(started.Frame().isVisible()) << c.name;
        EXPECT_TRUE(started.Document().m_map == cells) << c.name;
        EXPECT_EQ(started.Document().IsModified(), c.modified) << c.name;
    }
}

// The answer given to the commit-data request is not asked for again at the Quit.
TEST_F(SessionEndTest, ApprovedEndClosesWithoutAskingAgain) {
    Edit(3, 3);
    m_started.m_ui.m_boxAnswers = {Answer::no};
    ASSERT_TRUE(Session().OnCommitData(true));
    QuitAsTheSessionEnds();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Prompts(), 1U);
}

// A Quit without an approving request closes like the close box: the prompt first.
TEST_F(SessionEndTest, QuitWithoutApprovalAsks) {
    Edit(3, 3);
    QuitAsTheSessionEnds();  // unscripted: the prompt answers Cancel
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(Prompts(), 1U);

    m_started.m_ui.m_boxAnswers = {Answer::no};
    QuitAsTheSessionEnds();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Prompts(), 2U);
}

// An edit after the answer is not lost silently: the Quit asks about it.
TEST(SessionEndEditTest, EditAfterApprovalIsAskedAbout) {
    for (const bool modifiedAtAnswer : {false, true}) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        started.Document().SetModifiedFlag(modifiedAtAnswer);
        started.m_ui.m_boxAnswers = {Answer::no};
        SessionEnd& session = *started.m_app.GetSessionEnd();
        ASSERT_TRUE(session.OnCommitData(true));
        ASSERT_TRUE(session.IsEndApproved()) << modifiedAtAnswer;
        started.m_ui.m_boxAnswers.clear();  // the next prompt answers Cancel

        CTarnwellDoc& document = started.Document();
        document.m_map.at(CellIndex(7, 2)) = true;
        document.SetModifiedFlag(true);
        EXPECT_FALSE(session.IsEndApproved()) << modifiedAtAnswer;
        const std::size_t before = started.m_ui.m_boxes.size();
        QuitAsTheSessionEnds();
        EXPECT_TRUE(started.Frame().isVisible()) << modifiedAtAnswer;
        EXPECT_EQ(started.m_ui.m_boxes.size(), before + 1) << modifiedAtAnswer;
        EXPECT_TRUE(document.m_map.at(CellIndex(7, 2))) << modifiedAtAnswer;
    }
}

// The approval is for one Quit: one that found the map changed uses it up, even when the
// map is back as it was afterwards.
TEST_F(SessionEndTest, ApprovalCountsForOneQuitOnly) {
    Edit(3, 3);
    m_started.m_ui.m_boxAnswers = {Answer::no};
    ASSERT_TRUE(Session().OnCommitData(true));
    Edit(4, 4);
    QuitAsTheSessionEnds();  // asks; Cancel
    ASSERT_TRUE(WindowOpen());
    Edit(4, 4);
    EXPECT_FALSE(Session().IsEndApproved());
    QuitAsTheSessionEnds();
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(Prompts(), 3U);
}

// Every commit-data request starts afresh: one that cannot ask withdraws an earlier
// approval, and so does one that is refused.
TEST_F(SessionEndTest, LaterRequestStartsAfresh) {
    Edit(3, 3);
    m_started.m_ui.m_boxAnswers = {Answer::no, Answer::cancel};
    ASSERT_TRUE(Session().OnCommitData(true));
    EXPECT_FALSE(Session().OnCommitData(true));
    EXPECT_FALSE(Session().IsEndApproved());

    m_started.m_ui.m_boxAnswers = {Answer::no};
    ASSERT_TRUE(Session().OnCommitData(true));
    ASSERT_TRUE(Session().OnCommitData(false));
    EXPECT_FALSE(Session().IsEndApproved());
    QuitAsTheSessionEnds();
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(Prompts(), 4U);
}

}  // namespace
