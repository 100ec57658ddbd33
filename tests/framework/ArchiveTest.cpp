#include "framework/Archive.h"

#include <gtest/gtest.h>

#include "framework/ArchiveException.h"
#include "framework/FileException.h"
#include "framework/MemoryFile.h"

namespace {

using fw::Archive;
using fw::ArchiveException;
using fw::MemoryFile;

std::vector<std::uint8_t> Sequence(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

TEST(Archive, StoringBuffersWholeBlocksAndCloseWritesTheRest) {
    MemoryFile file;
    Archive archive(file, Archive::Mode::store);
    EXPECT_TRUE(archive.IsStoring());
    const auto bytes = Sequence(Archive::kBufferSize + 10);
    for (std::size_t i = 0; i < Archive::kBufferSize; ++i) {
        archive.WriteByte(bytes[i]);
    }
    EXPECT_EQ(file.GetWriteCount(), 0) << "a full buffer waits for the next byte";
    for (std::size_t i = Archive::kBufferSize; i < bytes.size(); ++i) {
        archive.WriteByte(bytes[i]);
    }
    EXPECT_EQ(file.GetWriteCount(), 1);
    EXPECT_EQ(file.GetLength(), Archive::kBufferSize);
    archive.Close();
    EXPECT_EQ(file.GetBytes(), bytes);
}

TEST(Archive, AbortAndDestructionWriteNothingMore) {
    MemoryFile aborted;
    {
        Archive archive(aborted, Archive::Mode::store);
        archive.WriteByte(1);
        archive.Abort();
    }
    MemoryFile dropped;
    {
        Archive archive(dropped, Archive::Mode::store);
        archive.WriteByte(1);
    }
    EXPECT_EQ(aborted.GetWriteCount(), 0);
    EXPECT_EQ(dropped.GetWriteCount(), 0);
}

TEST(Archive, LoadingReturnsEveryByteThenRaisesEndOfFile) {
    const auto bytes = Sequence(Archive::kBufferSize * 2 + 1);
    MemoryFile file(bytes, "/maps/a.twl");
    Archive archive(file, Archive::Mode::load);
    EXPECT_FALSE(archive.IsStoring());
    for (const auto expected : bytes) {
        ASSERT_EQ(archive.ReadByte(), expected);
    }
    try {
        archive.ReadByte();
        FAIL() << "read past the end";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::endOfFile);
        EXPECT_EQ(e.GetCause(), 3);
        EXPECT_EQ(e.GetFileName(), "/maps/a.twl");
    }
}

TEST(Archive, EachModeRefusesTheOtherDirection) {
    MemoryFile file(Sequence(4));
    Archive loading(file, Archive::Mode::load);
    try {
        loading.WriteByte(0);
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::readOnly);
    }
    Archive storing(file, Archive::Mode::store);
    try {
        storing.ReadByte();
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::writeOnly);
    }
}

TEST(Archive, AFileFailureOnCloseReachesTheCallerOnce) {
    MemoryFile file({}, "/full/disk.twl");
    file.SetCapacity(100);
    Archive archive(file, Archive::Mode::store);
    for (int i = 0; i < 900; ++i) {
        archive.WriteByte(1);
    }
    try {
        archive.Close();
        FAIL() << "the disk is full";
    } catch (const fw::FileException& e) {
        EXPECT_EQ(e.GetCause(), fw::FileException::diskFull);
        EXPECT_EQ(e.GetFileName(), "/full/disk.twl");
    }
    EXPECT_THROW(archive.Close(), ArchiveException) << "a closed archive stays closed";
    EXPECT_EQ(file.GetWriteCount(), 1);
}

}  // namespace
