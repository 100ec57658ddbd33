/*
 * Starts the built program as a child process with settings folders of its own, waits until it
 * owns the service name on the session bus, sends it a print command through the gdbus tool, and
 * checks the reply, the exit and the recent-file entry left on disk. Order matters: the map and
 * the environment must be ready before the start, the name must be owned before the call, and the
 * settings are read once the program has ended.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <string>

#include "app/CTarnwellApp.h"
#include "app/OpenService.h"
#include "model/CTarnwellDoc.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

constexpr int kWaitMs = 20000;

QString Decoded(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

// The program started for the open service alone (-dde) is handed a print command with
// the README's gdbus line: it opens the file and, nobody having used it, ends, leaving the
// file at the top of its recent-file list.
TEST(RunningProgramTest, ReadmeCallReachesTheProgramThatOwnsTheName) {
    const testsupport::TempDir dir;
    const std::string map = dir.File("迷路 1.twl");
    testsupport::WriteBytes(map, testsupport::MapBytes({CellIndex(1, 1)}));
    const QString config = Decoded(dir.File("config"));

    // A copy of the test's own environment keeps the session bus address, so both sides meet on
    // one bus, while the XDG folders move the settings into the temporary directory where the last
    // check looks for them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Decoded(dir.File("data")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TARNWELL_PROGRAM), {QStringLiteral("-dde")});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));

    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // Comparing process ids proves that this child owns the name. While nobody owns it the reply
    // holds no valid id, so the wait goes on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return bus->servicePid(OpenService::ServiceName()).value() ==
                   static_cast<uint>(program.processId());
        },
        kWaitMs));

    const QString command = QStringLiteral("[print(\"%1\")]").arg(Decoded(map));
    QProcess gdbus;
    // gdbus reads the argument as GVariant text, so the single quotes make one string of a command
    // that itself contains double quotes.
    gdbus.start(
        QStringLiteral("gdbus"),
        {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
         OpenService::ServiceName(), QStringLiteral("--object-path"), OpenService::ObjectPath(),
         QStringLiteral("--method"), OpenService::CommandInterface() + QStringLiteral(".Execute"),
         QLatin1Char('\'') + command + QLatin1Char('\'')});
    ASSERT_TRUE(gdbus.waitForFinished(kWaitMs));
    EXPECT_EQ(gdbus.exitCode(), 0) << gdbus.readAllStandardError().toStdString();
    // An empty tuple is how gdbus prints the reply of a method without a result.
    EXPECT_EQ(gdbus.readAllStandardOutput().toStdString(), "()\n");

    ASSERT_TRUE(program.waitForFinished(kWaitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QSettings settings(config + QLatin1Char('/') +
                                 QString::fromUtf8(CTarnwellApp::kRegistryKey) +
                                 QStringLiteral("/Tarnwell.conf"),
                             QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), Decoded(map));
}

}  // namespace
