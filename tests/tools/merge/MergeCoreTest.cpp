#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "tools/merge/CellMerge.h"
#include "tools/merge/GitSetup.h"

namespace {

struct CellCase {
    bool base;
    bool ours;
    bool theirs;
    bool merged;
};

// Every combination: the side that changed the cell from the base wins; where both changed
// it, they agree; where neither did, it stays.
constexpr std::array<CellCase, 8> kCellCases{{
    {false, false, false, false},
    {false, false, true, true},
    {false, true, false, true},
    {false, true, true, true},
    {true, false, false, false},
    {true, false, true, false},
    {true, true, false, false},
    {true, true, true, true},
}};

TEST(CellMerge, EachCellTakesTheSideThatChangedItOrTheCommonValue) {
    for (const CellCase& c : kCellCases) {
        EXPECT_EQ(MergeCell(c.base, c.ours, c.theirs), c.merged) << c.base << c.ours << c.theirs;
    }
}

TEST(CellMerge, MergesEveryCellOfAMapOnItsOwn) {
    // One case at each of eight cells spread over the map (corners and the border ring
    // included), the rest of the map set on every side.
    const std::array<std::size_t, 8> cells{0, 29, 31, 65, 449, 870, 898, 899};
    CellMap base;
    CellMap ours;
    CellMap theirs;
    CellMap expected;
    base.fill(true);
    ours.fill(true);
    theirs.fill(true);
    expected.fill(true);
    for (std::size_t n = 0; n < cells.size(); ++n) {
        base[cells[n]] = kCellCases[n].base;
        ours[cells[n]] = kCellCases[n].ours;
        theirs[cells[n]] = kCellCases[n].theirs;
        expected[cells[n]] = kCellCases[n].merged;
    }
    EXPECT_EQ(MergeCells(base, ours, theirs), expected);
}

// What the shell makes of the quoted word: the word itself, whatever its bytes.
TEST(GitSetup, AQuotedWordReachesTheShellAsOneWordUnchanged) {
    const std::vector<std::string> words{
        "/usr/bin/tarnwell-merge",
        "",
        "it's",
        "''",
        "a b\tc\nd",
        "$(touch pwned) `touch pwned` ; | & > < \\ \" *",
        "%A %% %O",
        "\xff\xfe マップ",
    };
    for (const std::string& word : words) {
        const ChildProcess run =
            ChildProcess::Run({"/bin/sh", "-c", "printf %s " + ShellQuoted(word)}, {});
        EXPECT_EQ(run.status, 0) << word;
        EXPECT_EQ(run.output, word);
    }
}

TEST(GitSetup, TheSettingsNameBothProgramsForGitsShell) {
    const std::vector<GitSetting> settings =
        GitSettings("/opt/100%A it's/tarnwell-merge", "/opt/100%A it's/tarnwell-export");
    ASSERT_EQ(settings.size(), 4U);
    EXPECT_EQ(settings[0].key, "diff.tarnwell.textconv");
    EXPECT_EQ(settings[0].value, "'/opt/100%A it'\\''s/tarnwell-export' --textconv --");
    EXPECT_EQ(settings[1].key, "diff.tarnwell.cachetextconv");
    EXPECT_EQ(settings[1].value, "true");
    // The driver's line before its name: a name without a line stops every merge.
    EXPECT_EQ(settings[2].key, "merge.tarnwell.driver");
    EXPECT_EQ(settings[2].value, "'/opt/100%%A it'\\''s/tarnwell-merge' --name=%P -- %O %A %B");
    EXPECT_EQ(settings[3].key, "merge.tarnwell.name");
    EXPECT_FALSE(settings[3].value.empty());
}

}  // namespace
