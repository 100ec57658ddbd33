#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/desktop/Desktop.h"

// Run as "--recent-files-allowed", the program prints the privacy answer for the environment
// it was given and exits.
int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--recent-files-allowed") == 0) {
        std::puts(RecentFilesAllowed() ? "allowed" : "forbidden");
        return EXIT_SUCCESS;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
