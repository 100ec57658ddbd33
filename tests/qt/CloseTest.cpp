#include <gtest/gtest.h>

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
};

// The close box and Exit ask the document first; Cancel keeps the window.
TEST(CloseTest, ClosingAsksTheDocumentFirst) {
    const std::vector<CloseCase> cases{
        {"unmodified", false, {}, true, 0},
        {"modified, cancelled", true, {Answer::cancel}, false, 1},
        {"modified, not saved", true, {Answer::no}, true, 1},
    };
    for (const CloseCase& c : cases) {
        for (const bool byExit : {false, true}) {
            StartedApp started;
            ASSERT_TRUE(started.Started());
            started.Document().SetModifiedFlag(c.modified);
            started.m_ui.m_boxAnswers.assign(c.answers.begin(), c.answers.end());
            if (byExit) {
                started.Frame().SendCommand(ID_APP_EXIT);
            } else {
                started.Frame().close();
            }
            EXPECT_EQ(started.Frame().isVisible(), !c.closes) << c.name << byExit;
            EXPECT_EQ(started.m_ui.m_boxes.size(), c.prompts) << c.name << byExit;
        }
    }
}

}  // namespace
