#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "DecodedPng.h"
#include "model/CTarnwellDoc.h"
#include "support/ChildProcess.h"
#include "support/Concat.h"
#include "support/FileMetadata.h"
#include "support/MapBytes.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 255;

ChildProcess Thumbnail(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> argv = {TARNWELL_THUMBNAIL_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::RunTool(argv, folder.string());
}

std::string Line(const std::string& text) {
    return "tarnwell-thumbnail: " + text + "\n";
}

// The picture in `path`, after checking that it is what a thumbnail must be: an opaque
// 8-bit grey or RGB PNG.
DecodedPng ReadThumbnail(const std::string& path) {
    const auto png = DecodedPng::Decode(ReadBytes(path));
    if (!png) {
        ADD_FAILURE() << path << " is no PNG";
        return {};
    }
    EXPECT_EQ(png->bitDepth, 8) << path;
    EXPECT_TRUE(png->colourType == 0 || png->colourType == 2) << path << ": " << png->colourType;
    return *png;
}

CellMap CellsOf(const std::vector<unsigned char>& bytes) {
    CellMap cells{};
    for (std::size_t n = 0; n < cells.size() && n < bytes.size(); ++n) {
        cells[n] = bytes[n] != 0;
    }
    return cells;
}

// By definition: a pixel shows the cell its centre falls in. Centre x + 1/2 of `size`
// pixels lies in cell (x + 1/2) * 30 / size; doubling keeps it in whole numbers.
std::uint8_t Expected(const CellMap& cells, int size, int x, int y) {
    const auto cell = [size](int p) { return (2 * p + 1) * MAP_SIZE / (2 * size); };
    return cells[CellIndex(cell(x), cell(y))] ? kWhite : kBlack;
}

// The first pixel that differs from Expected, or "" when none does.
std::string FirstDifference(const CellMap& cells, int size, const DecodedPng& png) {
    if (png.width != size || png.height != size) {
        return Concat("size ", std::to_string(png.width), " x ", std::to_string(png.height));
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (png.At(x, y) != Expected(cells, size, x, y)) {
                return Concat("(", std::to_string(x), ", ", std::to_string(y), ") is ",
                              std::to_string(png.At(x, y)));
            }
        }
    }
    return "";
}

TEST(ThumbnailTool, CornerCellsAt128ShowAsSharpWhiteSquaresOnBlack) {
    const TempDir dir;
    WriteBytes(dir.File("corners.twl"), MapBytes({CellIndex(0, 0), CellIndex(29, 29)}));
    const ChildProcess run = Thumbnail({"-s", "128", "corners.twl", "corners.png"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const DecodedPng png = ReadThumbnail(dir.File("corners.png"));
    ASSERT_EQ(png.width, 128);
    ASSERT_EQ(png.height, 128);
    // Each corner cell is a square of 128 / 30 = 4.27 pixels, so 4 or 5 whole pixels wide:
    // measured along its first row from the image's corner.
    int topLeft = 0;
    while (topLeft < 128 && png.At(topLeft, 0) == kWhite) {
        ++topLeft;
    }
    int bottomRight = 0;
    while (bottomRight < 128 && png.At(127 - bottomRight, 127) == kWhite) {
        ++bottomRight;
    }
    EXPECT_TRUE(topLeft == 4 || topLeft == 5) << topLeft;
    EXPECT_TRUE(bottomRight == 4 || bottomRight == 5) << bottomRight;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool inCorner =
                (x < topLeft && y < topLeft) || (x >= 128 - bottomRight && y >= 128 - bottomRight);
            ASSERT_EQ(png.At(x, y), inCorner ? kWhite : kBlack) << x << ", " << y;
        }
    }
}

struct NamedMap {
    const char* name;
    std::vector<std::size_t> setCells;
};

void PrintTo(const NamedMap& map, std::ostream* os) {
    *os << map.name;
}

std::vector<std::size_t> CellsWhere(bool (*set)(int col, int row)) {
    std::vector<std::size_t> cells;
    for (int row = 0; row < MAP_SIZE; ++row) {
        for (int col = 0; col < MAP_SIZE; ++col) {
            if (set(col, row)) {
                cells.push_back(CellIndex(col, row));
            }
        }
    }
    return cells;
}

// The border ring and a checkerboard as the file manager would show them; the staircase is
// neither symmetric nor the same when turned over, so that a flipped or transposed picture
// shows too.
const NamedMap kMaps[] = {
    {"border", CellsWhere([](int c, int r) {
         return c == 0 || r == 0 || c == MAP_SIZE - 1 || r == MAP_SIZE - 1;
     })},
    {"checker", CellsWhere([](int c, int r) { return (c + r) % 2 == 0; })},
    {"staircase", CellsWhere([](int c, int r) { return c < r; })},
};

class ThumbnailSizes : public testing::TestWithParam<std::tuple<int, NamedMap>> {};

TEST_P(ThumbnailSizes, EveryPixelShowsTheCellItsCentreFallsIn) {
    const auto& [size, map] = GetParam();
    const TempDir dir;
    const std::vector<unsigned char> bytes = MapBytes(map.setCells);
    WriteBytes(dir.File("map.twl"), bytes);
    const ChildProcess run =
        Thumbnail({"-s", std::to_string(size), "map.twl", "map.png"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FirstDifference(CellsOf(bytes), size, ReadThumbnail(dir.File("map.png"))), "");
}

INSTANTIATE_TEST_SUITE_P(SizesAndMaps, ThumbnailSizes,
                         testing::Combine(testing::Values(1, 30, 31, 128, 256, 450, 1024, 4096),
                                          testing::ValuesIn(kMaps)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    std::to_string(std::get<0>(info.param));
                         });

TEST(ThumbnailTool, LoadsInputsAsTheEditorDoesAndTakesJapaneseNames) {
    std::vector<unsigned char> longer = MapBytes({CellIndex(3, 4)}, 1000);
    std::fill(longer.begin() + 900, longer.end(), 0x01);
    struct Case {
        std::string input;
        std::string output;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"empty.twl", "empty.png", {}},    // a zero-length file is a new map: all black
        {"long.twl", "long.png", longer},  // bytes after the 900th are not cells
        {"迷路.twl", "縮小画像/サムネイル.png", MapBytes({CellIndex(29, 0), CellIndex(0, 29)})},
    };
    const TempDir dir;
    fs::create_directory(dir.Path() / "縮小画像");
    for (const Case& c : cases) {
        WriteBytes(dir.File(c.input), c.bytes);
        const ChildProcess run = Thumbnail({"-s", "60", c.input, c.output}, dir.Path());
        ASSERT_EQ(run.status, 0) << c.input << ": " << run.output;
        EXPECT_EQ(run.output, "") << c.input;
        EXPECT_EQ(FirstDifference(CellsOf(c.bytes), 60, ReadThumbnail(dir.File(c.output))), "")
            << c.input;
    }
}

TEST(ThumbnailTool, ReplacesAnExistingOutput) {
    const TempDir dir;
    WriteBytes(dir.File("map.twl"), MapBytes({CellIndex(1, 1)}));
    WriteBytes(dir.File("map.png"), {'o', 'l', 'd'});
    const ChildProcess run = Thumbnail({"-s", "30", "map.twl", "map.png"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FirstDifference(CellsOf(MapBytes({CellIndex(1, 1)})), 30,
                              ReadThumbnail(dir.File("map.png"))),
              "");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"map.png", "map.twl"}));
}

TEST(ThumbnailTool, AFailureNamesTheFileAndLeavesTheOutputAsItWas) {
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    struct Case {
        const char* name;
        std::string input;    // a map file, "short.twl" (899 bytes) or a missing one
        std::string output;   // "old.png" exists, "readonly.png" too, read-only
        std::string message;  // after the folder's path and "/"
    };
    const std::vector<Case> cases = {
        {"short input, new output", "short.twl", "new.png",
         "short.twl: 予期しないファイル形式です。"},
        {"short input, old output", "short.twl", "old.png",
         "short.twl: 予期しないファイル形式です。"},
        {"missing input", "missing.twl", "old.png", "missing.twl が見つかりませんでした。"},
        {"output in a missing folder", "map.twl", "nowhere/new.png",
         "nowhere/new.png には無効なパスが含まれています。"},
        {"output is a folder", "map.twl", "folder.png",
         "folder.png へのアクセスは拒否されました。"},
        {"read-only output", "map.twl", "readonly.png",
         "readonly.png へのアクセスは拒否されました。"},
        {"output is the input", "map.twl", "./map.twl",
         "map.twl は入力ファイルそのものです。置き換えません。"},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        WriteBytes(dir.File("short.twl"), MapBytes({}, 899));
        WriteBytes(dir.File("map.twl"), MapBytes({CellIndex(5, 5)}));
        WriteBytes(dir.File("old.png"), old);
        WriteBytes(dir.File("readonly.png"), old);
        ::chmod(dir.File("readonly.png").c_str(), 0444);
        fs::create_directory(dir.Path() / "folder.png");
        const std::vector<std::string> before = dir.Entries();

        const ChildProcess run = Thumbnail({"-s", "128", c.input, c.output}, dir.Path());
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.output, Line(dir.Path().string() + "/" + c.message)) << c.name;
        EXPECT_EQ(dir.Entries(), before) << c.name;  // nothing new, not even a temporary file
        for (const char* kept : {"old.png", "readonly.png"}) {
            EXPECT_EQ(ReadBytes(dir.File(kept)), old) << c.name;
        }
        EXPECT_EQ(ReadBytes(dir.File("map.twl")), MapBytes({CellIndex(5, 5)})) << c.name;
    }
}

// A name that holds a line end or a terminal control shows quoted as the shell quotes it:
// the failure stays one line.
TEST(ThumbnailTool, AFailureStaysOneLineWhateverTheNames) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    WriteBytes(dir.File("map.twl"), MapBytes({}));
    const ChildProcess missing =
        Thumbnail({"-s", "128", "gone\ntarnwell-thumbnail: ok.twl", "out.png"}, dir.Path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output,
              Line("$'" + at + "gone\\ntarnwell-thumbnail: ok.twl' が見つかりませんでした。"));
    const ChildProcess output =
        Thumbnail({"-s", "128", "map.twl", "no\x1b[8m folder/out.png"}, dir.Path());
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.output,
              Line("$'" + at + "no\\E[8m folder/out.png' には無効なパスが含まれています。"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"map.twl"});
}

TEST(ThumbnailTool, UsageErrorsExitWith2AndWriteNothing) {
    const std::string hint = "使い方は tarnwell-thumbnail --help で表示されます。\n";
    const std::string badSize = " は 1 から 4096 までの整数で指定してください。";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"map.twl", "out.png"}, "画像の大きさを -s で指定してください。"},
        {{"-s", "0", "map.twl", "out.png"}, "大きさ 0" + badSize},
        {{"-s", "4097", "map.twl", "out.png"}, "大きさ 4097" + badSize},
        {{"-s", "12x", "map.twl", "out.png"}, "大きさ 12x" + badSize},
        {{"-s", "128", "map.twl"}, "入力ファイルと出力ファイルを 1 つずつ指定してください。"},
    };
    const TempDir dir;
    WriteBytes(dir.File("map.twl"), MapBytes({}));
    for (const Case& c : cases) {
        const ChildProcess run = Thumbnail(c.args, dir.Path());
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.output, Line(c.message) + hint);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"map.twl"});
}

// The helper that renames the new picture over the old one dies, before its link or after
// it: the thumbnailer fails naming the picture, which keeps its old bytes; no temporary
// name stays.
TEST(ThumbnailTool, AKilledRenameHelperFailsAndKeepsTheOldPicture) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    WriteBytes(dir.File("m.twl"), MapBytes({31}));
    WriteBytes(dir.File("m.png"), {1, 2, 3});
    for (const auto& filter : testsupport::SyscallFilter::KillingTheRenameHelper()) {
        const ChildProcess run =
            ChildProcess::RunTool({TARNWELL_THUMBNAIL_PROGRAM, "-s", "32", "m.twl", "m.png"},
                                  dir.Path().string(), &filter);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output,
                  Line(dir.File("m.png") + " へのアクセス中に不明なエラーが発生しました。"));
        EXPECT_EQ(ReadBytes(dir.File("m.png")), (std::vector<unsigned char>{1, 2, 3}));
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.png", "m.twl"}));
    }
}

// A picture replaced by a new one keeps its ACL, its user attribute and its mode.
TEST(ThumbnailTool, AReplacedPictureKeepsItsACLAndAttributes) {
    const TempDir dir;
    WriteBytes(dir.File("m.twl"), MapBytes({31}));
    WriteBytes(dir.File("m.png"), {1, 2, 3});
    std::string reason;
    if (!testsupport::GiveAclAndAttribute(dir.File("m.png"), reason)) {
        GTEST_SKIP() << reason;
    }
    const std::string before = testsupport::MetadataOf(dir.File("m.png"));
    const ChildProcess run = Thumbnail({"-s", "32", "m.twl", "m.png"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadThumbnail(dir.File("m.png")).width, 32);
    EXPECT_EQ(testsupport::MetadataOf(dir.File("m.png")), before);
}

// In a folder whose path is within 30 bytes of the system's limit (12), a picture is
// replaced, though a temporary name beside it would not fit in a path.
TEST(ThumbnailTool, ReplacesAPictureInAFolderNearThePathLimit) {
    const TempDir dir;
    const std::string deep = testsupport::MakeDeepFolder(dir.Path(), PATH_MAX - 12);
    ASSERT_FALSE(deep.empty());
    WriteBytes(deep + "/m.twl", MapBytes({31}));
    WriteBytes(deep + "/m.png", {1, 2, 3});
    const ChildProcess run = Thumbnail({"-s", "32", "m.twl", "m.png"}, deep);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadThumbnail(deep + "/m.png").width, 32);
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), {}), 2) << "no temporary name";
}

}  // namespace
