#include "framework/file/ReplacingGroup.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "framework/FileException.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"

namespace {

using fw::ReplacingFile;
using fw::ReplacingGroup;
using Figures = ReplacingGroup::SyncFigures;
using Rule = testsupport::SyscallFilter::Rule;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

// What one file of ours costs a sync of the whole file system: its page and about what its
// own sync costs, as data written in the same time.
constexpr std::uint64_t kPerFile = 4096 + 32 * 1024;

TEST(ReplacingGroup, OneSyncOfTheFileSystemOnlyWhereItReachesTheDiskAndLittleElseWaits) {
    struct Case {
        Figures figures;
        std::size_t files;
        bool whole;
    };
    const std::vector<Case> cases = {
        {{true, 0}, 1, true},
        {{true, 10 * kPerFile}, 10, true},
        {{true, 10 * kPerFile + 1}, 10, false},
        {{true, std::uint64_t{1} << 40}, 8192, false},
        {{false, 0}, 10, false},
        {{true, std::nullopt}, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplacingGroup::SyncsWholeFileSystem(c.figures, c.files), c.whole)
            << c.figures.syncReachesTheDisk << " "
            << c.figures.waitingBytes.value_or(~std::uint64_t{0}) << " " << c.files;
    }
}

Figures WholeSync(int /*fd*/) {
    return {true, 0};
}

Figures FileByFile(int /*fd*/) {
    return {false, 0};
}

// Three outputs replaced together, under `faults` and with `figures` in place of the
// machine's: the number of them whose sync or commit failed with EIO, or -1 for anything
// else; each failed output keeps its old content.
int FailedInGroup(const std::vector<Rule>& faults, ReplacingGroup::FiguresOf figures) {
    const TempDir dir;
    const int status = testsupport::RunInChild(
        [&] {
            if (!testsupport::SyscallFilter(faults).Install()) {
                return 100;
            }
            std::vector<std::unique_ptr<ReplacingFile>> owned;
            std::vector<ReplacingFile*> files;
            for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
                WriteText(dir.File(name), "earlier");
                owned.push_back(std::make_unique<ReplacingFile>(dir.File(name)));
                owned.back()->Write("new", 3);
                files.push_back(owned.back().get());
            }
            int failed = 0;
            const auto synced = ReplacingGroup::SyncContentsWith(files, figures);
            const auto committed = ReplacingGroup::CommitAll(files);
            for (std::size_t n = 0; n < files.size(); ++n) {
                const auto& failure = synced[n] ? synced[n] : committed[n];
                const std::string text = ReadText(dir.File(std::string(1, 'a' + n) + ".xml"));
                if (failure && (failure->GetOsError() != EIO || text != "earlier")) {
                    return 101;
                }
                failed += failure ? 1 : 0;
            }
            return failed;
        },
        false);
    return status == 100 || status == 101 ? -1 : status;
}

// Both ways of syncing, taken on purpose whatever the machine holds: where the file system
// is synced whole, the files' own syncs are not called (failing them changes nothing), and a
// whole sync that fails falls back to them; file by file, each file's sync answers for it.
TEST(ReplacingGroup, SyncsTheWholeFileSystemOrEachFileAsTheFiguresSay) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const std::vector<Rule> ownSyncsFail = {{SYS_fsync, EIO}, {SYS_fdatasync, EIO}};
    const std::vector<Rule> wholeSyncFails = {{SYS_syncfs, EIO}};
    EXPECT_EQ(FailedInGroup(ownSyncsFail, WholeSync), 0);
    EXPECT_EQ(FailedInGroup(ownSyncsFail, FileByFile), 3);
    EXPECT_EQ(FailedInGroup(wholeSyncFails, WholeSync), 0);
    EXPECT_EQ(FailedInGroup(wholeSyncFails, FileByFile), 0);
}

// On a file system that may hold a write error back for close (network, FUSE), the close of
// each file is checked before it takes the name; on one that holds none it is not called.
TEST(ReplacingGroup, TheCloseIsCheckedWhereTheFileSystemMayReportAtClose) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const std::vector<Rule> closeFails = {{SYS_close, EIO}};
    EXPECT_EQ(FailedInGroup(closeFails, FileByFile), 3);
    EXPECT_EQ(FailedInGroup(closeFails, WholeSync), 0);
}

}  // namespace
