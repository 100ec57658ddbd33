/*
 * Checks opening, reading and closing through ReadingFile against real files in a temporary
 * folder. Refused openings go through CauseOfOpening, which turns the exception into a cause that
 * the tests can compare. The lock tests set a HeldLock against the reader: an exclusive holder
 * keeps the reader out, shared holders do not, and a reader in turn keeps exclusive holders out
 * until it ends.
 */
#include "framework/file/ReadingFile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/FileException.h"
#include "support/BoundSocket.h"
#include "support/HangGuard.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using fw::FileException;
using fw::ReadingFile;
using testsupport::BoundSocket;
using testsupport::HangGuard;
using testsupport::HeldLock;
using testsupport::TempDir;
using testsupport::WriteText;

// Yields none when the file opened; the reader then dies at the end of the try block, so its lock
// is gone before the caller goes on.
FileException::Cause CauseOfOpening(const std::string& path) {
    try {
        ReadingFile file(path);
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetFileName(), path);
        return e.GetCause();
    }
    return FileException::none;
}

// A return of 0 ends the loop, so it has to mean the end of the file. The seven-byte buffer forces
// several calls: the 45 bytes of ReadsTheWholeFile take at least seven before the final 0.
std::string ReadAll(ReadingFile& file) {
    std::string text;
    char buffer[7];
    while (const std::size_t n = file.Read(buffer, sizeof buffer)) {
        text.append(buffer, n);
    }
    return text;
}

TEST(ReadingFile, ReadsTheWholeFile) {
    const TempDir dir;
    const std::string path = dir.File("迷路 1.twl");
    const std::string content = "first line\nsecond line, longer than one read\n";
    WriteText(path, content);
    ReadingFile file(path);
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetLength(), content.size());
    EXPECT_EQ(ReadAll(file), content);
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    file.Close();
}

TEST(ReadingFile, WritingIsRefused) {
    const TempDir dir;
    WriteText(dir.File("maze.twl"), "x");
    ReadingFile file(dir.File("maze.twl"));
    try {
        file.Write("y", 1);
        FAIL() << "wrote to a file open for reading";
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetCause(), FileException::accessDenied);
    }
    EXPECT_EQ(testsupport::ReadText(dir.File("maze.twl")), "x");
}

TEST(ReadingFile, OnlyRegularFilesOpenAndOthersFailAtOnce) {
    // Opening a FIFO for reading normally waits for a writer, so the guard has to stand before the
    // first opening.
    const HangGuard guard;
    const TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    WriteText(dir.File("plain"), "x");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0666), 0);
    const BoundSocket socket(dir.File("socket"));
    fs::create_symlink("fifo", dir.Path() / "link-to-fifo");

    struct Case {
        std::string path;
        FileException::Cause cause;
    };
    // The folder part separates the last causes: missing.twl lacks only the file, while missing/
    // does not exist and plain is a regular file used as a folder, which both give badPath.
    const Case cases[] = {
        {dir.File("folder"), FileException::accessDenied},
        {dir.File("fifo"), FileException::accessDenied},
        {dir.File("link-to-fifo"), FileException::accessDenied},
        {dir.File("socket"), FileException::accessDenied},
        {"/dev/zero", FileException::accessDenied},
        {dir.File("missing.twl"), FileException::fileNotFound},
        {dir.File("missing/maze.twl"), FileException::badPath},
        {dir.File("plain/maze.twl"), FileException::badPath},
        {"", FileException::fileNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CauseOfOpening(c.path), c.cause) << c.path;
    }
}

TEST(ReadingFile, AnotherHoldersExclusiveLockIsASharingViolation) {
    const TempDir dir;
    const std::string path = dir.File("maze.twl");
    WriteText(path, "x");
    {
        const HeldLock writer(path, LOCK_EX);
        EXPECT_EQ(CauseOfOpening(path), FileException::sharingViolation);
    }
    EXPECT_EQ(CauseOfOpening(path), FileException::none) << "the holder is gone";
}

TEST(ReadingFile, ReadersShare) {
    const TempDir dir;
    const std::string path = dir.File("maze.twl");
    WriteText(path, "x");
    const HeldLock otherReader(path, LOCK_SH);
    const ReadingFile first(path);
    const ReadingFile second(path);
    EXPECT_EQ(first.GetLength(), 1u);
    EXPECT_EQ(second.GetLength(), 1u);
}

TEST(ReadingFile, AReaderKeepsWritersOutUntilItEnds) {
    const TempDir dir;
    const std::string path = dir.File("maze.twl");
    WriteText(path, "x");

    using End = void (*)(std::unique_ptr<ReadingFile>&);
    const End ends[] = {
        [](std::unique_ptr<ReadingFile>& file) { file->Close(); },
        [](std::unique_ptr<ReadingFile>& file) { file->Abort(); },
        [](std::unique_ptr<ReadingFile>& file) { file.reset(); },
    };
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        // Each way of ending gets a fresh reader. Close and Abort leave the object alive, so the
        // check after them shows that the call itself released the lock, not the destructor.
        auto file = std::make_unique<ReadingFile>(path);
        EXPECT_THROW(HeldLock(path, LOCK_EX), std::runtime_error) << i;
        ends[i](file);
        // The temporary HeldLock lasts for this statement only, so a lock taken here does not
        // block the next round's reader.
        EXPECT_NO_THROW(HeldLock(path, LOCK_EX)) << i;
    }
}

}  // namespace
