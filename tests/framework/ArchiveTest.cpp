/*
 * Checks the buffered byte stream that sits between a document and its file, using an in-memory
 * file that counts the writes reaching it. Storing gathers bytes into blocks and needs Close to
 * deliver the last one; loading hands the same bytes back and reports the end of the file. The
 * tests run a known byte pattern through single-byte and block calls, then look at the file's
 * content, its write count and the cause carried by an exception.
 */
#include "framework/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/ArchiveException.h"
#include "framework/FileException.h"
#include "framework/MemoryFile.h"

namespace {

using fw::Archive;
using fw::ArchiveException;
using fw::MemoryFile;

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17 and so on. As 7 is odd, the pattern repeats
// only after 256 bytes, so a lost, doubled or shifted byte shows up in a comparison.
std::vector<std::uint8_t> Sequence(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// The byte after a full buffer triggers the first write and then starts the next block. Ten bytes
// are therefore still held back when the length is checked, and they reach the file through Close.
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

// Leaving the scope is no substitute for Close: an archive destroyed without it drops its buffered
// byte, just as Abort does.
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

// Two full buffers and one byte make the reader refill across block edges and finish on a short
// block. The exception names the file, and its cause is also compared with the plain number 3, so
// reordering the enumerators would fail here.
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

// Blocks of any size mixed with single bytes give the same stream as byte by byte, across
// the buffer's edges, and a block read stops short only at the end of the file.
TEST(Archive, BlocksAndBytesMakeOneStream) {
    // The sizes lie around the edges of the buffer. The single byte written first shifts each
    // block by one, so a block of exactly kBufferSize straddles two buffers.
    const std::size_t sizes[] = {
        0, 1, 900, Archive::kBufferSize - 1, Archive::kBufferSize, Archive::kBufferSize * 2 + 3};
    for (const std::size_t size : sizes) {
        const auto bytes = Sequence(size + 2);
        MemoryFile file({}, "/maps/b.twl");
        Archive storing(file, Archive::Mode::store);
        storing.WriteByte(bytes[0]);
        storing.Write(bytes.data() + 1, size);
        storing.WriteByte(bytes[size + 1]);
        storing.Close();
        ASSERT_EQ(file.GetBytes(), bytes) << size;
        // One write is expected for each started block of 4096 bytes: 902 bytes take (902 + 4095)
        // / 4096 = 1 write, and 8197 bytes take 3.
        EXPECT_EQ(file.GetWriteCount(), static_cast<int>((bytes.size() + 4095) / 4096)) << size;

        MemoryFile source(bytes, "/maps/b.twl");
        Archive loading(source, Archive::Mode::load);
        // The ten spare bytes leave room for the later read of 10 even when size is 0, and the
        // 0xEE filling shows whether a read wrote too far.
        std::vector<std::uint8_t> read(size + 10, 0xEE);
        EXPECT_EQ(loading.ReadByte(), bytes[0]);
        ASSERT_EQ(loading.Read(read.data(), size), size);
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(size),
                               bytes.begin() + 1))
            << size;
        // Filled again because the block just read would otherwise hide whether read[1] was
        // touched.
        std::fill(read.begin(), read.end(), 0xEE);
        EXPECT_EQ(loading.Read(read.data(), 10), 1u) << "only the last byte is left";
        EXPECT_EQ(read[0], bytes[size + 1]);
        EXPECT_EQ(read[1], 0xEE) << "nothing is written past what was read";
        // At the end of the file a block read returns 0, where ReadByte raises an exception.
        EXPECT_EQ(loading.Read(read.data(), 10), 0u);
    }
    MemoryFile file(Sequence(4));
    Archive loading(file, Archive::Mode::load);
    std::uint8_t byte = 0;
    EXPECT_THROW(loading.Write(&byte, 1), ArchiveException);
    Archive storing(file, Archive::Mode::store);
    EXPECT_THROW(storing.Read(&byte, 1), ArchiveException);
    try {
        loading.ThrowEndOfFile();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::endOfFile);
    }
}

// The 900 bytes fit into the buffer, so the capacity of 100 is first met inside Close. The failed
// attempt counts as the one write, and the archive is closed despite the failure: a second Close
// raises ArchiveException and does not try the file again.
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
