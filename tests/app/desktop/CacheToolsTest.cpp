// The runner of the desktop's cache tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// The program's runner returns only once the tool has ended: a cache tool still writing
// after the program (or a test) has removed its folders would leave them behind again.
TEST(DesktopRegistrationRunner, ReturnsOnceTheToolHasEnded) {
    const testsupport::TempDir dir;
    const std::string tool = dir.File("slow tool");
    WriteText(tool, "#!/bin/sh\nsleep 0.3\necho done > \"$1\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    desktop::WaitingRunner()(tool, {dir.File("written")});
    EXPECT_EQ(ReadText(dir.File("written")), "done\n");

    // A program that cannot be started is no failure of the registration.
    EXPECT_NO_THROW(desktop::WaitingRunner()(dir.File("missing"), {}));
}

}  // namespace
}  // namespace desktoptest
