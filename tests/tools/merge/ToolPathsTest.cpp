// Paths through links and "..", as the tools take them: each reads and writes the file that
// the kernel finds for the path, the one that cat reads, never the one that dropping
// "step/.." from the text would name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/CTarnwellDoc.h"
#include "model/MapFormats.h"
#include "support/ChildProcess.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<unsigned char>;

constexpr std::size_t kFar = CellIndex(3, 3);
constexpr std::size_t kHere = CellIndex(4, 4);
constexpr std::size_t kTheirs = CellIndex(5, 5);

// What `cat` reads at `path` from `folder`.
std::string Cat(const std::string& path, const std::string& folder) {
    const ChildProcess cat = ChildProcess::Run({"/bin/cat", "--", path}, {}, folder);
    EXPECT_EQ(cat.status, 0) << path;
    return cat.output;
}

ChildProcess Tool(const char* program, std::vector<std::string> args, const std::string& folder) {
    args.insert(args.begin(), program);
    return ChildProcess::RunTool(args, folder);
}

CellMap CellsOf(const std::string& bytes) {
    CellMap cells{};
    for (std::size_t n = 0; n < cells.size() && n < bytes.size(); ++n) {
        cells[n] = bytes[n] != 0;
    }
    return cells;
}

TEST(ToolPaths, EachToolReadsAndWritesWhatCatReads) {
    const TempDir dir;
    const std::string root = fs::canonical(dir.Path()).string();
    const std::string here = root + "/here";
    fs::create_directories(here + "/sub");
    fs::create_directories(root + "/far/deep");
    fs::create_symlink("../far/deep", here + "/lnk");
    const Bytes farMap = MapBytes({kFar});
    const Bytes hereMap = MapBytes({kHere});

    struct Case {
        std::string path;  // of m.twl, from `here`
        std::string file;  // the file the kernel finds
    };
    const Case cases[] = {
        {"lnk/../m.twl", root + "/far/m.twl"},
        {here + "/lnk/../m.twl", root + "/far/m.twl"},
        {"lnk/../../here/m.twl", here + "/m.twl"},
        {"sub/../m.twl", here + "/m.twl"},
    };
    for (const Case& c : cases) {
        WriteBytes(root + "/far/m.twl", farMap);
        WriteBytes(here + "/m.twl", hereMap);
        fs::remove(root + "/far/m.xml");
        fs::remove(here + "/m.xml");
        const std::string other = c.file == here + "/m.twl" ? root + "/far/m.twl" : here + "/m.twl";
        const Bytes otherBefore = ReadBytes(other);
        const std::string read = Cat(c.path, here);
        ASSERT_EQ(Bytes(read.begin(), read.end()), ReadBytes(c.file)) << c.path;

        // --text prints what a copy of cat's bytes prints.
        WriteBytes(here + "/copy.twl", Bytes(read.begin(), read.end()));
        const ChildProcess text = Tool(TARNWELL_EXPORT_PROGRAM, {"--text", c.path}, here);
        EXPECT_EQ(text.status, 0) << c.path << text.output;
        EXPECT_EQ(text.output, Tool(TARNWELL_EXPORT_PROGRAM, {"--text", "copy.twl"}, here).output)
            << c.path;

        // The export goes beside the input that the kernel finds.
        const std::string xml = c.path.substr(0, c.path.size() - 4) + ".xml";
        const ChildProcess exported = Tool(TARNWELL_EXPORT_PROGRAM, {"-f", c.path}, here);
        EXPECT_EQ(exported.status, 0) << c.path << exported.output;
        EXPECT_EQ(Cat(xml, here), FormatMapXml(CellsOf(read))) << c.path;
        EXPECT_FALSE(fs::exists(fs::path(other).replace_extension(".xml"))) << c.path;

        // The merge writes OURS where the kernel finds it.
        WriteBytes(here + "/base.twl", Bytes(read.begin(), read.end()));
        Bytes theirs(read.begin(), read.end());
        theirs[kTheirs] = 1;
        WriteBytes(here + "/theirs.twl", theirs);
        const ChildProcess merge =
            Tool(TARNWELL_MERGE_PROGRAM, {"base.twl", c.path, "theirs.twl"}, here);
        EXPECT_EQ(merge.status, 0) << c.path << merge.output;
        const std::string merged = Cat(c.path, here);
        EXPECT_EQ(Bytes(merged.begin(), merged.end()), theirs) << c.path;
        EXPECT_EQ(ReadBytes(c.file), theirs) << c.path;
        EXPECT_EQ(ReadBytes(other), otherBefore) << c.path;
    }

    // An output folder through a link and ".." is the one the kernel finds too.
    WriteBytes(here + "/m.twl", hereMap);
    fs::remove(root + "/far/m.xml");
    fs::remove(here + "/m.xml");
    const ChildProcess exported =
        Tool(TARNWELL_EXPORT_PROGRAM, {"-o", "lnk/..", "sub/../m.twl"}, here);
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_EQ(Cat("lnk/../m.xml", here), FormatMapXml(CellsOf(Cat("m.twl", here))));
    EXPECT_FALSE(fs::exists(here + "/m.xml"));
}

}  // namespace
