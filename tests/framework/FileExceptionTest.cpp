/*
 * Pins how errno values become the causes of a file exception. A table covers the errors whose
 * cause follows from the number, then ENOENT is tried in a real temporary folder, because its
 * cause depends on the path as well.
 */
#include "framework/FileException.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/TempDir.h"

namespace {

using fw::FileException;

TEST(FileException, SystemErrorsMapToCauses) {
    struct Case {
        int osError;
        FileException::Cause cause;
    };
    // EINVAL and EBUSY have no cause of their own and end as genericException. ENOENT is left to
    // the next test.
    const Case cases[] = {
        {0, FileException::none},
        {ENOTDIR, FileException::badPath},
        {ENAMETOOLONG, FileException::badPath},
        {ELOOP, FileException::badPath},
        {EMFILE, FileException::tooManyOpenFiles},
        {ENFILE, FileException::tooManyOpenFiles},
        {EACCES, FileException::accessDenied},
        {EPERM, FileException::accessDenied},
        {EROFS, FileException::accessDenied},
        {EISDIR, FileException::accessDenied},
        {ENOSPC, FileException::diskFull},
        {EDQUOT, FileException::diskFull},
        {EFBIG, FileException::diskFull},
        {EIO, FileException::hardIO},
        {ESPIPE, FileException::badSeek},
        {EWOULDBLOCK, FileException::sharingViolation},
        {EINVAL, FileException::genericException},
        {EBUSY, FileException::genericException},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileException::CauseFromErrno(c.osError, false), c.cause) << c.osError;
    }
}

TEST(FileException, MissingFileOrMissingFolder) {
    const testsupport::TempDir dir;
    const std::string inExisting = dir.File("gone.twl");
    const std::string inMissing = dir.File("no-such-folder/gone.twl");

    const auto read = FileException::FromErrno(ENOENT, inExisting, true);
    EXPECT_EQ(read.GetCause(), FileException::fileNotFound);
    // The number is pinned beside the name, so renumbering the enumerators fails: fileNotFound is
    // 2, badPath is 3.
    EXPECT_EQ(read.GetCause(), 2);
    EXPECT_EQ(read.GetOsError(), ENOENT);
    EXPECT_EQ(read.GetFileName(), inExisting);

    EXPECT_EQ(FileException::FromErrno(ENOENT, inMissing, true).GetCause(), FileException::badPath);
    // With the folder missing, the last argument makes no difference: true and false both give
    // badPath.
    EXPECT_EQ(FileException::FromErrno(ENOENT, inMissing, false).GetCause(), 3);
}

}  // namespace
