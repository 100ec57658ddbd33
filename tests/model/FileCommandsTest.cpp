// The file commands on the map document with real files: New, Open, Save, Save As, the
// save-changes prompt and the document's state after each, as the user meets them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/CommandLineInfo.h"
#include "framework/DocTemplate.h"
#include "framework/RecentFileList.h"
#include "framework/StandardIds.h"
#include "model/CTarnwellDoc.h"
#include "support/FakeFrame.h"
#include "support/FakeUiServices.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using Answer = fw::UiServices::Answer;
using Bytes = std::vector<unsigned char>;
using testsupport::FakeFrame;
using testsupport::FakeUiServices;
using testsupport::MapBytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::TestApp;
using testsupport::WriteBytes;

constexpr const char* kAskUntitled = "無題 への変更を保存しますか?";
constexpr const char* kBadFormat = "予期しないファイル形式です。";
constexpr const char* kAskReload =
    "maze.twl は別のプログラムによって変更されました。このドキュメントへの変更を破棄して、ファイル"
    "を読み込み直しますか?";
constexpr const char* kAskReplace =
    "maze.twl は別のプログラムによって変更されました。別のプログラムによる変更を破棄して、上書き"
    "保存しますか?";

std::vector<int> SetCells(const CTarnwellDoc& doc) {
    std::vector<int> cells;
    for (int i = 0; i < MAP_CELLS; ++i) {
        if (doc.m_map[static_cast<std::size_t>(i)]) {
            cells.push_back(i);
        }
    }
    return cells;
}

class FileCommandsTest : public testing::Test {
  protected:
    FileCommandsTest() {
        app.AddTemplate([] { return std::make_unique<CTarnwellDoc>(); });
        app.LoadStdProfileSettings(4);
        app.GetDocTemplate()->OpenDocumentFile(std::nullopt, true);
    }

    CTarnwellDoc& Doc() { return static_cast<CTarnwellDoc&>(*app.Document()); }
    FakeFrame& Frame() { return *app.Frame(); }
    std::size_t InitialUpdates() { return Frame().m_initialUpdates.size(); }
    std::string Recent(std::size_t i) { return (*app.GetRecentFileList())[i]; }
    // A user's edit: one cell flipped, the document marked modified.
    void Edit(int cell) {
        Doc().m_map[static_cast<std::size_t>(cell)] = !Doc().m_map[static_cast<std::size_t>(cell)];
        Doc().SetModifiedFlag();
    }
    fw::Document* Open(const std::string& path) { return app.OpenDocumentFile(path); }
    void Command(fw::CommandId id) { Frame().SendCommand(id); }
    std::string File(const std::string& name) { return dir.File(name); }
    // The window is active again.
    void Activate() { Doc().CheckFileOnDisk(); }

    // Another program changes the file as git does: a new file renamed over it.
    static void RenameOver(const std::string& path, const Bytes& bytes) {
        WriteBytes(path + ".new", bytes);
        fs::rename(path + ".new", path);
    }
    // Another program rewrites the file in place, as soon after the last write as the file
    // system's clock can tell apart: one nanosecond.
    static void RewriteInPlace(const std::string& path, const Bytes& bytes) {
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        WriteBytes(path, bytes);
        timespec times[2] = {before.st_atim, before.st_mtim};
        if (++times[1].tv_nsec == 1000000000) {
            times[1] = {times[1].tv_sec + 1, 0};
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    // Opens the map at `path` with `cells` set and edits cell 32 when `modified`.
    void OpenMap(const std::string& path, const std::vector<std::size_t>& cells, bool modified) {
        ui.m_boxAnswers = {Answer::no};
        Command(ID_FILE_NEW);  // else the file open already would not be read
        WriteBytes(path, MapBytes(cells));
        ASSERT_NE(Open(path), nullptr);
        if (modified) {
            Edit(32);
        }
        ui.m_boxes.clear();
        ui.m_boxAnswers.clear();
    }

    TempDir dir;
    FakeUiServices ui;
    TestApp app{ui};
};

TEST_F(FileCommandsTest, NewAfterThePromptAllowedItIsAClearUntitledMap) {
    const std::string path = File("maze.twl");
    WriteBytes(path, MapBytes({31, 32}));
    ASSERT_NE(Open(path), nullptr);
    const std::size_t updates = InitialUpdates();

    Command(ID_FILE_NEW);  // not modified: nothing is asked
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_EQ(Doc().GetTitle(), "無題");
    EXPECT_TRUE(SetCells(Doc()).empty());
    EXPECT_EQ(InitialUpdates(), updates + 1) << "repainted and fitted again";

    Edit(40);
    ui.m_boxAnswers = {Answer::no};
    Command(ID_FILE_NEW);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{kAskUntitled});
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(SetCells(Doc()).empty());
    EXPECT_EQ(InitialUpdates(), updates + 2);
}

// Files of every length that opens: the cells read, path, title, recent entry, no message.
TEST_F(FileCommandsTest, OpeningReadsTheFileAndTakesItsName) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> cells;
    };
    const std::vector<Case> cases{
        {"迷路 1.twl", MapBytes({0, 31, 899}), {0, 31, 899}},
        {"empty.twl", {}, {}},
        {"long.twl", MapBytes({45}, 1000), {45}},
        {"no extension", MapBytes({60}), {60}},
    };
    for (const Case& c : cases) {
        Edit(100);  // cells on screen that the new file must not keep
        ui.m_boxAnswers = {Answer::no};
        const std::string prompt = Doc().GetTitle() + " への変更を保存しますか?";
        const std::size_t updates = InitialUpdates();
        const std::string path = File(c.name);
        WriteBytes(path, c.bytes);

        EXPECT_EQ(Open(path), &Doc()) << c.name;
        EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{prompt}) << c.name;
        EXPECT_EQ(SetCells(Doc()), c.cells) << c.name;
        EXPECT_EQ(Doc().GetPathName(), path);
        EXPECT_EQ(Doc().GetTitle(), c.name);
        EXPECT_EQ(Frame().m_caption, std::string("Tarnwell - ") + c.name);
        EXPECT_FALSE(Doc().IsModified()) << c.name;
        EXPECT_EQ(Recent(0), path);
        EXPECT_EQ(InitialUpdates(), updates + 1);
        EXPECT_EQ(ui.m_waitDepth, 0);
        ui.m_boxes.clear();
    }
    EXPECT_GT(ui.m_waitBegins, 0);
}

TEST_F(FileCommandsTest, TheFileThatIsOpenAlreadyIsNotReadAgain) {
    const std::string path = File("maze.twl");
    WriteBytes(path, MapBytes({31}));
    ASSERT_NE(Open(path), nullptr);
    Edit(32);
    WriteBytes(path, MapBytes({500}));  // would show if it were read
    fs::create_symlink(path, File("link.twl"));
    fs::create_directory(File("sub"));
    const std::size_t updates = InitialUpdates();

    // The same file by its own name, by a roundabout one, and through a link.
    for (const std::string& name :
         {path, dir.Path().string() + "/./sub/../maze.twl", File("link.twl")}) {
        EXPECT_EQ(Open(name), &Doc()) << name;
    }
    EXPECT_TRUE(ui.m_boxes.empty()) << "no prompt";
    EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 32}));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_EQ(InitialUpdates(), updates);
    EXPECT_EQ(Frame().m_activations, 3) << "the window comes to the top";
}

// A double quote is an ordinary byte of a name: every road opens the file of that very
// name, shows its cells and its name, and Save writes that file, never the one that
// cutting the name at a quote would give.
TEST_F(FileCommandsTest, ANameWithDoubleQuotesOpensAndSavesAsItself) {
    struct Name {
        const char* name;
        const char* decoy;  // what cutting at the last quote leaves; "" when nothing is there
    };
    const std::vector<Name> names{
        {"maze\".twl", "maze"},
        {"a\"b.twl", ""},
        {"\"both\".twl", "\"both"},
    };
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> roads{
        {"command line",
         [this](const std::string& path) {
             fw::CommandLineInfo info;
             bool userControl = true;
             fw::ParseCommandLine(std::vector<std::string>{path}, info, userControl);
             app.ProcessShellCommand(info);
         }},
        {"Open dialog",
         [this](const std::string& path) {
             ui.m_dialogAnswers = {path};
             Command(ID_FILE_OPEN);
         }},
        {"recent list",
         [this](const std::string& path) {
             app.AddToRecentFileList(path);
             Command(ID_FILE_MRU_FILE1);
         }},
    };
    const Bytes decoyBytes = MapBytes({500});
    int cell = 40;
    for (const Name& n : names) {
        const std::string path = File(n.name);
        if (*n.decoy != '\0') {
            WriteBytes(File(n.decoy), decoyBytes);
        }
        for (const auto& [road, open] : roads) {
            const std::string label = std::string(road) + ": " + n.name;
            Command(ID_FILE_NEW);
            WriteBytes(path, MapBytes({31}));
            ui.m_boxes.clear();
            open(path);
            EXPECT_TRUE(ui.m_boxes.empty()) << label;
            EXPECT_EQ(SetCells(Doc()), std::vector<int>{31}) << label;
            EXPECT_EQ(Doc().GetPathName(), path) << label;
            EXPECT_EQ(Frame().m_caption, std::string("Tarnwell - ") + n.name) << label;
            EXPECT_EQ(Recent(0), path) << label;

            Edit(++cell);
            Command(ID_FILE_SAVE);
            EXPECT_TRUE(ui.m_boxes.empty()) << label;
            EXPECT_EQ(ReadBytes(path), MapBytes({31, static_cast<std::size_t>(cell)})) << label;
            if (*n.decoy != '\0') {
                EXPECT_EQ(ReadBytes(File(n.decoy)), decoyBytes) << label;
            }
        }
    }
}

TEST_F(FileCommandsTest, NamesThatDifferInCaseAreTwoFiles) {
    const std::string lower = File("maze.twl");
    const std::string upper = File("Maze.twl");
    WriteBytes(lower, MapBytes({1}));
    WriteBytes(upper, MapBytes({2}));
    ASSERT_NE(Open(lower), nullptr);
    ASSERT_EQ(Open(upper), &Doc());
    EXPECT_EQ(SetCells(Doc()), std::vector<int>{2});
    EXPECT_EQ(Doc().GetTitle(), "Maze.twl");
    EXPECT_EQ(Recent(0), upper);
    EXPECT_EQ(Recent(1), lower);
}

TEST_F(FileCommandsTest, ALinkOpensTheFileItLeadsTo) {
    fs::create_directory(dir.Path() / "maps");
    const std::string target = File("maps/real.twl");
    WriteBytes(target, MapBytes({7}));
    fs::create_symlink("maps/real.twl", File("shortcut.twl"));
    ASSERT_NE(Open(File("shortcut.twl")), nullptr);
    EXPECT_EQ(Doc().GetPathName(), target);
    EXPECT_EQ(Doc().GetTitle(), "real.twl");
    EXPECT_EQ(SetCells(Doc()), std::vector<int>{7});
}

// A path through a link and "..", by every road: the editor opens and saves the file that
// the kernel finds for it, the one that cat reads, and names it by the kernel's full path.
TEST_F(FileCommandsTest, APathThroughALinkAndDotDotOpensAndSavesWhatCatReads) {
    const std::string root = fs::canonical(dir.Path()).string();
    fs::create_directories(root + "/here/sub");
    fs::create_directories(root + "/far/deep");
    fs::create_symlink("../far/deep", root + "/here/lnk");
    struct Case {
        std::string path;
        std::string file;  // what the kernel finds
    };
    const std::vector<Case> cases{
        {root + "/here/lnk/../maze.twl", root + "/far/maze.twl"},
        {root + "/here/lnk/../../here/maze.twl", root + "/here/maze.twl"},
        {root + "/here/sub/../maze.twl", root + "/here/maze.twl"},
    };
    for (const Case& c : cases) {
        WriteBytes(root + "/far/maze.twl", MapBytes({7}));
        WriteBytes(root + "/here/maze.twl", MapBytes({8}));
        const std::vector<int> cells =
            c.file == root + "/far/maze.twl" ? std::vector<int>{7} : std::vector<int>{8};
        Command(ID_FILE_NEW);
        ASSERT_NE(Open(c.path), nullptr) << c.path;
        EXPECT_EQ(SetCells(Doc()), cells) << c.path;
        EXPECT_EQ(Doc().GetPathName(), c.file) << c.path;
        EXPECT_EQ(Recent(0), c.file) << c.path;
        Edit(40);
        Command(ID_FILE_SAVE);
        EXPECT_EQ(ReadBytes(c.path), ReadBytes(c.file)) << c.path;
        EXPECT_EQ(ReadBytes(c.file), MapBytes({static_cast<std::size_t>(cells[0]), 40})) << c.path;

        // Save As to such a path writes there too.
        const std::string saved = c.path.substr(0, c.path.rfind('/')) + "/saved.twl";
        ui.m_dialogAnswers = {saved};
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(ReadBytes(fs::path(c.file).replace_filename("saved.twl").string()),
                  ReadBytes(c.file))
            << saved;
        fs::remove(fs::path(c.file).replace_filename("saved.twl"));
    }
    EXPECT_TRUE(ui.m_boxes.empty());
}

TEST_F(FileCommandsTest, AnOpenRefusedAtThePromptChangesNothing) {
    WriteBytes(File("other.twl"), MapBytes({5}));
    Edit(10);
    const std::size_t updates = InitialUpdates();
    ui.m_boxAnswers = {Answer::cancel};
    EXPECT_EQ(Open(File("other.twl")), nullptr);
    EXPECT_EQ(SetCells(Doc()), std::vector<int>{10});
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(InitialUpdates(), updates);
}

// No at the prompt, then a file that cannot be opened: the old map stays on screen, still
// modified, with its old title, and the message names the full path.
TEST_F(FileCommandsTest, AFileThatCannotBeOpenedKeepsTheOldMap) {
    const std::string kept = File("kept.twl");
    WriteBytes(kept, MapBytes({3}));
    ASSERT_NE(Open(kept), nullptr);
    Edit(4);
    const std::string missing = File("gone.twl");
    const std::size_t updates = InitialUpdates();
    ui.m_boxAnswers = {Answer::no};

    EXPECT_EQ(Open(missing), nullptr);
    ASSERT_EQ(ui.BoxTexts(), (std::vector<std::string>{"kept.twl への変更を保存しますか?",
                                                       missing + " が見つかりませんでした。"}));
    EXPECT_EQ(ui.m_boxes[1].icon, fw::UiServices::Icon::exclamation);
    EXPECT_EQ(ui.m_boxes[1].buttons, fw::UiServices::Buttons::ok);
    EXPECT_EQ(ui.m_boxes[1].caption, "Tarnwell");
    EXPECT_EQ(SetCells(Doc()), (std::vector<int>{3, 4}));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetTitle(), "kept.twl");
    EXPECT_EQ(Doc().GetPathName(), kept);
    EXPECT_EQ(Recent(0), kept);
    EXPECT_EQ(InitialUpdates(), updates);
}

TEST_F(FileCommandsTest, AShortFileLeavesANewClearUntitledMap) {
    const std::string kept = File("kept.twl");
    WriteBytes(kept, MapBytes({3}));
    ASSERT_NE(Open(kept), nullptr);
    const std::string shortFile = File("short.twl");
    WriteBytes(shortFile, MapBytes({1, 2}, 899));
    const std::size_t updates = InitialUpdates();

    EXPECT_EQ(Open(shortFile), nullptr);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{kBadFormat});
    EXPECT_TRUE(SetCells(Doc()).empty());
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_EQ(Doc().GetTitle(), "無題");
    EXPECT_EQ(Frame().m_caption, "Tarnwell - 無題");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().m_viewUpdates, 1) << "the view shows the clear map";
    EXPECT_EQ(InitialUpdates(), updates);
    EXPECT_EQ(ReadBytes(shortFile).size(), 899U) << "the file is not touched";
    EXPECT_EQ(Recent(0), kept);
}

// The length alone decides: an empty file is a clear map, 1 to 899 bytes are no map, and a
// longer file gives its first 900 bytes.
TEST_F(FileCommandsTest, TheFilesLengthDecidesWhetherItOpens) {
    const std::vector<int> sample{0, 31, 899};
    const std::vector<int> clear;
    const std::pair<std::size_t, const std::vector<int>*> cases[] = {
        {0, &clear},    {1, nullptr},   {2, nullptr},   {450, nullptr},
        {899, nullptr}, {900, &sample}, {901, &sample}, {1000, &sample},
    };
    for (const auto& [size, cells] : cases) {
        SCOPED_TRACE(size);
        Doc().m_map[100] = true;  // on screen before: no file may keep it
        Bytes bytes = MapBytes({0, 31, 899}, size);
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, 900)),
                  bytes.end(), 0x01);
        const std::string path = File(std::to_string(size) + ".twl");
        WriteBytes(path, bytes);
        ui.m_boxes.clear();

        const fw::Document* opened = Open(path);
        EXPECT_EQ(opened, cells != nullptr ? &Doc() : nullptr);
        EXPECT_EQ(SetCells(Doc()), cells != nullptr ? *cells : clear);
        EXPECT_EQ(Doc().GetPathName(), cells != nullptr ? path : "");
        EXPECT_EQ(ui.BoxTexts(), cells != nullptr ? std::vector<std::string>{}
                                                  : std::vector<std::string>{kBadFormat});
    }
}

TEST_F(FileCommandsTest, SaveOnANewMapAsksForANameProposingUntitled) {
    Edit(31);
    const std::string chosen = File("level.twl");
    ui.m_dialogAnswers = {chosen};
    Command(ID_FILE_SAVE);

    ASSERT_EQ(ui.m_dialogs.size(), 1U);
    const auto& dialog = ui.m_dialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "名前を付けて保存");
    EXPECT_EQ(dialog.initialName, "無題.twl");
    EXPECT_EQ(dialog.defaultExtension, "twl");
    ASSERT_EQ(dialog.filters.size(), 2U);
    EXPECT_EQ(dialog.filters[0].description, "Tarnwell Files (*.twl)");
    EXPECT_EQ(dialog.filters[0].pattern, "*.twl");
    EXPECT_EQ(dialog.filters[1].description, "すべてのファイル (*.*)");
    const unsigned flags = fw::UiServices::pathMustExist | fw::UiServices::overwritePrompt |
                           fw::UiServices::hideReadOnly;
    EXPECT_EQ(dialog.flags & flags, flags);
    EXPECT_EQ(dialog.flags & fw::UiServices::fileMustExist, 0U);

    EXPECT_EQ(ReadBytes(chosen), MapBytes({31}));
    EXPECT_EQ(Doc().GetPathName(), chosen);
    EXPECT_EQ(Doc().GetTitle(), "level.twl");
    EXPECT_EQ(Frame().m_caption, "Tarnwell - level.twl");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Recent(0), chosen);
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_EQ(ui.m_waitDepth, 0);

    // Saved again: straight to the file, no dialog.
    Edit(32);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ui.m_dialogs.size(), 1U);
    EXPECT_EQ(ReadBytes(chosen), MapBytes({31, 32}));
    EXPECT_FALSE(Doc().IsModified());
}

// Save on a file since deleted, or made read-only, asks for a name proposing the old path.
TEST_F(FileCommandsTest, SaveOnAFileThatCannotBeWrittenAsksForAName) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { fs::remove(path); }},
        {"read-only", [](const std::string& path) { ::chmod(path.c_str(), 0444); }},
    };
    for (const Case& c : cases) {
        const std::string path = File(std::string(c.name) + ".twl");
        WriteBytes(path, MapBytes({1}));
        ASSERT_NE(Open(path), nullptr);
        Edit(2);
        c.spoil(path);
        ui.m_dialogs.clear();
        Command(ID_FILE_SAVE);  // the dialog is cancelled
        ASSERT_EQ(ui.m_dialogs.size(), 1U) << c.name;
        EXPECT_EQ(ui.m_dialogs[0].initialName, path) << c.name;
        EXPECT_TRUE(Doc().IsModified()) << c.name;
        EXPECT_EQ(Doc().GetPathName(), path);
        ui.m_boxAnswers = {Answer::no};  // for the next Open
    }
}

TEST_F(FileCommandsTest, AFailedSaveAsKeepsTheDocumentAsItWas) {
    const std::string path = File("maze.twl");
    WriteBytes(path, MapBytes({1}));
    ASSERT_NE(Open(path), nullptr);
    Edit(2);
    const std::string nowhere = File("no such folder/maze.twl");
    ui.m_dialogAnswers = {nowhere};
    Command(ID_FILE_SAVE_AS);

    EXPECT_EQ(ui.BoxTexts(),
              std::vector<std::string>{nowhere + " には無効なパスが含まれています。"});
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_EQ(Doc().GetTitle(), "maze.twl");
    EXPECT_EQ(Recent(0), path);
    EXPECT_EQ(ReadBytes(path), MapBytes({1}));

    Command(ID_FILE_SAVE_AS);  // cancelled
    EXPECT_EQ(ui.m_boxes.size(), 1U);
    EXPECT_TRUE(Doc().IsModified());
}

// The prompt before an action on a modified map: Cancel abandons it, No goes on without
// saving, Yes saves first (on a new map through the Save As dialog, which may be cancelled).
TEST_F(FileCommandsTest, ThePromptAnswersDecideWhetherTheActionGoesOn) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> saveAsName;  // nullopt: the dialog is cancelled
        bool goesOn;
        bool saved;
    };
    const std::string target = File("saved.twl");
    const std::vector<Case> cases{
        {"cancel", Answer::cancel, std::nullopt, false, false},
        {"no", Answer::no, std::nullopt, true, false},
        {"yes, save as cancelled", Answer::yes, std::nullopt, false, false},
        {"yes, saved", Answer::yes, target, true, true},
    };
    for (const Case& c : cases) {
        app.GetDocTemplate()->OpenDocumentFile(std::nullopt, true);
        Edit(9);
        ui.m_boxes.clear();
        ui.m_boxAnswers = {c.answer};
        ui.m_dialogAnswers = {c.saveAsName};

        EXPECT_EQ(app.SaveAllModified(), c.goesOn) << c.name;
        ASSERT_EQ(ui.m_boxes.size(), 1U) << c.name;
        EXPECT_EQ(ui.m_boxes[0].text, kAskUntitled);
        EXPECT_EQ(ui.m_boxes[0].buttons, fw::UiServices::Buttons::yesNoCancel);
        EXPECT_EQ(ui.m_boxes[0].icon, fw::UiServices::Icon::question);
        EXPECT_EQ(ui.m_boxes[0].caption, "Tarnwell");
        EXPECT_EQ(Doc().IsModified(), !c.saved) << c.name;
        EXPECT_EQ(SetCells(Doc()), std::vector<int>{9}) << c.name;
        EXPECT_EQ(fs::exists(target), c.saved) << c.name;
        ui.m_boxAnswers = {Answer::no};
    }
}

// Yes at the prompt on a map that has its file saves it in place, without a dialog, and New
// goes on; a save that fails shows its message and abandons New, with the map, its edit,
// path and title kept.
TEST_F(FileCommandsTest, YesAtThePromptSavesAMapInPlaceOrAbandonsTheAction) {
    const std::string path = File("maze.twl");
    const std::string locked = path + " へのアクセス中に共有違反が発生しました。";
    for (const bool saveFails : {false, true}) {
        WriteBytes(path, MapBytes({31}));
        ASSERT_NE(Open(path), nullptr);
        Edit(32);
        ui.m_boxes.clear();
        ui.m_boxAnswers = {Answer::yes};
        std::optional<testsupport::HeldLock> other;
        if (saveFails) {
            other.emplace(path, LOCK_SH);
        }
        Command(ID_FILE_NEW);

        ASSERT_EQ(ui.m_boxes.size(), saveFails ? 2U : 1U) << saveFails;
        EXPECT_EQ(ui.m_boxes[0].text, "maze.twl への変更を保存しますか?");
        EXPECT_TRUE(ui.m_dialogs.empty()) << "saved in place";
        if (saveFails) {
            EXPECT_EQ(ui.m_boxes[1].text, locked);
            EXPECT_EQ(ReadBytes(path), MapBytes({31}));
            EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 32}));
            EXPECT_TRUE(Doc().IsModified());
            EXPECT_EQ(Doc().GetPathName(), path);
            EXPECT_EQ(Frame().m_caption, "Tarnwell - maze.twl");
        } else {
            EXPECT_EQ(ReadBytes(path), MapBytes({31, 32}));
            EXPECT_TRUE(SetCells(Doc()).empty()) << "New went on";
            EXPECT_EQ(Doc().GetPathName(), "");
            EXPECT_EQ(Frame().m_caption, "Tarnwell - 無題");
        }
    }
}

TEST_F(FileCommandsTest, OpenAsksForAnExistingFile) {
    const std::string path = File("maze.twl");
    WriteBytes(path, MapBytes({8}));
    ui.m_dialogAnswers = {path};
    Command(ID_FILE_OPEN);
    ASSERT_EQ(ui.m_dialogs.size(), 1U);
    EXPECT_FALSE(ui.m_dialogs[0].save);
    EXPECT_EQ(ui.m_dialogs[0].title, "開く");
    EXPECT_EQ(ui.m_dialogs[0].initialName, "");
    EXPECT_NE(ui.m_dialogs[0].flags & fw::UiServices::fileMustExist, 0U);
    EXPECT_EQ(ui.m_dialogs[0].filters[0].description, "Tarnwell Files (*.twl)");
    EXPECT_EQ(SetCells(Doc()), std::vector<int>{8});
}

// A map unmodified in the editor that another program changed shows the file's new cells
// when the window is active again, asking nothing and keeping its name, title and recent
// entry; it is read once per change.
TEST_F(FileCommandsTest, AnUnmodifiedMapShowsTheFileAsAnotherProgramLeftIt) {
    struct Case {
        const char* name;
        bool throughLink;
        void (*change)(const std::string& path, const Bytes& bytes);
    };
    const Case cases[] = {
        {"renamed over", false, RenameOver},
        {"rewritten in place", false, RewriteInPlace},
        {"a link's file renamed over", true, RenameOver},
    };
    const std::string path = File("maze.twl");
    for (const Case& c : cases) {
        OpenMap(path, {31}, false);
        std::string shown = path;
        if (c.throughLink) {
            // Opened through the link, as at start-up before the window exists.
            fs::remove(File("link.twl"));
            fs::create_symlink("maze.twl", File("link.twl"));
            shown = File("link.twl");
            ASSERT_NE(app.GetDocTemplate()->OpenDocumentFile(shown, true), nullptr);
        }
        const std::size_t updates = InitialUpdates();
        const int repaints = Frame().m_viewUpdates;
        Activate();  // nothing changed yet
        EXPECT_EQ(Frame().m_viewUpdates, repaints) << c.name;

        c.change(path, MapBytes({31, 500}));
        Activate();
        EXPECT_TRUE(ui.m_boxes.empty()) << c.name;
        EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 500})) << c.name;
        EXPECT_FALSE(Doc().IsModified()) << c.name;
        EXPECT_EQ(Doc().GetPathName(), shown) << c.name;
        EXPECT_EQ(Frame().m_caption,
                  std::string("Tarnwell - ") + fs::path(shown).filename().string());
        EXPECT_EQ(Recent(0), shown) << c.name;
        EXPECT_EQ(Frame().m_viewUpdates, repaints + 1) << c.name << ": repainted";
        EXPECT_EQ(InitialUpdates(), updates) << c.name << ": not fitted again";

        // What is on screen now is the file: a save asks nothing.
        Edit(40);
        Command(ID_FILE_SAVE);
        EXPECT_TRUE(ui.m_boxes.empty()) << c.name;
        EXPECT_EQ(ReadBytes(path), MapBytes({31, 40, 500})) << c.name;
    }
}

// A file that no longer loads is reported once, and the map on screen stays as it was.
TEST_F(FileCommandsTest, AnUnmodifiedMapKeepsItsCellsWhenTheChangedFileDoesNotLoad) {
    const std::string path = File("maze.twl");
    const std::pair<std::string, std::function<void()>> cases[] = {
        {kBadFormat, [&] { RenameOver(path, MapBytes({1}, 899)); }},
        {path + " が見つかりませんでした。", [&] { fs::remove(path); }},
    };
    for (const auto& [message, change] : cases) {
        OpenMap(path, {31}, false);
        change();
        Activate();
        Activate();
        EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{message});
        EXPECT_EQ(SetCells(Doc()), std::vector<int>{31}) << message;
        EXPECT_FALSE(Doc().IsModified()) << message;
        EXPECT_EQ(Doc().GetPathName(), path);
        EXPECT_EQ(Frame().m_caption, "Tarnwell - maze.twl");
    }
}

// A modified map asks once per change whether to discard its edits and read the file again.
TEST_F(FileCommandsTest, AModifiedMapAsksOnceBeforeReadingTheChangedFileAgain) {
    const std::string path = File("maze.twl");
    OpenMap(path, {31}, true);
    RenameOver(path, MapBytes({500}));
    // While the question is open the window is activated again, and the file changes once
    // more: nothing is asked inside the question.
    ui.m_onMessageBox = [&](const fw::UiServices::MessageBoxRequest&) {
        ui.m_onMessageBox = nullptr;
        RewriteInPlace(path, MapBytes({600}));
        Activate();
    };
    ui.m_boxAnswers = {Answer::no};
    Activate();
    ASSERT_EQ(ui.BoxTexts(), std::vector<std::string>{kAskReload});
    EXPECT_EQ(ui.m_boxes[0].buttons, fw::UiServices::Buttons::yesNo);
    EXPECT_EQ(ui.m_boxes[0].icon, fw::UiServices::Icon::question);
    EXPECT_EQ(ui.m_boxes[0].caption, "Tarnwell");
    EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 32})) << "No keeps the edit";
    EXPECT_TRUE(Doc().IsModified());

    ui.m_boxAnswers = {Answer::no};
    Activate();  // the change made while asking
    Activate();  // nothing new
    EXPECT_EQ(ui.m_boxes.size(), 2U);
    EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 32}));

    // Yes reads the file; one that does not load is reported and the edit stays.
    RenameOver(path, MapBytes({1}, 899));
    ui.m_boxAnswers = {Answer::yes};
    Activate();
    EXPECT_EQ(ui.BoxTexts(),
              (std::vector<std::string>{kAskReload, kAskReload, kAskReload, kBadFormat}));
    EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 32}));
    EXPECT_TRUE(Doc().IsModified());
    RenameOver(path, MapBytes({700}));
    ui.m_boxAnswers = {Answer::yes};
    Activate();
    EXPECT_EQ(ui.m_boxes.size(), 5U);
    EXPECT_EQ(SetCells(Doc()), std::vector<int>{700});
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), path);

    // A modified map whose file is gone asks nothing: a save writes it again.
    Edit(33);
    fs::remove(path);
    const std::size_t boxes = ui.m_boxes.size();
    Activate();
    EXPECT_EQ(ui.m_boxes.size(), boxes);
    EXPECT_TRUE(Doc().IsModified());
}

// Every road that saves a modified map over its file asks first when another program has
// changed that file: No leaves the other program's bytes and the map modified, and the
// action that asked is abandoned; Yes writes the map. A deleted file is written again.
TEST_F(FileCommandsTest, NoSaveReplacesAFileChangedByAnotherProgramWithoutAsking) {
    const std::string path = File("maze.twl");
    struct Road {
        const char* name;
        std::function<bool()> save;  // true when the action went on
        std::vector<Answer> before;  // answers to what asks before our question
    };
    const Road roads[] = {
        {"Save",
         [&] {
             Command(ID_FILE_SAVE);
             return !Doc().IsModified();
         },
         {}},
        {"Save As, same path",
         [&] {
             ui.m_dialogAnswers = {path};
             Command(ID_FILE_SAVE_AS);
             return !Doc().IsModified();
         },
         {}},
        {"Yes at the prompt before New",
         [&] {
             Command(ID_FILE_NEW);
             return Doc().GetPathName().empty();
         },
         {Answer::yes}},
        {"log-off", [&] { return app.SaveAllModified(); }, {Answer::yes}},
    };
    const Bytes theirs = MapBytes({500});
    for (const Road& road : roads) {
        for (const bool agree : {false, true}) {
            const std::string label = std::string(road.name) + (agree ? ", Yes" : ", No");
            OpenMap(path, {31}, true);
            RenameOver(path, theirs);
            ui.m_boxAnswers = {road.before.begin(), road.before.end()};
            ui.m_boxAnswers.push_back(agree ? Answer::yes : Answer::no);

            EXPECT_EQ(road.save(), agree) << label;
            ASSERT_EQ(ui.m_boxes.size(), road.before.size() + 1) << label;
            EXPECT_EQ(ui.m_boxes.back().text, kAskReplace) << label;
            EXPECT_EQ(ui.m_boxes.back().buttons, fw::UiServices::Buttons::yesNo) << label;
            EXPECT_EQ(ui.m_boxes.back().icon, fw::UiServices::Icon::question) << label;
            EXPECT_EQ(ReadBytes(path), agree ? MapBytes({31, 32}) : theirs) << label;
            if (agree) {
                continue;
            }
            EXPECT_TRUE(Doc().IsModified()) << label;
            EXPECT_EQ(SetCells(Doc()), (std::vector<int>{31, 32})) << label;
            EXPECT_EQ(Doc().GetPathName(), path) << label;
            // Asked about once, the change asks nothing more when the window is active again.
            const std::size_t boxes = ui.m_boxes.size();
            Activate();
            EXPECT_EQ(ui.m_boxes.size(), boxes) << label;
        }
    }

    // After the last Yes the file is the map's own again: the next save asks nothing.
    // Deleted, it is written again without asking (by Save As, as the file is gone).
    ui.m_boxes.clear();
    Edit(33);
    Command(ID_FILE_SAVE);
    fs::remove(path);
    Edit(34);
    ui.m_dialogAnswers = {path};
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_EQ(ReadBytes(path), MapBytes({31, 32, 33, 34}));
}

}  // namespace
