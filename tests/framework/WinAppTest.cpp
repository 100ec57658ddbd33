/*
 * Drives the application object through fakes for message boxes, file dialogs, the profile store
 * and the frame window, and checks what reaches them. Command lines, menu commands and
 * open-service texts go in; the checks read the fakes' records, the list of opened paths and the
 * recent-file menu. One fixture works on scripted documents, whose paths need not exist. The other
 * makes real files in a temporary current folder, so that missing files and links count. In both,
 * the recent list is loaded and a template added before a document is opened.
 */
#include "framework/WinApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/RecentFileList.h"
#include "framework/StandardIds.h"
#include "support/FakeFrame.h"
#include "support/FakeProfile.h"
#include "support/FakeUiServices.h"
#include "support/RecordingCmdUI.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace {

using fw::CommandLineInfo;
using fw::UiServices;
using testsupport::FakeFrame;
using testsupport::FakeProfile;
using testsupport::FakeUiServices;
using testsupport::OpenScript;
using testsupport::RecordingCmdUI;
using testsupport::ScriptedDocument;
using testsupport::TestApp;

namespace fs = std::filesystem;
using Answer = UiServices::Answer;

// RecentMenu returns this text when the update leaves the item alone, so a test that gets it back
// knows that no recent file was shown.
constexpr const char* kPlaceholder = "最近使ったファイル";

// The recent-file items of the File menu as its update through `target` leaves them; the
// item's own text when nothing replaced it.
std::vector<std::string> RecentMenu(fw::CmdTarget& target, bool* enabled = nullptr) {
    // The item starts with the placeholder, and `target` is the sole entry on the route. Whatever
    // list comes back was reached from that target, be it the application itself or its frame.
    RecordingCmdUI item(ID_FILE_MRU_FILE1, kPlaceholder);
    const std::array<fw::CmdTarget*, 1> route{&target};
    fw::UpdateCmdUI(route, item, true);
    if (enabled != nullptr) {
        *enabled = item.IsEnabled();
    }
    std::vector<std::string> texts;
    // This test has to come first: back() on an empty vector is undefined.
    if (item.m_replacements.empty()) {
        return {item.m_text};
    }
    for (const auto& shown : item.m_replacements.back().items) {
        texts.push_back(shown.text);
    }
    return texts;
}

// The two literals join without a separator, so the blank after the last "INI" of the first one
// belongs to the message. The text is compared whole.
constexpr const char* kUnregistered =
    "システム レジストリ エントリは削除されています。また、INI ファイルがある場合は、INI "
    "ファイルも削除されました。";

class WinAppTest : public testing::Test {
  protected:
    // The key comes before the settings because the recent list is read from the profile handed
    // over here. Documents consult `script` when they are opened, so a test may change
    // script.succeed between two opens.
    WinAppTest() {
        app.SetRegistryKey("アプリケーション ウィザードで生成されたローカル アプリケーション",
                           &profile);
        app.LoadStdProfileSettings(4);
        app.AddTemplate(ScriptedDocument::Factory(script));
    }

    // The order of the members matters: the application takes references to `ui` and `profile`, so
    // both are declared before it and outlive it.
    FakeUiServices ui;
    FakeProfile profile;
    TestApp app{ui};
    OpenScript script;
};

TEST(WinApp, MessageBoxesCarryTheNameAndAnIconThatFollowsTheButtons) {
    struct Case {
        UiServices::Buttons buttons;
        UiServices::Icon asked;
        UiServices::Icon shown;
    };
    // With no icon asked for, ok and okCancel give an exclamation mark, yesNo and yesNoCancel a
    // question mark. An icon that was asked for wins over that choice, as in the last row, where
    // yesNo keeps its stop sign.
    const Case cases[] = {
        {UiServices::Buttons::ok, UiServices::Icon::none, UiServices::Icon::exclamation},
        {UiServices::Buttons::okCancel, UiServices::Icon::none, UiServices::Icon::exclamation},
        {UiServices::Buttons::yesNo, UiServices::Icon::none, UiServices::Icon::question},
        {UiServices::Buttons::yesNoCancel, UiServices::Icon::none, UiServices::Icon::question},
        {UiServices::Buttons::ok, UiServices::Icon::information, UiServices::Icon::information},
        {UiServices::Buttons::yesNo, UiServices::Icon::stop, UiServices::Icon::stop},
    };
    FakeUiServices ui;
    fw::WinApp app(ui, "Tarnwell");
    for (const auto& c : cases) {
        // The answer is yes even for boxes with just an OK button, so the comparison below shows
        // that the service's answer is handed back unchanged.
        ui.m_boxAnswers = {UiServices::Answer::yes};
        EXPECT_EQ(app.DoMessageBox("本文", c.buttons, c.asked), UiServices::Answer::yes);
        ASSERT_FALSE(ui.m_boxes.empty());
        EXPECT_EQ(ui.m_boxes.back().icon, c.shown);
        EXPECT_EQ(ui.m_boxes.back().buttons, c.buttons);
        EXPECT_EQ(ui.m_boxes.back().caption, "Tarnwell");
        EXPECT_EQ(ui.m_boxes.back().text, "本文");
    }
}

// The two names are independent: the key is the text given to SetRegistryKey, while the profile
// name does not derive from it.
TEST_F(WinAppTest, TheRegistryKeyNamesTheProfileAfterTheApplication) {
    EXPECT_EQ(app.GetRegistryKey(),
              "アプリケーション ウィザードで生成されたローカル アプリケーション");
    EXPECT_EQ(app.GetProfileName(), "Tarnwell");
}

TEST_F(WinAppTest, RecentFilesAreReadAtStartAndWrittenAtExit) {
    profile.m_sections["Recent File List"] = {{"File1", "/maps/one.twl"}};
    // The constructor has already loaded an empty profile, so the list must be loaded again to see
    // the entry just stored.
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    // GetSize counts the places, not the entries: one stored file still gives 4.
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 4U);
    EXPECT_EQ((*app.GetRecentFileList())[0], "/maps/one.twl");
    app.AddToRecentFileList("/maps/two.twl");
    app.SaveStdProfileSettings();
    // The added file takes File1 and pushes the old one to File2. The two places left empty are
    // not written.
    EXPECT_EQ(profile.m_sections["Recent File List"],
              (std::map<std::string, std::string>{{"File1", "/maps/two.twl"},
                                                  {"File2", "/maps/one.twl"}}));

    // Loading with false also drops a list that already exists. Adding and saving must then cope
    // with a null list.
    app.LoadStdProfileSettings(4, false);
    EXPECT_EQ(app.GetRecentFileList(), nullptr) << "the desktop forbids the list";
    app.AddToRecentFileList("/maps/three.twl");
    // The save further up has left its writes in the log; without clearing it the last check would
    // fail.
    profile.m_log.clear();
    app.SaveStdProfileSettings();
    EXPECT_TRUE(profile.m_log.empty());
}

// The desktop's answer, asked later, is asked once, only when the list is first needed, and
// rules from the first use on: the File menu, an add, the write at exit.
TEST_F(WinAppTest, AnAnswerAskedLaterIsAskedOnceAtTheListsFirstUse) {
    profile.m_sections["Recent File List"] = {{"File1", "/maps/one.twl"}};
    struct Case {
        const char* name;
        bool allowed;
        std::function<void()> firstUse;
    };
    std::vector<std::string> menu;
    // The one allowed case has to stay the first. Its save at the end of the round puts three.twl
    // into the shared profile, so a later allowed case would find that file at the top instead of
    // one.twl.
    const Case cases[] = {
        {"the File menu, allowed", true, [&] { menu = RecentMenu(app); }},
        {"the File menu, forbidden", false, [&] { menu = RecentMenu(app); }},
        {"an add, forbidden", false, [&] { app.AddToRecentFileList("/maps/two.twl"); }},
        {"the write at exit, forbidden", false, [&] { app.SaveStdProfileSettings(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // Loading again replaces the answer of the round before, and each round has its own
        // counter.
        app.LoadStdProfileSettings(4, std::function<bool()>([&] {
                                       ++asked;
                                       return c.allowed;
                                   }));
        EXPECT_EQ(asked, 0) << "not asked before the list is needed";
        // Cleared after loading, so that the log shows what the first use and the steps after it
        // do to the profile.
        profile.m_log.clear();
        c.firstUse();
        EXPECT_EQ(asked, 1);
        // This is already a second use in the rounds that began with the menu, and must give the
        // same result as the first without asking again.
        EXPECT_EQ(RecentMenu(app), c.allowed ? std::vector<std::string>{"&1 /maps/one.twl"}
                                             : std::vector<std::string>{kPlaceholder});
        app.AddToRecentFileList("/maps/three.twl");
        app.SaveStdProfileSettings();
        EXPECT_EQ(asked, 1) << "asked once";
        EXPECT_EQ(app.GetRecentFileList() != nullptr, c.allowed);
        if (!c.allowed) {
            EXPECT_TRUE(profile.m_log.empty()) << "a forbidden list is neither read nor written";
        }
    }
}

// One command line and its expected outcome. `result` and `mainWindow` are separate because they
// can differ: "nothing" returns true without making a window. `boxes` holds the exact texts in
// order, and `settingsSaved` covers both the flag and what a save really writes.
struct ShellCase {
    const char* label;
    CommandLineInfo::ShellCommand command;
    bool embedded;
    bool openSucceeds;
    bool result;
    bool mainWindow;
    std::vector<std::string> boxes;
    bool settingsSaved;
    int profileRemovals;
    bool windowFails = false;  // the frame cannot be made
};

TEST_F(WinAppTest, ProcessShellCommandByCommand) {
    // Both unregister rows remove the profile once, but the embedded one does so without a
    // message. Registering and unregistering also turn off the saving of settings; after an
    // unregister, a save would put back what was just removed.
    const ShellCase cases[] = {
        {"new", CommandLineInfo::FileNew, false, true, true, true, {}, true, 0},
        {"dde alone", CommandLineInfo::FileDDE, false, true, true, true, {}, true, 0},
        {"open", CommandLineInfo::FileOpen, false, true, true, true, {}, true, 0},
        {"open fails", CommandLineInfo::FileOpen, false, false, false, false, {}, true, 0},
        {"new gets no window",
         CommandLineInfo::FileNew,
         false,
         true,
         false,
         false,
         {"空のドキュメントの作成に失敗しました。"},
         true,
         0,
         true},
        {"register", CommandLineInfo::AppRegister, false, true, false, false, {}, false, 0},
        {"unregister",
         CommandLineInfo::AppUnregister,
         false,
         true,
         false,
         false,
         {kUnregistered},
         false,
         1},
        {"unregister embedded",
         CommandLineInfo::AppUnregister,
         true,
         true,
         false,
         false,
         {},
         false,
         1},
        {"nothing", CommandLineInfo::FileNothing, false, true, true, false, {}, true, 0},
    };
    // Each row gets a fresh application, since a command leaves a window, a document and the save
    // flag behind.
    for (const auto& c : cases) {
        FakeUiServices caseUi;
        FakeProfile caseProfile;
        TestApp caseApp(caseUi);
        OpenScript caseScript;
        caseScript.succeed = c.openSucceeds;
        caseApp.SetRegistryKey("key", &caseProfile);
        caseApp.LoadStdProfileSettings(4);
        // Left empty, the factory still gives the other rows their usual frame. Just the row with
        // windowFails gets one that returns null.
        fw::SingleDocTemplate::FrameFactory noFrame;
        if (c.windowFails) {
            noFrame = [](fw::SingleDocTemplate&, fw::Document&) {
                return std::unique_ptr<fw::Frame>();
            };
        }
        caseApp.AddTemplate(ScriptedDocument::Factory(caseScript), noFrame);
        CommandLineInfo info;
        info.m_shellCommand = c.command;
        info.m_runEmbedded = c.embedded;
        info.m_fileName = c.command == CommandLineInfo::FileOpen ? "/maps/a.twl" : "";

        EXPECT_EQ(caseApp.ProcessShellCommand(info), c.result) << c.label;
        EXPECT_EQ(caseApp.GetMainWnd() != nullptr, c.mainWindow) << c.label;
        EXPECT_EQ(caseUi.BoxTexts(), c.boxes) << c.label;
        for (const auto& box : caseUi.m_boxes) {
            EXPECT_EQ(box.buttons, UiServices::Buttons::ok) << c.label;
        }
        EXPECT_EQ(caseProfile.m_removeCount, c.profileRemovals) << c.label;
        // Rows without a window skip these checks. Where there is one, the initial update makes it
        // visible and no separate show call follows.
        if (FakeFrame* frame = caseApp.Frame()) {
            ASSERT_EQ(frame->m_initialUpdates.size(), 1U) << c.label;
            EXPECT_TRUE(frame->m_initialUpdates[0].makeVisible) << c.label;
            EXPECT_TRUE(frame->m_shows.empty()) << c.label;
        }
        EXPECT_EQ(caseApp.ShouldSaveSettings(), c.settingsSaved) << c.label;
        // An unregister may have logged its removal already, so the log is cleared before the save
        // is judged by it.
        caseProfile.m_log.clear();
        caseApp.SaveStdProfileSettings();
        EXPECT_EQ(!caseProfile.m_log.empty(), c.settingsSaved) << c.label;
    }
}

// Uses WinApp itself instead of TestApp, so no test class can supply the handler for the new
// command. The command line keeps its default, which asks for a new document.
TEST_F(WinAppTest, NewWithoutAHandlerInTheMapStillMakesTheWindow) {
    FakeUiServices plainUi;
    fw::WinApp plain(plainUi, "Tarnwell");
    OpenScript plainScript;
    plain.AddDocTemplate(std::make_unique<fw::SingleDocTemplate>(
        128, "Tarnwell", ScriptedDocument::Factory(plainScript), FakeFrame::Factory()));
    CommandLineInfo info;
    EXPECT_TRUE(plain.ProcessShellCommand(info));
    EXPECT_NE(plain.GetMainWnd(), nullptr);
}

TEST_F(WinAppTest, PrintOpensTheFileUnseenSendsPrintDirectAndEnds) {
    for (const auto command : {CommandLineInfo::FilePrint, CommandLineInfo::FilePrintTo}) {
        FakeUiServices caseUi;
        TestApp caseApp(caseUi);
        OpenScript caseScript;
        caseApp.LoadStdProfileSettings(4);
        CommandLineInfo info;
        info.m_shellCommand = command;
        info.m_fileName = "/maps/print me.twl";
        // Set from inside the print-direct handler, as the pending command line exists just during
        // the send: it must be there then, and be null again once ProcessShellCommand returns.
        bool pendingWhileSent = false;
        // The frame answers print-direct itself so that the moment of the send is seen.
        FakeFrame* frame = nullptr;
        caseApp.AddTemplate(ScriptedDocument::Factory(caseScript),
                            [&](fw::SingleDocTemplate& t, fw::Document& d) {
                                auto made = std::make_unique<FakeFrame>(t.GetApp(), &d);
                                made->m_handlers[ID_FILE_PRINT_DIRECT] = [&] {
                                    pendingWhileSent = caseApp.GetPendingCommandInfo() != nullptr;
                                };
                                // The frame is handed over to the caller, so the test keeps a
                                // plain pointer, taken before the return.
                                frame = made.get();
                                return made;
                            });

        // False here does not mean failure: the printing is done and the program is not to go on
        // running.
        EXPECT_FALSE(caseApp.ProcessShellCommand(info));
        EXPECT_EQ(caseApp.GetShowCommand(), fw::WinApp::ShowCommand::hide);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->m_sentCommands, std::vector<fw::CommandId>{ID_FILE_PRINT_DIRECT});
        EXPECT_TRUE(pendingWhileSent);
        EXPECT_EQ(caseApp.GetPendingCommandInfo(), nullptr);
        // The window stays unseen in two steps: the initial update does not make it visible, and
        // the single show call passes false.
        ASSERT_EQ(frame->m_initialUpdates.size(), 1U);
        EXPECT_FALSE(frame->m_initialUpdates[0].makeVisible);
        EXPECT_EQ(frame->m_shows, std::vector<bool>{false});
        EXPECT_FALSE(frame->m_visible);
        // A printed file enters the recent list like an opened one, and the settings stay savable
        // so that the entry can be kept.
        EXPECT_EQ((*caseApp.GetRecentFileList())[0], "/maps/print me.twl");
        EXPECT_TRUE(caseApp.ShouldSaveSettings());
    }
}

// The result is false, just as after a successful print, so the caller cannot tell the two apart
// by it. The difference lies in the missing window.
TEST_F(WinAppTest, PrintOfAFileThatDoesNotOpenSendsNothing) {
    script.succeed = false;
    CommandLineInfo info;
    info.m_shellCommand = CommandLineInfo::FilePrint;
    info.m_fileName = "/maps/missing.twl";
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_EQ(script.opened, std::vector<std::string>{"/maps/missing.twl"});
}

TEST_F(WinAppTest, OpenDialogAsksForTheTemplatesFilesAndOpensTheChoice) {
    // No answer is queued, so the dialog counts as cancelled. The command is still reported as
    // handled.
    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_OPEN, fw::CmdMsg::run, nullptr));
    ASSERT_EQ(ui.m_dialogs.size(), 1U);
    const auto& request = ui.m_dialogs[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "開く");
    ASSERT_EQ(request.filters.size(), 2U);
    EXPECT_EQ(request.filters[0].description, "Tarnwell Files (*.twl)");
    EXPECT_EQ(request.filters[0].pattern, "*.twl");
    EXPECT_EQ(request.filters[1].description, "すべてのファイル (*.*)");
    EXPECT_EQ(request.filters[1].pattern, "*.*");
    EXPECT_EQ(request.defaultExtension, "twl");
    EXPECT_EQ(request.initialName, "");
    // The comparison is for equality, so an additional flag would fail as well.
    EXPECT_EQ(request.flags, UiServices::hideReadOnly | UiServices::fileMustExist);
    EXPECT_TRUE(script.opened.empty()) << "cancelled";
    EXPECT_EQ(app.Document(), nullptr);

    ui.m_dialogAnswers = {std::string("/maps/迷路.twl")};
    app.OnCmdMsg(ID_FILE_OPEN, fw::CmdMsg::run, nullptr);
    EXPECT_EQ(script.opened, std::vector<std::string>{"/maps/迷路.twl"});
}

// Double quotes are part of the name: a file name here may hold them.
TEST_F(WinAppTest, OpenDocumentFileTakesThePathAsGivenAndMakesItAbsolute) {
    const std::string cwd = std::filesystem::current_path().string();
    // Pairs of the path given and the path the document receives. A leading quote makes a path
    // relative, whatever follows it: "\"rel\"" becomes the current folder, a slash and the name
    // with its quotes. The paths all differ, because a file that is already open is not read
    // again.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/maps/a.twl", "/maps/a.twl"},
        {"/maps/maze\".twl", "/maps/maze\".twl"},
        {"/maps/a\"b.twl", "/maps/a\"b.twl"},
        {"\"/maps/b.twl\" trailing", cwd + "/\"/maps/b.twl\" trailing"},
        {"\"rel\"", cwd + "/\"rel\""},
        // "/maps/x" is not there, so the kernel stops at its "..": the path stays as it fails.
        {"/maps/./x/../c.twl", "/maps/x/../c.twl"},
        {"rel/d.twl", cwd + "/rel/d.twl"},
    };
    for (const auto& [given, opened] : cases) {
        script.opened.clear();
        EXPECT_NE(app.OpenDocumentFile(given), nullptr) << given;
        EXPECT_EQ(script.opened, std::vector<std::string>{opened}) << given;
    }
}

TEST_F(WinAppTest, ARecentEntryThatDoesNotOpenLeavesTheList) {
    // The newest file goes to the top, so after these two opens gone.twl has index 0 and keep.twl
    // index 1.
    ASSERT_NE(app.OpenDocumentFile("/maps/keep.twl"), nullptr);
    ASSERT_NE(app.OpenDocumentFile("/maps/gone.twl"), nullptr);
    auto& list = *app.GetRecentFileList();
    FakeFrame& frame = *app.Frame();

    script.succeed = false;
    frame.SendCommand(ID_FILE_MRU_FILE1 + 1);  // keep.twl
    EXPECT_EQ(list[0], "/maps/gone.twl");
    EXPECT_EQ(list[1], "");
    script.succeed = true;
    frame.SendCommand(ID_FILE_MRU_FILE1);  // the open file: not read again, the entry kept
    // The three are keep.twl, gone.twl and the failed second try at keep.twl. Choosing the file
    // that is already open adds none.
    EXPECT_EQ(script.opened.size(), 3U);
    EXPECT_EQ(list[0], "/maps/gone.twl");
    frame.SendCommand(ID_FILE_MRU_FILE1 + 3);  // no entry there: nothing happens
    EXPECT_EQ(script.opened.size(), 3U);
}

TEST_F(WinAppTest, TheFirstRecentItemIsEnabledOnlyWithAnEntry) {
    const std::array<fw::CmdTarget*, 1> route{&app};
    fw::CmdUI empty(ID_FILE_MRU_FILE1);
    fw::UpdateCmdUI(route, empty, true);
    EXPECT_FALSE(empty.IsEnabled());
    app.AddToRecentFileList("/maps/a.twl");
    // A new item, so that the state left by the first update cannot carry over.
    fw::CmdUI filled(ID_FILE_MRU_FILE1);
    fw::UpdateCmdUI(route, filled, true);
    EXPECT_TRUE(filled.IsEnabled());
}

TEST_F(WinAppTest, ExitAsksTheMainWindowToClose) {
    // The command must tolerate a missing main window. The count of 1 at the end belongs to the
    // second command.
    app.OnCmdMsg(ID_APP_EXIT, fw::CmdMsg::run, nullptr);  // no window yet: nothing
    ASSERT_NE(app.OpenDocumentFile("/maps/a.twl"), nullptr);
    app.Frame()->SendCommand(ID_APP_EXIT);
    EXPECT_EQ(app.Frame()->m_closeRequests, 1);
}

TEST_F(WinAppTest, WithoutAListTheRecentItemStaysADisabledPlaceholder) {
    app.LoadStdProfileSettings(4, false);
    app.AddToRecentFileList("/maps/a.twl");
    // Starts as true, the opposite of what is expected, so that a false can come only from the
    // update.
    bool enabled = true;
    EXPECT_EQ(RecentMenu(app, &enabled), std::vector<std::string>{kPlaceholder});
    EXPECT_FALSE(enabled);
}

TEST_F(WinAppTest, TheRecentMenuNamesFilesOfTheCurrentFolderByTheirDisplayName) {
    // The later add stands first in the menu. The file in the current folder loses its folder
    // there, while the other keeps its full path.
    app.AddToRecentFileList((fs::current_path() / "here.twl").string());
    app.AddToRecentFileList("/maps/a.twl");
    bool enabled = false;
    EXPECT_EQ(RecentMenu(app, &enabled),
              (std::vector<std::string>{"&1 /maps/a.twl", "&2 here.twl"}));
    EXPECT_TRUE(enabled);
}

// Real files in a folder that is the current folder, so that the menu names them alone.
class RecentFilesOnDiskTest : public testing::Test {
  protected:
    // The old folder is noted in the initializer, before the body changes the current folder,
    // which is shared by the whole process.
    RecentFilesOnDiskTest() : m_oldFolder(fs::current_path()) {
        fs::current_path(dir.Path());
        app.LoadStdProfileSettings(4);
        app.AddTemplate([] { return std::make_unique<testsupport::EmptyDocument>(); });
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time `dir` goes.
    ~RecentFilesOnDiskTest() override { fs::current_path(m_oldFolder); }

    // Returns the full path, which a test can still use to name the file after deleting it.
    std::string MapFile(const std::string& name) {
        testsupport::WriteText(dir.File(name), "");
        return dir.File(name);
    }
    // ASSERT_NE returns from this function alone, not from the test that calls it; a failed open
    // is recorded and the test goes on.
    void Open(const std::string& path) { ASSERT_NE(app.OpenDocumentFile(path), nullptr) << path; }
    // Needs a frame, so a document must have been opened first. The same holds for Doc and Menu,
    // which also use the pointer unchecked.
    void Command(fw::CommandId id) { app.Frame()->SendCommand(id); }
    fw::Document& Doc() { return *app.Document(); }
    std::vector<std::string> Menu() { return RecentMenu(*app.Frame()); }

    fs::path m_oldFolder;
    testsupport::TempDir dir;
    FakeUiServices ui;
    TestApp app{ui};
};

TEST_F(RecentFilesOnDiskTest, OpenedFilesFillTheMenuNewestFirstEachFileOnce) {
    // Five files for four places: a.twl, the oldest, falls out.
    for (const char* name : {"a.twl", "b.twl", "c.twl", "d.twl", "e.twl"}) {
        Open(MapFile(name));
    }
    EXPECT_EQ(Menu(), (std::vector<std::string>{"&1 e.twl", "&2 d.twl", "&3 c.twl", "&4 b.twl"}));
    // A file already listed moves up from third place instead of being entered twice, so b.twl
    // stays.
    Open(dir.File("c.twl"));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"&1 c.twl", "&2 e.twl", "&3 d.twl", "&4 b.twl"}));
    Open(MapFile("C.twl"));  // another file
    EXPECT_EQ(Menu(), (std::vector<std::string>{"&1 C.twl", "&2 c.twl", "&3 e.twl", "&4 d.twl"}));
    fs::create_symlink(dir.File("e.twl"), dir.File("link.twl"));
    // The link is listed as the file it points to: e.twl moves up from third place and link.twl
    // does not appear.
    Open(dir.File("link.twl"));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"&1 e.twl", "&2 C.twl", "&3 c.twl", "&4 d.twl"}));
    EXPECT_TRUE(ui.m_boxes.empty());
}

TEST_F(RecentFilesOnDiskTest, ADeletedEntryShowsNotFoundAndLeavesTheMenu) {
    const std::string gone = MapFile("gone.twl");
    const std::string kept = MapFile("kept.twl");
    Open(gone);
    Open(kept);
    fs::remove(gone);
    // Index 1 is gone.twl, as kept.twl was opened last. The failed open leaves the current
    // document in place.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{gone + " が見つかりませんでした。"});
    EXPECT_EQ(Doc().GetPathName(), kept);
    EXPECT_EQ(Menu(), std::vector<std::string>{"&1 kept.twl"});

    fs::remove(kept);
    Command(ID_FILE_MRU_FILE1);  // the open file: brought to the top, nothing read
    EXPECT_EQ(Menu(), std::vector<std::string>{"&1 kept.twl"});
}

TEST_F(RecentFilesOnDiskTest, CancelAtThePromptRemovesTheEntryAndKeepsTheMap) {
    const std::string first = MapFile("迷路 一.twl");
    const std::string second = MapFile("迷路 二.twl");
    Open(first);
    Open(second);
    Doc().SetModifiedFlag();
    // The prompt comes before the chosen file is read. Cancelling counts as a failed open, so the
    // entry goes although its file still exists.
    ui.m_boxAnswers = {Answer::cancel};
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"迷路 二.twl への変更を保存しますか?"});
    EXPECT_EQ(Doc().GetPathName(), second);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Menu(), std::vector<std::string>{"&1 迷路 二.twl"});
}

// The prompt's Save As puts another file at the top, which moves the chosen entry down: the
// entry that goes is still the one chosen.
TEST_F(RecentFilesOnDiskTest, AFailedChoiceRemovesItsOwnEntryAfterASaveAsMovedIt) {
    const std::string chosen = MapFile("chosen.twl");
    MapFile("other.twl");
    Open(chosen);
    Open(dir.File("other.twl"));
    // A new document has no path, so answering yes at the prompt leads to the Save As dialog.
    Command(ID_FILE_NEW);
    Doc().SetModifiedFlag();
    fs::remove(chosen);
    ui.m_boxAnswers = {Answer::yes};
    ui.m_dialogAnswers = {dir.File("saved.twl")};

    // At the choice the list is other, chosen. Save As makes it saved, other, chosen, which moves
    // the chosen entry from index 1 to 2. Removing by the old index would drop other.twl instead.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"無題 への変更を保存しますか?",
                                                       chosen + " が見つかりませんでした。"}));
    EXPECT_EQ(Doc().GetPathName(), dir.File("saved.twl"));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"&1 saved.twl", "&2 other.twl"}));
}

TEST_F(WinAppTest, OpenServiceOpenBringsTheWindowUpThenOpensAndTakesUserControl) {
    ASSERT_NE(app.OpenDocumentFile("/maps/current.twl"), nullptr);
    app.Document()->SetModifiedFlag();
    app.m_userControl = false;
    // -1 marks that no prompt appeared; 0 would mean a prompt before the window was brought up.
    int activationsAtPrompt = -1;
    ui.m_onMessageBox = [&](const UiServices::MessageBoxRequest&) {
        activationsAtPrompt = app.Frame()->m_activations;
    };
    // No discards the changes and lets the open go on.
    ui.m_boxAnswers = {Answer::no};

    EXPECT_TRUE(app.OnDDECommand("[open(\"/maps/迷路 1.twl\")]"));
    EXPECT_EQ(activationsAtPrompt, 1) << "the window is up before the save-changes prompt";
    EXPECT_EQ(script.opened.back(), "/maps/迷路 1.twl");
    EXPECT_EQ(app.Document()->GetPathName(), "/maps/迷路 1.twl");
    EXPECT_TRUE(app.m_userControl);
}

TEST_F(WinAppTest, OpenServiceTextThatDoesNotParseDoesNothing) {
    ASSERT_NE(app.OpenDocumentFile("/maps/current.twl"), nullptr);
    app.m_userControl = false;
    // A blank before the quote, a path without quotes and an empty text are all refused. A refusal
    // touches neither the window nor the document nor m_userControl.
    for (const char* text : {"[open( \"/maps/a.twl\")]", "[print(/maps/a.twl)]", ""}) {
        EXPECT_FALSE(app.OnDDECommand(text)) << text;
    }
    EXPECT_EQ(script.opened, std::vector<std::string>{"/maps/current.twl"});
    EXPECT_EQ(app.Frame()->m_activations, 0);
    EXPECT_EQ(app.Frame()->m_closeRequests, 0);
    EXPECT_FALSE(app.m_userControl);
}

TEST(WinApp, OpenServicePrintOpensSendsPrintDirectAndClosesWhatItOpened) {
    struct Case {
        const char* label;
        const char* command;
        bool hadDocument;
        bool userControl;
        bool opens;
        std::vector<std::string> log;
        const char* pathAfter;  // null: no document left
    };
    const std::string print = "print /maps/p.twl";
    // What follows the print depends first on whether a document was open before. If none was, the
    // frame is destroyed whatever userControl says. Otherwise the window is asked to close just
    // when userControl is false, even if the file did not open. A failed open prints nothing and
    // keeps current.twl.
    const Case cases[] = {
        {"into the running editor",
         "[print(\"/maps/p.twl\")]",
         true,
         true,
         true,
         {print},
         "/maps/p.twl"},
        {"printto",
         "[printto(\"/maps/p.twl\",\"P\",\"D\",\"port\")]",
         true,
         true,
         true,
         {print},
         "/maps/p.twl"},
        {"started for it",
         "[print(\"/maps/p.twl\")]",
         true,
         false,
         true,
         {print, "close"},
         "/maps/p.twl"},
        {"no document before",
         "[print(\"/maps/p.twl\")]",
         false,
         true,
         true,
         {print, "destroyed"},
         nullptr},
        {"no document before, started for it",
         "[print(\"/maps/p.twl\")]",
         false,
         false,
         true,
         {print, "destroyed"},
         nullptr},
        {"does not open", "[print(\"/maps/p.twl\")]", true, true, false, {}, "/maps/current.twl"},
        {"does not open, started for it",
         "[print(\"/maps/p.twl\")]",
         true,
         false,
         false,
         {"close"},
         "/maps/current.twl"},
    };
    for (const Case& c : cases) {
        // Declared before the application, because the frame's handlers write to it, including the
        // one that runs when a frame is destroyed at the end of the round.
        std::vector<std::string> log;
        FakeUiServices caseUi;
        TestApp caseApp(caseUi);
        OpenScript caseScript;
        caseApp.LoadStdProfileSettings(4);
        caseApp.AddTemplate(ScriptedDocument::Factory(caseScript),
                            [&log](fw::SingleDocTemplate& t, fw::Document& d) {
                                auto frame = std::make_unique<FakeFrame>(t.GetApp(), &d);
                                // The path is read at the send, not when the frame is made. With
                                // current.twl open before, the frame was made for that document,
                                // yet the log shows p.twl: the document object is used again.
                                frame->m_handlers[ID_FILE_PRINT_DIRECT] = [&log, &d] {
                                    log.push_back("print " + d.GetPathName());
                                };
                                frame->m_onClose = [&log] { log.emplace_back("close"); };
                                frame->m_onDestroy = [&log] { log.emplace_back("destroyed"); };
                                return frame;
                            });
        if (c.hadDocument) {
            ASSERT_NE(caseApp.OpenDocumentFile("/maps/current.twl"), nullptr) << c.label;
        }
        // Set after the first open, so that a failure hits the file to be printed and not
        // current.twl.
        caseScript.succeed = c.opens;
        caseApp.m_userControl = c.userControl;

        // True means that the command was understood; it holds even where the file does not open.
        EXPECT_TRUE(caseApp.OnDDECommand(c.command)) << c.label;
        EXPECT_EQ(log, c.log) << c.label;
        ASSERT_EQ(caseApp.Document() != nullptr, c.pathAfter != nullptr) << c.label;
        if (c.pathAfter != nullptr) {
            EXPECT_EQ(caseApp.Document()->GetPathName(), c.pathAfter) << c.label;
        }
        // Unlike an open command, printing leaves this flag as it was.
        EXPECT_EQ(caseApp.m_userControl, c.userControl) << c.label;
    }
}

}  // namespace
