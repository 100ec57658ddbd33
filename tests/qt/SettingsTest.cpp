/*
 * Checks that the recent-file list passes from one run of the application to the next through the
 * settings file, that unusual or damaged contents are coped with, and that -Unregserver removes
 * the file. Where a test needs an earlier run, it starts one in an inner scope, so that run is
 * over before the file is examined or a second application reads it. The fixture deletes the
 * settings folder before and after each test, so no entries leak between them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

#include "QtTestSupport.h"
#include "res/StringTable.h"
#include "support/TempDir.h"

namespace {

using qttest::RecentEntries;
using qttest::StartedApp;

// The settings of these tests live in the test run's own config folder.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(OrganisationFolder()).removeRecursively();
        // A fatal failure here keeps the test body from running, so no test starts on leftover
        // settings.
        ASSERT_FALSE(QFileInfo::exists(SettingsFile()));
    }
    void TearDown() override { QDir(OrganisationFolder()).removeRecursively(); }

    static QString OrganisationFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
               QString::fromUtf8(CTarnwellApp::kRegistryKey);
    }
    static QString SettingsFile() { return OrganisationFolder() + "/Tarnwell.conf"; }
};

TEST_F(SettingsTest, RecentFilesSurviveARestartThroughTheSettingsFile) {
    {
        StartedApp first;
        ASSERT_TRUE(first.Started());
        // Five paths go into a list of four: the last one added becomes File1 and the first,
        // /maps/0.twl, drops out.
        for (const char* path : {"/maps/0.twl", "/maps/一.twl", "/maps/two words.twl",
                                 "/maps/R&D.twl", "/maps/四/4.twl"}) {
            first.m_app.AddToRecentFileList(path);
        }
    }
    ASSERT_TRUE(QFileInfo::exists(SettingsFile()));
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The INI format of QSettings percent-encodes the spaces in a group name, while the values
    // below keep their spaces and non-ASCII characters readable.
    EXPECT_TRUE(text.contains("[Recent%20File%20List]")) << text.toStdString();
    for (const char* line : {"File1=/maps/四/4.twl", "File2=/maps/R&D.twl",
                             "File3=/maps/two words.twl", "File4=/maps/一.twl"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("File5")) << text.toStdString();

    StartedApp second;
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(RecentEntries(second.m_app),
              (std::vector<std::string>{"/maps/四/4.twl", "/maps/R&D.twl", "/maps/two words.twl",
                                        "/maps/一.twl"}));
}

// A file name may hold bytes that are no UTF-8; its entry comes back as the same bytes, and
// text entries stay as readable in the file as before.
TEST_F(SettingsTest, RecentFilesKeepEveryByteOfTheirNames) {
    // In order: a byte that UTF-8 never uses, a stray continuation byte followed by a cut-off
    // three-byte sequence, a Latin-1 letter next to quotes, and plain text that looks like the
    // notation QSettings uses for byte arrays and must not be taken for one.
    const std::vector<std::string> paths{
        "/maps/\xff.twl",
        "/maps/\x80\xe8\xbf.twl",
        "/maps/latin-1 caf\xe9 \"quoted\".twl",
        "/maps/@ByteArray(not bytes).twl",
    };
    {
        StartedApp first;
        ASSERT_TRUE(first.Started());
        for (const std::string& path : paths) {
            first.m_app.AddToRecentFileList(path);
        }
    }
    StartedApp second;
    ASSERT_TRUE(second.Started());
    // The newest path comes first, hence the reversed range; four paths fill the four slots, so no
    // empty strings follow.
    EXPECT_EQ(RecentEntries(second.m_app), std::vector<std::string>(paths.rbegin(), paths.rend()));
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // These three bytes are U+FFFD in UTF-8, which a lossy conversion to text would have left in
    // place of the invalid bytes.
    EXPECT_FALSE(text.contains("\xef\xbf\xbd")) << "no replacement character: " << text.data();
}

// The file as this version wrote it before: plain UTF-8 text values.
TEST_F(SettingsTest, SettingsWrittenAsTextStillRead) {
    // SetUp removed the folder, and opening a file for writing does not create it.
    QDir().mkpath(OrganisationFolder());
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Recent%20File%20List]\nFile1=/maps/\xe8\xbf\xb7\xe8\xb7\xaf 1.twl\n"
        "File2=/maps/R&D.twl\n");
    // Closing flushes the buffered text to disk before the application starts and reads it.
    file.close();
    StartedApp started;
    ASSERT_TRUE(started.Started());
    EXPECT_EQ(RecentEntries(started.m_app),
              (std::vector<std::string>{"/maps/迷路 1.twl", "/maps/R&D.twl", "", ""}));
}

TEST_F(SettingsTest, MissingOrCorruptSettingsGiveAnEmptyList) {
    // The empty entry stands for a missing file, since nothing is written for it below. The second
    // needs its explicit length because it begins with a NUL byte, where a plain C string would
    // end. The third has a key without a value.
    const std::vector<QByteArray> contents{
        {},
        QByteArray("\x00\xff\xfe[Recent%20File%20List\n=\n\x01\x02", 18),
        QByteArray("[Recent%20File%20List]\nFile1\n"),
    };
    for (const QByteArray& content : contents) {
        QDir().mkpath(OrganisationFolder());
        if (!content.isEmpty()) {
            QFile file(SettingsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        StartedApp started;
        ASSERT_TRUE(started.Started());
        // Each content must still give the normal four slots, all empty.
        EXPECT_EQ(RecentEntries(started.m_app), (std::vector<std::string>(4)));
        QDir(OrganisationFolder()).removeRecursively();
    }
}

// `otherFileInOrganisation` puts a second file beside the settings, which must keep the folder
// from being removed.
struct UnregisterCase {
    const char* name;
    bool otherFileInOrganisation;
};

TEST_F(SettingsTest, UnregisterRemovesTheSettingsAndTheEmptyOrganisationFolder) {
    for (const UnregisterCase c :
         {UnregisterCase{"alone", false}, UnregisterCase{"shared", true}}) {
        {
            // This run stores an entry, so there is a settings file to remove.
            StartedApp first;
            ASSERT_TRUE(first.Started());
            first.m_app.AddToRecentFileList("/maps/a.twl");
        }
        ASSERT_TRUE(QFileInfo::exists(SettingsFile()));
        const QString other = OrganisationFolder() + "/Other.conf";
        if (c.otherFileInOrganisation) {
            QFile file(other);
            // Opening for writing creates the file; even empty, it makes the folder non-empty.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        StartedApp unregister({"-Unregserver"});
        // With this switch the application does its unregistering and does not go on to start.
        EXPECT_FALSE(unregister.Started());
        EXPECT_FALSE(QFileInfo::exists(SettingsFile())) << c.name;
        // The folder survives exactly when it holds the other file: gone for "alone", kept for
        // "shared".
        EXPECT_EQ(QFileInfo::exists(OrganisationFolder()), c.otherFileInOrganisation) << c.name;
        EXPECT_EQ(unregister.m_ui.BoxTexts(),
                  std::vector<std::string>{std::string(res::LoadString(61707))});
        // Called directly so that the exit step, too, is shown to leave the settings file absent.
        unregister.m_app.ExitInstance();
        // The run that unregistered writes nothing back at exit.
        EXPECT_FALSE(QFileInfo::exists(SettingsFile())) << c.name;
        // In the "shared" case the folder is still there with Other.conf and has to go before the
        // next test.
        QDir(OrganisationFolder()).removeRecursively();
    }
}

}  // namespace
