/*
 * Checks how commands reach their handlers and how menus, toolbar buttons and keys reflect that.
 * Tables pair command ids with the enabled state expected in a started application; other tests
 * send a command or press a key and read the trace it leaves in the fake UI services and the test
 * application. Setting m_alsoHandled makes the application answer one more command, and
 * m_alsoHandledRuns counts the runs, which shows whether an earlier stop on the route took or
 * disabled it first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"
#include "model/CTarnwellDoc.h"
#include "res/Resource.h"
#include "support/TempDir.h"

namespace {

using qttest::StartedApp;

struct StateCase {
    unsigned id;
    bool enabled;
};

// The recent-file item stands for an empty list here.
const std::vector<StateCase> kMenuStates{
    {ID_FILE_NEW, true},        {ID_FILE_OPEN, true},       {ID_FILE_SAVE, true},
    {ID_FILE_SAVE_AS, true},    {ID_FILE_EXPORT_XML, true}, {ID_FILE_MRU_FILE1, false},
    {ID_APP_EXIT, true},        {ID_EDIT_UNDO, false},      {ID_EDIT_CUT, false},
    {ID_EDIT_COPY, false},      {ID_EDIT_PASTE, false},     {ID_VIEW_TOOLBAR, true},
    {ID_VIEW_STATUS_BAR, true}, {ID_APP_ABOUT, true},
};

TEST(CommandStateTest, MenuItemsAreEnabledExactlyWhenSomethingAnswers) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    // Opening a popup brings its items up to date, and they keep that state after it hides, so the
    // states can be read below with no menu open.
    for (int popup = 0; popup < 4; ++popup) {
        QMenu* menu = qttest::Popup(started.Frame(), popup);
        qttest::OpenPopup(*menu);
        menu->hide();
    }
    for (const StateCase& c : kMenuStates) {
        QAction* action = qttest::MenuAction(started.Frame(), c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.id;
    }
}

// A closed menu reads as it would show (what a screen reader reads of it) once the window is
// on the screen; the window does not wait for that: the recent-file item's update asks the
// desktop's privacy setting, a child process, after the first picture only.
TEST(CommandStateTest, ClosedMenusAreUpToDateOnceTheFirstPictureIsOut) {
    const testsupport::TempDir dir;
    const std::string asked = dir.File("asked");
    const std::string tool = dir.File("gsettings");
    // The fake tool appends to a marker file and answers true, so the file's existence tells
    // whether the setting was asked.
    testsupport::WriteText(tool, "#!/bin/sh\necho asked >>'" + asked + "'\necho true\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // The fake tool's folder goes in front, so a lookup by name finds it before an installed
    // gsettings; the old PATH stays behind it for everything else.
    qputenv("PATH", QByteArray::fromStdString(dir.Path().string()) + ":" + path);

    // Built by hand, so that the state right after InitInstance can be checked before the event
    // loop runs the deferred work.
    testsupport::FakeUiServices ui;
    CTarnwellApp app(ui);
    ASSERT_TRUE(app.InitInstance(std::vector<std::string>{}));
    auto& frame = dynamic_cast<CMainFrame&>(*app.GetMainWnd());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(std::filesystem::exists(asked)) << "the privacy setting was asked at once";
    // Waiting runs the event loop, which lets the window paint and the deferred start-up work
    // follow.
    EXPECT_TRUE(QTest::qWaitFor([&app] { return app.DesktopServicesStarted(); }));
    EXPECT_TRUE(std::filesystem::exists(asked));
    for (const StateCase& c : kMenuStates) {
        const QAction* action = qttest::MenuAction(frame, c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.id;
    }
    for (const unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        EXPECT_TRUE(qttest::MenuAction(frame, id)->isChecked()) << id;
    }
    app.ExitInstance();
    qputenv("PATH", path);
}

const std::vector<StateCase> kButtonStates{
    {ID_FILE_NEW, true},  {ID_FILE_OPEN, true},  {ID_FILE_SAVE, true},   {ID_FILE_EXPORT_XML, true},
    {ID_EDIT_CUT, false}, {ID_EDIT_COPY, false}, {ID_EDIT_PASTE, false}, {ID_APP_ABOUT, true},
};

TEST(CommandStateTest, ToolbarButtonsFollowTheRouteWhenIdle) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    // Buttons start enabled; only the idle step can disable them.
    qttest::RunUntilIdle();
    for (const StateCase& c : kButtonStates) {
        QToolButton* button = qttest::ToolbarButton(started.Frame(), c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.id;
    }
}

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// Tests below pick entries by position, for example 4 for Alt+Backspace and 8 for F6, so a new key
// belongs at the end.
const std::vector<KeyCase> kDeadKeys{
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Backspace, Qt::AltModifier, "Alt+Backspace"},
    {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete"},
    {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
    {Qt::Key_F6, Qt::NoModifier, "F6"},
    {Qt::Key_F6, Qt::ShiftModifier, "Shift+F6"},
};

TEST(CommandKeyTest, KeysOfDisabledCommandsRunNothing) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    for (const KeyCase& c : kDeadKeys) {
        // The key goes to the window, not to a chosen widget, so Qt's own shortcut and focus
        // handling decides where it ends up.
        QTest::keyClick(started.Frame().windowHandle(), c.key, c.modifiers);
    }
    EXPECT_TRUE(started.m_app.m_runRequests.empty());
    EXPECT_TRUE(started.m_ui.m_dialogs.empty());
    EXPECT_TRUE(started.m_ui.m_boxes.empty());
    EXPECT_FALSE(started.Document().IsModified());
}

// The same keys, once something on the route answers their command, do run it: the keys
// reach the frame and are dead only because nothing answers.
TEST(CommandKeyTest, KeyRunsItsCommandOnceAnythingAnswersIt) {
    const std::vector<std::pair<unsigned, KeyCase>> cases{
        {ID_EDIT_COPY, kDeadKeys[0]},  {ID_EDIT_COPY, kDeadKeys[6]}, {ID_EDIT_CUT, kDeadKeys[5]},
        {ID_EDIT_PASTE, kDeadKeys[7]}, {ID_EDIT_UNDO, kDeadKeys[4]},
    };
    for (const auto& [id, key] : cases) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        started.m_app.m_alsoHandled = id;
        QTest::keyClick(started.Frame().windowHandle(), key.key, key.modifiers);
        // One press must give one run; 0 would mean the key never reached the handler, 2 that the
        // command was delivered twice.
        EXPECT_EQ(started.m_app.m_alsoHandledRuns, 1) << key.name;
    }
}

// The view, first on the route, disables the pane commands: even with a handler behind it
// F6 and Shift+F6 run nothing.
TEST(CommandKeyTest, ViewDisablesThePaneKeysWhateverAnswersBehindIt) {
    for (const auto& [id, key] :
         {std::pair{ID_NEXT_PANE, kDeadKeys[8]}, std::pair{ID_PREV_PANE, kDeadKeys[9]}}) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        started.m_app.m_alsoHandled = id;
        QTest::keyClick(started.Frame().windowHandle(), key.key, key.modifiers);
        // The set-up matches the test above, where a handler in the same place gave 1; here 0
        // shows that the disabled state stops the key before the handler.
        EXPECT_EQ(started.m_app.m_alsoHandledRuns, 0) << key.name;
    }
}

TEST(CommandRouteTest, DocumentAnswersBeforeTheApplication) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    started.m_app.m_alsoHandled = ID_FILE_EXPORT_XML;
    started.Frame().SendCommand(ID_FILE_EXPORT_XML);
    // The application would answer as well, yet its count stays 0, and the one dialog asks for
    // xml: the document's handler took the command and ended the route.
    EXPECT_EQ(started.m_app.m_alsoHandledRuns, 0);
    ASSERT_EQ(started.m_ui.m_dialogs.size(), 1U);
    EXPECT_EQ(started.m_ui.m_dialogs[0].defaultExtension, "xml");
}

TEST(CommandRouteTest, ApplicationAnswersWhatNothingBeforeItDoes) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    started.Frame().SendCommand(ID_FILE_OPEN);
    ASSERT_EQ(started.m_ui.m_dialogs.size(), 1U);
    EXPECT_FALSE(started.m_ui.m_dialogs[0].save);
    // The application's record holds this one command, so it arrived there with nothing earlier on
    // the route taking it.
    EXPECT_EQ(started.m_app.m_runRequests, std::vector<fw::CommandId>{ID_FILE_OPEN});
}

TEST(CommandKeyTest, CtrlEExportsWithTheToolbarHidden) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    started.Frame().SendCommand(ID_VIEW_TOOLBAR);
    ASSERT_TRUE(started.Frame().GetToolBar().isHidden());
    const testsupport::TempDir dir;
    const std::string path = dir.File("地図.xml");
    // Queued before the key press, since the dialog takes its answer while the command runs.
    started.m_ui.m_dialogAnswers.push_back(path);
    QTest::keyClick(started.Frame().windowHandle(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(started.m_ui.m_dialogs.size(), 1U);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The exact size catches a file cut short, which existence alone would let pass.
    EXPECT_EQ(std::filesystem::file_size(path), 1811U);
}

}  // namespace
