#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "QtTestSupport.h"
#include "support/OrphanAdoption.h"

// Widget tests need an application object before the first widget, and their settings and
// desktop registration folders of their own: the settings store caches the folder at first
// use. They run without a session bus, so no open service of theirs is reachable.
int main(int argc, char* argv[]) {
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
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
