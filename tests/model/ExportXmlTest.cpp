/*
 * Calls ExportXml directly on real files and checks its result, the target's text and the folder's
 * entries. Together these show that an export replaces the target whole or leaves it as it was,
 * with no extra file left behind. The two failures that need a changed process, a file-size limit
 * and a full file system, run in a child that reports by exit status, so the test process keeps
 * its own limits and mounts.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "model/CTarnwellDoc.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempDir;

// Sets an inner cell, 31 being column 1 of row 1, and the very last cell.
void MakeSample(CTarnwellDoc& doc) {
    doc.m_map[31] = true;
    doc.m_map[899] = true;
}

TEST(ExportXml, WritesTheXmlAndReplacesAnEarlierExport) {
    const TempDir dir;
    const std::string path = dir.File("レベル1.xml");
    // Longer than the 1811 bytes of an export, so a target written over without being cut would
    // show a tail of x.
    testsupport::WriteText(path, std::string(5000, 'x'));
    CTarnwellDoc doc;
    MakeSample(doc);
    doc.SetModifiedFlag(true);

    EXPECT_TRUE(doc.ExportXml(path));
    EXPECT_EQ(ReadText(path), doc.FormatXml());
    EXPECT_TRUE(doc.IsModified()) << "exporting is not saving";
    EXPECT_TRUE(doc.GetPathName().empty());

    // Runs again with the flag clear: the export must neither clear a set flag nor set a clear
    // one.
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.ExportXml(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"レベル1.xml"});
}

TEST(ExportXml, APathThatCannotBeOpenedGivesFalseAndWritesNothing) {
    const TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    CTarnwellDoc doc;
    MakeSample(doc);
    for (const auto* name : {"missing/map.xml", "folder", ""}) {
        // The empty name is passed as an empty path, since joining it to the folder would test the
        // folder instead.
        EXPECT_FALSE(doc.ExportXml(name[0] ? dir.File(name) : std::string())) << name;
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(dir.Path() / "folder"));
}

// The write fails when the file grows past the process's file-size limit.
TEST(ExportXml, AFailedWriteGivesFalseAndKeepsTheEarlierFile) {
    const TempDir dir;
    const std::string path = dir.File("map.xml");
    const std::string earlier = "<map>earlier export</map>\n";
    testsupport::WriteText(path, earlier);

    const int status = testsupport::RunInChild(
        [&] {
            // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit
            // fails with an error that the export can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // The XML has 1811 bytes, so a limit of 1000 is reached before all of it is written.
            const rlimit limit{1000, 1000};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return 2;
            }
            CTarnwellDoc doc;
            MakeSample(doc);
            return doc.ExportXml(path) ? 1 : 0;
        },
        false);
    EXPECT_EQ(status, 0) << "the export must report the failure";
    EXPECT_EQ(ReadText(path), earlier);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"map.xml"});
}

// A file system with no free entry: the temporary file cannot be made. Writing the target
// directly instead would put the earlier export at risk exactly when space runs out.
TEST(ExportXml, AFullFileSystemGivesFalseAndKeepsTheEarlierFile) {
    const TempDir dir;
    const std::string mountPoint = dir.File("full");
    fs::create_directory(mountPoint);
    const std::string path = mountPoint + "/map.xml";
    constexpr int kNoPrivateMount = 77;

    const int status = testsupport::RunInChild(
        [&] {
            // The child takes its own mount namespace and makes it private before mounting, so the
            // small file system never appears outside and goes away with the child. Of its 2
            // inodes the root folder uses one and map.xml the other, which leaves none for a
            // temporary file. The calls need privileges, hence the skip.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tarnwell-test", mountPoint.c_str(), "tmpfs", 0, "size=64k,nr_inodes=2") !=
                    0) {
                return kNoPrivateMount;
            }
            const std::string earlier = "<map>earlier export</map>\n";
            // Has to follow the mount, which would hide a file written to the folder earlier.
            testsupport::WriteText(path, earlier);
            CTarnwellDoc doc;
            MakeSample(doc);
            if (doc.ExportXml(path)) {
                return 1;
            }
            // Checked in the child because the parent cannot see this mount. The first entry found
            // must be the target itself.
            return ReadText(path) == earlier && fs::directory_iterator(mountPoint)->path() == path
                       ? 0
                       : 2;
        },
        false);
    if (status == kNoPrivateMount) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    EXPECT_EQ(status, 0);
}

}  // namespace
