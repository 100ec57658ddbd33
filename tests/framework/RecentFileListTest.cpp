#include "framework/RecentFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeProfile.h"

namespace {

using testsupport::FakeProfile;

std::vector<std::string> Entries(const fw::RecentFileList& list) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < list.GetSize(); ++i) {
        entries.push_back(list[i]);
    }
    return entries;
}

fw::RecentFileList MakeList() {
    return {"Recent File List", "File%d", 4, 30};
}

TEST(RecentFileList, AddPutsNewestFirstWithoutDuplicatesAndDropsTheOldest) {
    auto list = MakeList();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));
    for (const char* path : {"/m/a.twl", "/m/b.twl", "/m/c.twl", "/m/d.twl", "/m/e.twl"}) {
        list.Add(path);
    }
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/m/e.twl", "/m/d.twl", "/m/c.twl", "/m/b.twl"}));
    list.Add("/m/c.twl");
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/m/c.twl", "/m/e.twl", "/m/d.twl", "/m/b.twl"}));
    list.Add("/m/./x/../b.twl");  // the same file, written differently
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/m/b.twl", "/m/c.twl", "/m/e.twl", "/m/d.twl"}));
}

TEST(RecentFileList, RemoveClosesTheGap) {
    auto list = MakeList();
    list.Add("/m/a.twl");
    list.Add("/m/b.twl");
    list.Add("/m/c.twl");
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/m/c.twl", "/m/a.twl", "", ""}));
    list.Remove(7);  // no such entry: nothing changes
    list.Remove(0);
    list.Remove(0);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));
}

TEST(RecentFileList, SurvivesWritingAndReadingThroughTheProfile) {
    FakeProfile profile;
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
    list.Add("/m/kept-only-in-memory.twl");
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "", "", ""}));

    profile.m_sections["Recent File List"] = {
        {"File2", "/m/two.twl"}, {"File4", "/m/four.twl"}, {"File5", "/m/beyond.twl"}};
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/m/two.twl", "/m/four.twl", "", ""}));
}

}  // namespace
