/*
 * Closes the main window through the close box and through Exit and checks that a modified
 * document is asked about first. A table gives each case its prompt answers and the outcome to
 * expect; the test queues the answers in the fake UI services, closes, then compares the window's
 * visibility and the recorded prompts and dialogs with the table. Where the window stays, the
 * document must be untouched as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"
#include "model/CTarnwellDoc.h"

namespace {

using qttest::StartedApp;
using Answer = fw::UiServices::Answer;

struct CloseCase {
    const char* name;
    bool modified;
    std::vector<Answer> answers;  // to the save-changes prompt
    bool closes;
    std::size_t prompts;
    std::size_t saveDialogs;  // Save As dialogs shown (each one cancelled)
};

// The close box and Exit ask the document first; Cancel, or a save that does not happen,
// keeps the window with the map as it was.
TEST(CloseTest, ClosingAsksTheDocumentFirst) {
    const std::vector<CloseCase> cases{
        {"unmodified", false, {}, true, 0, 0},
        {"modified, cancelled", true, {Answer::cancel}, false, 1, 0},
        {"modified, not saved", true, {Answer::no}, true, 1, 0},
        {"modified, Save As cancelled", true, {Answer::yes}, false, 1, 1},
    };
    for (const CloseCase& c : cases) {
        // Each case runs both ways with a fresh application, so no queued answer or recorded box
        // carries over.
        for (const bool byExit : {false, true}) {
            const std::string label = std::string(c.name) + (byExit ? ", Exit" : ", close box");
            StartedApp started;
            ASSERT_TRUE(started.Started()) << label;
            CTarnwellDoc& document = started.Document();
            document.m_map.at(CellIndex(3, 4)) = true;
            document.m_map.at(CellIndex(28, 1)) = true;
            const CellMap cells = document.m_map;
            // The flag alone decides about the prompt: the unmodified case has the same two cells
            // set, yet expects none.
            document.SetModifiedFlag(c.modified);
            started.m_ui.m_boxAnswers.assign(c.answers.begin(), c.answers.end());
            if (byExit) {
                started.Frame().SendCommand(ID_APP_EXIT);
            } else {
                started.Frame().close();
            }
            EXPECT_EQ(started.Frame().isVisible(), !c.closes) << label;
            // Fatal, because front() below needs a recorded box.
            ASSERT_EQ(started.m_ui.m_boxes.size(), c.prompts) << label;
            if (c.prompts > 0) {
                EXPECT_EQ(started.m_ui.m_boxes.front().text, "無題 への変更を保存しますか?")
                    << label;
                EXPECT_EQ(started.m_ui.m_boxes.front().buttons,
                          fw::UiServices::Buttons::yesNoCancel)
                    << label;
            }
            // Answering yes on a map without a path leads to Save As; no file name is queued for
            // it, so it counts as cancelled and the window stays.
            ASSERT_EQ(started.m_ui.m_dialogs.size(), c.saveDialogs) << label;
            if (c.saveDialogs > 0) {
                EXPECT_TRUE(started.m_ui.m_dialogs.front().save) << label;
                EXPECT_EQ(started.m_ui.m_dialogs.front().initialName, "無題.twl") << label;
            }
            if (!c.closes) {
                EXPECT_TRUE(document.m_map == cells) << label;
                EXPECT_EQ(document.IsModified(), c.modified) << label;
                EXPECT_EQ(document.GetTitle(), "無題") << label;
                EXPECT_TRUE(document.GetPathName().empty()) << label;
            }
        }
    }
}

}  // namespace
