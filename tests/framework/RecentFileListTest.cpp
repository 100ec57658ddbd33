/*
 * Checks the list of recently used files: its order, its storage in a profile, and the texts it
 * shows in a menu. Most tests fill a four-entry list through Add and compare all its slots, empty
 * ones included, by means of Entries. FakeProfile records what is written and supplies what is
 * read, and RecordingCmdUI records the menu items that UpdateMenu puts in place. Character
 * counting and path abbreviation are also tested directly, since the display texts depend on them.
 */
#include "framework/RecentFileList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/StandardIds.h"
#include "support/FakeProfile.h"
#include "support/RecordingCmdUI.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FakeProfile;
using testsupport::RecordingCmdUI;
using testsupport::ShownMenuItem;
using testsupport::TempDir;

constexpr const char* kPlaceholder = "最近使ったファイル";

// Serves as the display-name function that GetDisplayText and UpdateMenu take, so the expected
// texts end in the plain file name.
std::string NameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// GetSize counts slots, not filled entries: a new list of four gives four empty strings, so the
// comparisons also pin where the empty slots are.
std::vector<std::string> Entries(const fw::RecentFileList& list) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < list.GetSize(); ++i) {
        entries.push_back(list[i]);
    }
    return entries;
}

// Four slots, stored as File1 to File4, and display texts of at most 30 characters.
fw::RecentFileList MakeList() {
    return {"Recent File List", "File%d", 4, 30};
}

TEST(RecentFileList, AddPutsNewestFirstWithoutDuplicatesAndDropsTheOldest) {
    auto list = MakeList();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));
    // Five paths for four slots: the first one added, a.twl, falls out.
    for (const char* path : {"/m/a.twl", "/m/b.twl", "/m/c.twl", "/m/d.twl", "/m/e.twl"}) {
        list.Add(path);
    }
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/m/e.twl", "/m/d.twl", "/m/c.twl", "/m/b.twl"}));
    // Already at index 2, so it moves to the front and nothing is dropped.
    list.Add("/m/c.twl");
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/m/c.twl", "/m/e.twl", "/m/d.twl", "/m/b.twl"}));
    list.Add("/m//./b.twl");  // the same file, written differently
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/m/b.twl", "/m/c.twl", "/m/e.twl", "/m/d.twl"}));
}

TEST(RecentFileList, RemoveClosesTheGap) {
    auto list = MakeList();
    list.Add("/m/a.twl");
    list.Add("/m/b.twl");
    list.Add("/m/c.twl");
    // The list is c, b, a here; taking out index 1 moves a.twl up from index 2.
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/m/c.twl", "/m/a.twl", "", ""}));
    list.Remove(7);  // no such entry: nothing changes
    list.Remove(0);
    list.Remove(0);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));
}

TEST(RecentFileList, SurvivesWritingAndReadingThroughTheProfile) {
    FakeProfile profile;
    // Only two entries are written below, so File4 would outlive the write and turn up as a third
    // entry in the reread list if the section were not deleted first.
    profile.m_sections["Recent File List"]["File4"] = "/stale/old.twl";
    auto list = MakeList();
    list.Add("/maps/迷路 1.twl");
    list.Add("/maps/b.twl");
    list.WriteList(profile);
    EXPECT_EQ(profile.m_log, (std::vector<std::string>{
                                 "delete Recent File List",
                                 "write Recent File List/File1=/maps/b.twl",
                                 "write Recent File List/File2=/maps/迷路 1.twl",
                             }))
        << "the section goes first, and empty entries are not written";

    auto reread = MakeList();
    reread.ReadList(profile);
    EXPECT_EQ(Entries(reread), Entries(list));
}

TEST(RecentFileList, ReadingGivesEmptyEntriesForMissingValuesAndClosesGaps) {
    FakeProfile profile;
    auto list = MakeList();
    // Reading replaces what the list holds, even when the profile has nothing to offer.
    list.Add("/m/kept-only-in-memory.twl");
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));

    // File1 and File3 are missing, so File2 and File4 move up to the first two slots. File5 lies
    // past the fourth slot and is ignored.
    profile.m_sections["Recent File List"] = {
        {"File2", "/m/two.twl"}, {"File4", "/m/four.twl"}, {"File5", "/m/beyond.twl"}};
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/m/two.twl", "/m/four.twl", "", ""}));
}

TEST(RecentFileList, TheSameFileIsOneEntryButLetterCaseMakesTwo) {
    TempDir dir;
    const std::string lower = dir.File("maze.twl");
    const std::string upper = dir.File("Maze.twl");
    testsupport::WriteText(lower, "a");
    testsupport::WriteText(upper, "b");
    fs::create_symlink(lower, dir.File("link.twl"));
    // A hard link has no target path to follow, so only the identity of the file itself can show
    // that both names mean one file.
    fs::create_hard_link(upper, dir.File("hard.twl"));

    auto list = MakeList();
    list.Add(lower);
    list.Add(upper);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{upper, lower, "", ""}));
    // The entry for maze.twl gives way to the link's own path: the newest spelling is kept, not
    // the resolved one.
    list.Add(dir.File("link.twl"));  // leads to maze.twl
    EXPECT_EQ(Entries(list), (std::vector<std::string>{dir.File("link.twl"), upper, "", ""}));
    list.Add(dir.File("hard.twl"));  // another name of Maze.twl
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{dir.File("hard.twl"), dir.File("link.twl"), "", ""}));
}

TEST(RecentFileList, FindMatchesTheExactPathOnly) {
    auto list = MakeList();
    list.Add("/m/a.twl");
    list.Add("/m/b.twl");
    EXPECT_EQ(list.Find("/m/a.twl"), 1U);
    EXPECT_EQ(list.Find("/m/b.twl"), 0U);
    // Add treats such a spelling as the same file, but Find compares the text as it stands.
    EXPECT_EQ(list.Find("/m/./a.twl"), std::nullopt);
    EXPECT_EQ(list.Find("/M/a.twl"), std::nullopt);
    EXPECT_EQ(list.Find(""), std::nullopt) << "an empty slot is no entry";
}

TEST(RecentFileList, CharactersAreCodePointsAndStrayBytesCountOneEach) {
    // A well-formed UTF-8 sequence counts as one character, and each byte outside one counts by
    // itself. The sequence cut short gives a, two stray bytes and b, hence 4. Its literal is split
    // because b is a hex digit and would otherwise join the escape before it.
    const std::vector<std::pair<std::string, std::size_t>> cases{
        {"", 0},
        {"maze.twl", 8},
        {"迷路.twl", 6},
        {"\xc3\xa9", 1},          // two-byte sequence
        {"\xf0\x9f\x97\xba", 1},  // four-byte sequence
        {"\xff", 1},              // never a lead byte
        {"\x80\x80", 2},          // continuations without a lead
        {"a\xe8\xbf"
         "b",
         4},                      // a sequence cut short
        {"\xe8\xbf", 2},          // cut short at the end
        {"\xc0\xaf", 2},          // overlong "/"
        {"\xed\xa0\x80", 3},      // a surrogate
        {"\xf4\x90\x80\x80", 4},  // beyond U+10FFFF
        {"\xe8\xbf\xb7\xe8", 2},  // a whole character, then a lone lead
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(fw::CountCharacters(text), count) << testing::PrintToString(text);
    }
}

// The whole path is shown if it fits, with the display name as its last part. Otherwise the first
// folder and "/.../" are followed by as many of the last components as fit, and if not even the
// name fits after them, the name stands alone, however long. For example,
// /home/user/maps/abcdefghijk.twl has 31 characters; dropping user for the dots gives
// /home/.../maps/abcdefghijk.twl, exactly 30.
TEST(RecentFileList, AbbreviatedPaths) {
    struct Case {
        const char* label;
        std::string path;
        std::string displayName;
        std::string shown;
        // Only the last case sets its own limit: its path has 21 characters and is cut to exactly
        // 20.
        std::size_t maxLength = 30;
    };
    const std::string name31(31, 'n');
    const std::vector<Case> cases{
        {"short", "/m/a.twl", "a.twl", "/m/a.twl"},
        {"display name in place of the file name", "/m/a.twl", "A", "/m/A"},
        {"exactly 30", "/home/user/maps/abcdefghij.twl", "abcdefghij.twl",
         "/home/user/maps/abcdefghij.twl"},
        {"31: the first folder, then as much of the end as fits", "/home/user/maps/abcdefghijk.twl",
         "abcdefghijk.twl", "/home/.../maps/abcdefghijk.twl"},
        {"deep", "/home/user/a/b/c/d/e/f/g/h/i/j/maze.twl", "maze.twl",
         "/home/.../e/f/g/h/i/j/maze.twl"},
        {"only the last components, even when an earlier one would fit",
         "/home/a/a-folder-name-that-is-long/x.twl", "x.twl", "/home/.../x.twl"},
        {"a file name longer than 30", "/m/" + name31, name31, name31},
        {"the first folder and the name do not fit", "/home/maps/abcdefghijklmnopqrstuvwxy.twl",
         "abcdefghijklmnopqrstuvwxy.twl", "abcdefghijklmnopqrstuvwxy.twl"},
        {"Japanese, counted in characters", "/home/利用者/迷路集/第一部/とても長い名前の迷路図.twl",
         "とても長い名前の迷路図.twl", "/home/.../第一部/とても長い名前の迷路図.twl"},
        {"Japanese, 30 characters whole", "/home/利用者/迷路集/第一部/長い名前の迷路図.twl",
         "長い名前の迷路図.twl", "/home/利用者/迷路集/第一部/長い名前の迷路図.twl"},
        {"a file in / that fits", "/迷路.twl", "迷路.twl", "/迷路.twl"},
        {"a file in / that does not fit", "/" + std::string(30, 'r'), std::string(30, 'r'),
         std::string(30, 'r')},
        {"stray bytes count one each: 30", "/m/" + std::string(27, '\x80'), std::string(27, '\x80'),
         "/m/" + std::string(27, '\x80')},
        {"stray bytes count one each: 31", "/m/" + std::string(28, '\x80'), std::string(28, '\x80'),
         std::string(28, '\x80')},
        {"another longest length", "/home/user/maps/a.twl", "a.twl", "/home/.../maps/a.twl", 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::AbbreviatePath(c.path, c.displayName, c.maxLength), c.shown) << c.label;
    }
}

TEST(RecentFileList, AnEntryInTheCurrentFolderShowsByItsNameAlone) {
    TempDir dir;
    fs::create_directories(dir.Path() / "a-sub-folder-with-a-long-name");
    // The link leads back to its own folder, giving that folder a second path. A comparison of
    // path texts alone would not find the entry's folder under it.
    fs::create_symlink(dir.Path(), dir.File("back"));
    auto list = MakeList();
    const std::string here = dir.File("long-named-map.twl");
    const std::string below = dir.File("a-sub-folder-with-a-long-name/x.twl");
    // Added in this order, the file in the folder itself gets index 0 and the one below it index
    // 1.
    list.Add(below);
    list.Add(here);
    const auto abbreviated = [](const std::string& path) {
        return fw::AbbreviatePath(path, NameOf(path), 30);
    };
    // If abbreviation already left the bare name, the cases below could not tell the two ways of
    // showing it apart.
    ASSERT_NE(abbreviated(here), NameOf(here)) << "the case needs a path that is abbreviated";

    const std::string folder = dir.Path().string();
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {folder, {NameOf(here), abbreviated(below)}},
        {dir.File("back"), {NameOf(here), abbreviated(below)}},  // the folder by a link
        {folder + "/a-sub-folder-with-a-long-name", {abbreviated(here), NameOf(below)}},
        {"", {abbreviated(here), abbreviated(below)}},
    };
    // An entry counts as being in the current folder only when that is its direct parent: x.twl
    // keeps its path while the folder above is current, and so does the map while the sub-folder
    // is. An empty current folder matches neither.
    for (const auto& [current, shown] : cases) {
        EXPECT_EQ(list.GetDisplayText(0, current, NameOf), shown[0]) << current;
        EXPECT_EQ(list.GetDisplayText(1, current, NameOf), shown[1]) << current;
    }
}

TEST(RecentFileList, MenuShowsNumberedEntriesOrTheDisabledPlaceholder) {
    auto list = MakeList();
    RecordingCmdUI ui(ID_FILE_MRU_FILE1, kPlaceholder);
    // The same list and menu item serve all three updates, since the last one needs the
    // placeholder kept from the first. Clearing the record lets each update be compared by itself.
    const auto update = [&] {
        ui.m_replacements.clear();
        list.UpdateMenu(ui, "", NameOf);
    };
    // The replaced range spans all four ids although it gets a single item, so no item of an
    // earlier, longer list can remain.
    const RecordingCmdUI::Replacement placeholder{
        ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3, {{ID_FILE_MRU_FILE1, kPlaceholder, "", false}}};

    update();
    EXPECT_EQ(ui.m_replacements, std::vector{placeholder});
    EXPECT_FALSE(ui.IsEnabled());

    for (const char* path : {"/m/a.twl", "/m/b.twl", "/m/R&D.twl", "/m/d.twl", "/m/e.twl"}) {
        list.Add(path);
    }
    update();
    // Five paths were added, so a.twl is gone. The digit after & is the slot's index plus one. An
    // & within a path is doubled in the label, as it would otherwise mark a shortcut letter, while
    // the second text keeps the path as it is.
    const RecordingCmdUI::Replacement filled{
        ID_FILE_MRU_FILE1,
        ID_FILE_MRU_FILE1 + 3,
        {{ID_FILE_MRU_FILE1, "&1 /m/e.twl", "/m/e.twl", true},
         {ID_FILE_MRU_FILE1 + 1, "&2 /m/d.twl", "/m/d.twl", true},
         {ID_FILE_MRU_FILE1 + 2, "&3 /m/R&&D.twl", "/m/R&D.twl", true},
         {ID_FILE_MRU_FILE1 + 3, "&4 /m/b.twl", "/m/b.twl", true}}};
    EXPECT_EQ(ui.m_replacements, std::vector{filled});
    EXPECT_TRUE(ui.IsEnabled());

    // Emptied again: the placeholder kept from the first update comes back, and every
    // entry's item goes, not only the first.
    for (int i = 0; i < 4; ++i) {
        list.Remove(0);
    }
    update();
    EXPECT_EQ(ui.m_replacements, std::vector{placeholder});
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_EQ(ui.m_text, kPlaceholder);
}

TEST(RecentFileList, AListWithoutEntriesOnlyDisablesItsItem) {
    fw::RecentFileList list("Recent File List", "File%d", 0, 30);
    // With no slots there is nowhere to store the path, and adding one has to be harmless.
    list.Add("/m/a.twl");
    RecordingCmdUI ui(ID_FILE_MRU_FILE1, kPlaceholder);
    list.UpdateMenu(ui, "", NameOf);
    EXPECT_TRUE(ui.m_replacements.empty());
    // The update must set the state itself; a disabled item alone would not show that it did.
    EXPECT_TRUE(ui.WasEnableSet());
    EXPECT_FALSE(ui.IsEnabled());
}

}  // namespace
