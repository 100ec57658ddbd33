#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "QtTestSupport.h"
#include "support/OrphanAdoption.h"

// The open service needs a session bus, and the program started inside the tests needs
// settings and desktop registration folders of its own: the settings store caches the
// folder at first use.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fputs("No session bus: run these tests under dbus-run-session.\n", stderr);
        return EXIT_FAILURE;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const qttest::PrivateUserFolders folders;
    if (!folders.IsValid()) {
        return EXIT_FAILURE;
    }
    // Ends before the folders go: a desktop cache tool that the program under test left
    // running would still write in them, and outlive the tests.
    const testsupport::OrphanAdoption adoption;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
