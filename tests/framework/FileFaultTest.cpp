// Failures of reading and writing map files with real files, seen as the user sees them:
// the one message box of each failure, and what stays on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "support/FakeUiServices.h"
#include "support/HangGuard.h"
#include "support/OrphanAdoption.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using fw::UiServices;
using testsupport::FakeUiServices;
using testsupport::HangGuard;
using testsupport::HeldLock;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr std::size_t kMapBytes = 900;
using Bytes = std::vector<unsigned char>;

Bytes Map(unsigned char fill) {
    return Bytes(kMapBytes, fill);
}

// A map of 900 cells, stored as one byte each.
class MapDocument : public fw::Document {
  public:
    void Serialize(fw::Archive& archive) override {
        for (std::uint8_t& cell : m_cells) {
            if (archive.IsStoring()) {
                archive.WriteByte(cell);
            } else {
                cell = archive.ReadByte();
            }
        }
    }

    void Fill(std::uint8_t value) { m_cells.fill(value); }
    bool AllCellsAre(std::uint8_t value) const {
        for (const std::uint8_t cell : m_cells) {
            if (cell != value) {
                return false;
            }
        }
        return true;
    }

  private:
    std::array<std::uint8_t, kMapBytes> m_cells{};
};

// One box as a line, so that a whole sequence of boxes compares (and prints) at once.
std::string Describe(const UiServices::MessageBoxRequest& box) {
    const bool errorBox =
        box.buttons == UiServices::Buttons::ok && box.icon == UiServices::Icon::exclamation;
    return box.text + (errorBox ? " [OK, exclamation]" : " [other buttons or icon]") + " " +
           box.caption;
}

// The description of the failure box that shows `text`.
std::string ErrorBox(const std::string& text) {
    return text + " [OK, exclamation] Tarnwell";
}

// Runs `action` under a file-size limit of half a map, the stand-in for a full disk: writes
// beyond it fail with EFBIG instead of a signal. Meant for a child process, with which the
// limit ends.
bool WithFullDisk(const std::function<bool()>& action) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kMapBytes / 2;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && action();
}

class FileFaultTest : public testing::Test {
  protected:
    void SetUp() override {
        app.AddTemplate([] { return std::make_unique<MapDocument>(); });
        doc =
            dynamic_cast<MapDocument*>(app.GetDocTemplate()->OpenDocumentFile(std::nullopt, true));
        ASSERT_NE(doc, nullptr);
        ui.m_boxes.clear();
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> lines;
        for (const auto& box : ui.m_boxes) {
            lines.push_back(Describe(box));
        }
        return lines;
    }

    // Runs `action` in a child process (as "nobody" with `unprivileged`) and returns what it
    // reports: "saved" or "failed", then one line per box it showed.
    std::vector<std::string> InChild(const std::function<bool()>& action, bool unprivileged) {
        std::array<int, 2> pipe{};
        if (::pipe(pipe.data()) != 0) {
            return {"no pipe"};
        }
        const int status = testsupport::RunInChild(
            [&] {
                ::close(pipe[0]);
                std::string report = action() ? "saved\n" : "failed\n";
                for (const std::string& line : Boxes()) {
                    report += line + "\n";
                }
                if (!childNote.empty()) {
                    report += childNote + "\n";
                }
                const bool written = ::write(pipe[1], report.data(), report.size()) ==
                                     static_cast<ssize_t>(report.size());
                return written ? 0 : 1;
            },
            unprivileged);
        ::close(pipe[1]);
        std::string report;
        std::array<char, 512> buffer{};
        for (ssize_t n = 0; (n = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
            report.append(buffer.data(), static_cast<std::size_t>(n));
        }
        ::close(pipe[0]);
        std::vector<std::string> lines;
        for (std::size_t start = 0, end = 0; (end = report.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(report.substr(start, end - start));
        }
        if (status != 0) {
            lines.push_back("child status " + std::to_string(status));
        }
        return lines;
    }

    FakeUiServices ui;
    testsupport::TestApp app{ui};
    TempDir dir;
    MapDocument* doc = nullptr;
    std::string childNote;  // a last line that the child's action adds to its report
};

TEST_F(FileFaultTest, ALockThatAnotherHolderKeepsIsASharingViolation) {
    const std::string target = dir.File("maze.twl");
    WriteBytes(target, Map(7));
    const std::string message = target + " へのアクセス中に共有違反が発生しました。";
    for (const int operation : {LOCK_SH, LOCK_EX}) {
        ui.m_boxes.clear();
        doc->Fill(1);
        doc->SetModifiedFlag(true);
        const HeldLock other(target, operation);
        EXPECT_FALSE(doc->OnSaveDocument(target)) << operation;
        EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox(message)}) << operation;
        EXPECT_EQ(ReadBytes(target), Map(7)) << operation;
        EXPECT_TRUE(doc->IsModified()) << operation;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"}) << "no temporary file";
    }

    // Reading meets a writer's lock the same way, and leaves the document as it was.
    ui.m_boxes.clear();
    doc->SetModifiedFlag(false);
    const HeldLock writer(target, LOCK_EX);
    EXPECT_FALSE(doc->OnOpenDocument(target));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox(message)});
    EXPECT_TRUE(doc->AllCellsAre(1));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FileFaultTest, ASaveThatRunsOutOfSpaceKeepsTheEarlierFile) {
    for (const bool earlierFile : {true, false}) {
        const std::string target = dir.File(earlierFile ? "earlier.twl" : "new.twl");
        if (earlierFile) {
            WriteBytes(target, Map(7));
        }
        doc->Fill(1);
        const auto report = InChild(
            [&] { return WithFullDisk([&] { return doc->OnSaveDocument(target); }); }, false);
        EXPECT_EQ(
            report,
            (std::vector<std::string>{
                "failed", ErrorBox(target + " へのアクセス中にディスクがいっぱいになりました。")}))
            << target;
        if (earlierFile) {
            EXPECT_EQ(ReadBytes(target), Map(7));
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"earlier.twl"}) << "no temporary file";
}

// The last steps of the commit fail: syncing the content (any call that does it), the close
// that reports late write errors, the rename over the old map, or the helper that renames
// an unnamed file dies at its rename. Each runs with unnamed and with named temporary
// files (as on file systems that refuse unnamed ones). The save fails with the message of
// the cause, the old map stays in place with no temporary file beside it, and the document
// keeps its edit, path and title.
TEST_F(FileFaultTest, ASyncCloseOrRenameThatFailsAtTheCommitFailsTheSave) {
    using Rule = testsupport::SyscallFilter::Rule;
    const std::string target = dir.File("maze.twl");
    struct Case {
        const char* name;
        std::vector<Rule> faults;
        std::string text;
        bool unnamedOnly = false;
    };
    const std::string hardware = " へのアクセス中にハードウェア I/O エラーが報告されました。";
    const std::string full = " へのアクセス中にディスクがいっぱいになりました。";
    const std::string unknown = " へのアクセス中に不明なエラーが発生しました。";
    const auto syncs = [](int error) {
        return std::vector<Rule>{{SYS_fsync, error}, {SYS_fdatasync, error}, {SYS_syncfs, error}};
    };
    const std::vector<Case> cases{
        {"sync, I/O error", syncs(EIO), target + hardware},
        {"sync, disk full", syncs(ENOSPC), target + full},
        {"close, I/O error", {{SYS_close, EIO}}, target + hardware},
        {"close, disk full", {{SYS_close, ENOSPC}}, target + full},
        {"rename, I/O error", testsupport::SyscallFilter::Renames(EIO), target + hardware},
        {"rename helper killed at its link",
         {Rule{SYS_linkat, 0, -1, 0, true}},
         target + unknown,
         true},
        {"rename helper killed at its rename", testsupport::SyscallFilter::Renames(0, true),
         target + unknown, true},
    };
    const std::vector<Rule> named = testsupport::SyscallFilter::RefusingUnnamedFiles().Rules();
    constexpr const char* kNoFilter = "no filter";
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            if (!unnamed && c.unnamedOnly) {
                continue;
            }
            const std::string name = std::string(c.name) + (unnamed ? ", unnamed" : ", named");
            std::vector<Rule> faults = c.faults;
            if (!unnamed) {
                faults.insert(faults.end(), named.begin(), named.end());
            }
            WriteBytes(target, Map(7));
            ASSERT_TRUE(doc->OnOpenDocument(target));
            doc->SetPathName(target);
            doc->Fill(1);
            doc->SetModifiedFlag(true);
            const auto report = InChild(
                [&] {
                    if (!testsupport::SyscallFilter(faults).Install()) {
                        childNote = kNoFilter;
                        return false;
                    }
                    const bool saved = doc->DoFileSave();
                    childNote = std::string(doc->IsModified() ? "modified " : "clear ") +
                                doc->GetPathName() + " " + doc->GetTitle();
                    return saved;
                },
                false);
            if (report.size() == 2 && report[1] == kNoFilter) {
                GTEST_SKIP() << "no system call filter here";
            }
            EXPECT_EQ(report, (std::vector<std::string>{"failed", ErrorBox(c.text),
                                                        "modified " + target + " maze.twl"}))
                << name;
            EXPECT_EQ(ReadBytes(target), Map(7)) << name;
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"})
                << name << ": no temporary file";
        }
    }
}

// A failed Save As over a file chosen in the dialog: the temporary file took the failure,
// so the file there is still the user's own and is not deleted with the failed save.
TEST_F(FileFaultTest, AFailedSaveAsOverAnExistingFileKeepsIt) {
    const std::string target = dir.File("chosen.twl");
    WriteBytes(target, Map(7));
    doc->Fill(1);
    doc->SetModifiedFlag(true);
    ui.m_dialogAnswers = {target};
    const auto report = InChild(
        [&] {
            return WithFullDisk(
                [&] { return doc->DoSave(std::nullopt) && doc->GetPathName() == target; });
        },
        false);
    EXPECT_EQ(report, (std::vector<std::string>{
                          "failed",
                          ErrorBox(target + " へのアクセス中にディスクがいっぱいになりました。")}));
    EXPECT_EQ(ReadBytes(target), Map(7));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"chosen.twl"});
}

// A map saved in place (its folder takes no new file) on a disk without room for it: the
// space is claimed before any byte changes, so the save fails with the disk-full message
// and the old map stays whole. A filter stands in for the full disk.
TEST_F(FileFaultTest, ASaveInPlaceOnAFullDiskKeepsTheOldMap) {
    std::string reason;
    if (!testsupport::CanRunUnprivileged(dir.Path(), reason)) {
        GTEST_SKIP() << reason;
    }
    fs::create_directory(dir.Path() / "closed");
    const std::string target = dir.File("closed/maze.twl");
    WriteBytes(target, Map(7));
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.File("closed").c_str(), 0555), 0);
    doc->SetPathName(target);
    doc->Fill(1);
    doc->SetModifiedFlag(true);
    constexpr const char* kNoFilter = "no filter";
    const auto report = InChild(
        [&] {
            if (!testsupport::SyscallFilter({{SYS_fallocate, ENOSPC}}).Install()) {
                childNote = kNoFilter;
                return false;
            }
            const bool saved = doc->DoFileSave();
            childNote = std::string(doc->IsModified() ? "modified " : "clear ") + doc->GetTitle();
            return saved;
        },
        true);
    ::chmod(dir.File("closed").c_str(), 0755);
    if (report.size() == 2 && report[1] == kNoFilter) {
        GTEST_SKIP() << "no system call filter here";
    }
    EXPECT_EQ(report,
              (std::vector<std::string>{
                  "failed", ErrorBox(target + " へのアクセス中にディスクがいっぱいになりました。"),
                  "modified maze.twl"}));
    EXPECT_EQ(ReadBytes(target), Map(7));
}

// Another user's map, which a save writes in place (a replacement would give it to the
// writer). A failure once the new map has reached it leaves the bytes written in the
// document's own file, but removes the file at a name chosen in the Save As dialog, so that
// no half map stays there; a failure before any byte changed (the full disk shows first)
// leaves the old map even there. Filters stand in for the failing disk.
TEST_F(FileFaultTest, AFailedSaveAsInPlaceRemovesOnlyAFileItChanged) {
    std::string reason;
    if (!testsupport::CanRunUnprivileged(dir.Path(), reason)) {
        GTEST_SKIP() << reason;
    }
    using Rule = testsupport::SyscallFilter::Rule;
    struct Case {
        const char* name;
        bool saveAs;
        std::vector<Rule> faults;
        std::string text;
        std::optional<Bytes> left;  // nothing: no file at the name
    };
    const std::vector<Rule> syncFails{{SYS_fsync, EIO}, {SYS_fdatasync, EIO}};
    const std::string hardware = " へのアクセス中にハードウェア I/O エラーが報告されました。";
    const std::string full = " へのアクセス中にディスクがいっぱいになりました。";
    const std::vector<Case> cases{
        {"Save As, the sync fails", true, syncFails, hardware, std::nullopt},
        {"Save As, the disk is full", true, {{SYS_fallocate, ENOSPC}}, full, Map(7)},
        {"Save, the sync fails", false, syncFails, hardware, Map(1)},
    };
    const std::string target = dir.File("others.twl");
    constexpr const char* kNoFilter = "no filter";
    for (const Case& c : cases) {
        WriteBytes(target, Map(7));
        ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
        ASSERT_TRUE(doc->OnNewDocument());
        if (!c.saveAs) {
            doc->SetPathName(target);
        }
        doc->Fill(1);
        doc->SetModifiedFlag(true);
        ui.m_dialogAnswers = {target};
        const auto report = InChild(
            [&] {
                if (!testsupport::SyscallFilter(c.faults).Install()) {
                    childNote = kNoFilter;
                    return false;
                }
                return c.saveAs ? doc->DoSave(std::nullopt) : doc->DoFileSave();
            },
            true);
        if (report.size() == 2 && report[1] == kNoFilter) {
            GTEST_SKIP() << "no system call filter here";
        }
        EXPECT_EQ(report, (std::vector<std::string>{"failed", ErrorBox(target + c.text)}))
            << c.name;
        if (c.left) {
            EXPECT_EQ(ReadBytes(target), *c.left) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(target)) << c.name;
        }
        EXPECT_LE(dir.Entries().size(), 1U) << c.name << ": no temporary file";
    }
}

TEST_F(FileFaultTest, WhatTheUserMayNotWriteIsAccessDenied) {
    std::string reason;
    if (!testsupport::CanRunUnprivileged(dir.Path(), reason)) {
        GTEST_SKIP() << reason;
    }
    fs::create_directory(dir.Path() / "closed");
    ASSERT_EQ(::chmod(dir.File("closed").c_str(), 0555), 0);
    const std::string readOnly = dir.File("迷路 読み取り専用.twl");
    WriteBytes(readOnly, Map(7));
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

    for (const std::string& target : {dir.File("closed/new.twl"), readOnly}) {
        doc->Fill(1);
        const auto report = InChild([&] { return doc->OnSaveDocument(target); }, true);
        EXPECT_EQ(report, (std::vector<std::string>{
                              "failed", ErrorBox(target + " へのアクセスは拒否されました。")}));
    }
    EXPECT_EQ(ReadBytes(readOnly), Map(7));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "closed"));
}

TEST_F(FileFaultTest, OpeningWhatIsNoRegularFileShowsAMessageAtOnce) {
    const HangGuard guard;
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0666), 0);
    doc->Fill(5);
    for (const std::string& path :
         {dir.File("fifo"), dir.File("folder"), std::string("/dev/zero")}) {
        ui.m_boxes.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path)) << path;
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{ErrorBox(path + " へのアクセスは拒否されました。")});
        EXPECT_TRUE(doc->AllCellsAre(5)) << path;
        EXPECT_FALSE(doc->IsModified()) << path;
    }
}

TEST_F(FileFaultTest, AJapaneseNameWithASpace) {
    const std::string path = dir.File("迷路 1.twl");
    doc->Fill(3);
    ASSERT_TRUE(doc->DoSave(path));
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), "迷路 1.twl");
    EXPECT_EQ(ReadBytes(path), Map(3));

    doc->Fill(0);
    EXPECT_TRUE(doc->OnOpenDocument(path));
    EXPECT_TRUE(doc->AllCellsAre(3));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Boxes().empty());

    fs::remove(path);
    EXPECT_FALSE(doc->OnOpenDocument(path));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox(path + " が見つかりませんでした。")});
}

// The temporary files in `folder`, which are removed: what a crash left behind.
int RemoveTemporaryFiles(const fs::path& folder) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".tarnwell-") && name.ends_with(".tmp")) {
            fs::remove(entry.path());
            ++found;
        }
    }
    return found;
}

// Saves killed at random moments, each in a child that saves two maps in turn over
// `target` until it is killed (under `filter`, when given). Every kill leaves the target
// holding one whole map, old or new; the result is the number of kills that left a
// temporary file.
int KillSavesAtRandom(MapDocument& doc, const std::string& target,
                      const testsupport::SyscallFilter* filter) {
    constexpr int kKills = 300;
    const Bytes first = Map(0x11);
    const Bytes second = Map(0x22);
    WriteBytes(target, first);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<useconds_t> delay(0, 3000);
    const testsupport::OrphanAdoption adoption;
    int littered = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        std::array<int, 2> started{};
        EXPECT_EQ(::pipe(started.data()), 0);
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            const bool filtered = filter == nullptr || filter->Install();
            const bool signalled = filtered && ::write(started[1], "s", 1) == 1;
            for (bool ok = signalled; ok;) {
                doc.Fill(0x22);
                ok = doc.OnSaveDocument(target);
                doc.Fill(0x11);
                ok = ok && doc.OnSaveDocument(target);
            }
            ::_exit(1);
        }
        ::close(started[1]);
        char signal = 0;
        const bool signalled = ::read(started[0], &signal, 1) == 1;
        ::close(started[0]);
        if (signalled) {
            ::usleep(delay(random));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        adoption.WaitForAll();
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            ADD_FAILURE() << "kill " << kill << ": the saving child ended by itself, status "
                          << status;
            return -1;
        }
        const Bytes content = ReadBytes(target);
        if (content != first && content != second) {
            ADD_FAILURE() << "kill " << kill << ": " << content.size() << " bytes";
            return -1;
        }
        littered += RemoveTemporaryFiles(fs::path(target).parent_path()) > 0 ? 1 : 0;
    }
    std::cout << littered << " of " << kKills << " kills left a temporary file\n";
    return littered;
}

// The file is unnamed until it takes the target's place, so a kill leaves nothing.
TEST_F(FileFaultTest, AKilledSaveLeavesTheOldOrTheNewMapAndNoTemporaryFile) {
    EXPECT_EQ(KillSavesAtRandom(*doc, dir.File("maze.twl"), nullptr), 0);
}

// Where unnamed files are refused, the named temporary file keeps the target whole.
TEST_F(FileFaultTest, AKilledSaveWithNamedTemporaryFilesLeavesTheOldOrTheNewMap) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles();
    EXPECT_GT(KillSavesAtRandom(*doc, dir.File("maze.twl"), &filter), 0)
        << "the temporary files were named";
}

}  // namespace
