#include <gtest/gtest.h>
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

void MakeSample(CTarnwellDoc& doc) {
    doc.m_map[31] = true;
    doc.m_map[899] = true;
}

TEST(ExportXml, WritesTheXmlAndReplacesAnEarlierExport) {
    const TempDir dir;
    const std::string path = dir.File("レベル1.xml");
    testsupport::WriteBytes(path, std::vector<unsigned char>(5000, 'x'));
    CTarnwellDoc doc;
    MakeSample(doc);
    doc.SetModifiedFlag(true);

    EXPECT_TRUE(doc.ExportXml(path));
    EXPECT_EQ(ReadText(path), doc.FormatXml());
    EXPECT_TRUE(doc.IsModified()) << "exporting is not saving";
    EXPECT_TRUE(doc.GetPathName().empty());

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
    testsupport::WriteBytes(path, {earlier.begin(), earlier.end()});

    const int status = testsupport::RunInChild(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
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

}  // namespace
