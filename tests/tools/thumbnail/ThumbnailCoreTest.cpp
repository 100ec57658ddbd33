/*
 * Checks the thumbnail code in process, from the smallest piece up: the sampling arithmetic, the
 * argument parser, the command built around it, and the PNG writer. The parser and command tests
 * run tables of cases, comparing whole messages as well as results. The writer tests send their
 * output to a memory file. One decodes it again with libpng to compare pixels, and the others make
 * the file, the library or the row source fail midway.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DecodedPng.h"
#include "framework/FileException.h"
#include "framework/MemoryFile.h"
#include "tools/thumbnail/PngWriting.h"
#include "tools/thumbnail/ThumbnailImage.h"
#include "tools/thumbnail/ThumbnailProgram.h"

namespace {

using Args = std::vector<std::string>;

// The expected values follow from whole-number arithmetic: (2 * index + 1) * 450 / (2 *
// targetSize), rounded down. For index 1 of 2 that is 3 * 450 / 4 = 337.5, so 337.
TEST(NearestSample, TakesTheSourcePixelUnderEachCentre) {
    struct Case {
        int index;
        int targetSize;
        int expected;  // in a row of 450
    };
    // A row of 450 gives each of the 30 cells 15 pixels. At 128, index 3 takes pixel 12, still in
    // the first cell, while index 4 takes pixel 15, the first of the second cell, so an error of
    // one pixel there would move a cell's edge.
    const Case cases[] = {
        {0, 1, 225},  // the one pixel's centre is the row's middle
        {0, 2, 112},
        {1, 2, 337},
        {0, 30, 7},
        {29, 30, 442},  // one pixel per cell: each
                        // cell's middle
        {0, 128, 1},
        {3, 128, 12},
        {4, 128, 15},
        {127, 128, 448},
        {0, 450, 0},
        {449, 450, 449},  // the same size: the same pixel
        {0, 900, 0},
        {1, 900, 0},
        {2, 900, 1},
        {899, 900, 449},
        {0, 4096, 0},
        {4095, 4096, 449},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestSample(c.index, c.targetSize, 450), c.expected)
            << c.index << " of " << c.targetSize;
    }
}

TEST(ThumbnailOptions, AcceptedForms) {
    struct Case {
        Args args;
        int size;
        std::string input;
        std::string output;
    };
    // A repeated size option takes the last value, a leading zero stays decimal (0256 is 256, not
    // octal 174), "--" turns later dashed names into operands, and a lone "-" is an operand as
    // well.
    const std::vector<Case> cases = {
        {{"-s", "128", "in.twl", "out.png"}, 128, "in.twl", "out.png"},
        {{"-s128", "in.twl", "out.png"}, 128, "in.twl", "out.png"},
        {{"--size", "1", "in.twl", "out.png"}, 1, "in.twl", "out.png"},
        {{"--size=4096", "in.twl", "out.png"}, 4096, "in.twl", "out.png"},
        {{"in.twl", "-s", "0256", "out.png"}, 256, "in.twl", "out.png"},
        {{"-s", "5", "-s", "7", "in.twl", "out.png"}, 7, "in.twl", "out.png"},
        {{"-s", "9", "--", "-in.twl", "--out.png"}, 9, "-in.twl", "--out.png"},
        {{"-s", "9", "-", "out.png"}, 9, "-", "out.png"},
    };
    for (const Case& c : cases) {
        const ParsedThumbnailOptions parsed = ParseThumbnailOptions(c.args);
        EXPECT_EQ(parsed.error, "") << c.args[0];
        EXPECT_EQ(parsed.options.action, ThumbnailOptions::Action::run);
        EXPECT_EQ(parsed.options.size, c.size) << c.args[0];
        EXPECT_EQ(parsed.options.input, c.input);
        EXPECT_EQ(parsed.options.output, c.output);
    }
}

// Arguments are judged from left to right: "-h -s 0" is help, but "-s 0 --help" is an error. An
// error leaves the action at run, so a caller must look at the error before acting on it.
TEST(ThumbnailOptions, TheFirstOfHelpVersionOrAnErrorDecides) {
    using Action = ThumbnailOptions::Action;
    struct Case {
        Args args;
        Action action;
        std::string error;
    };
    // The word after -s is its value even when it starts with a dash, so "-1" is reported as a bad
    // size and not as an unknown option. 99999999999 does not fit in 32 bits and must be refused,
    // not wrapped into range.
    const std::vector<Case> cases = {
        {{"--help"}, Action::help, ""},
        {{"-h", "-s", "0"}, Action::help, ""},
        {{"--version", "--bogus"}, Action::version, ""},
        {{"-s", "0", "--help"},
         Action::run,
         "大きさ 0 は 1 から 4096 までの整数で指定してください。"},
        {{"-x", "--help"}, Action::run, "不明なオプションです: -x"},
        {{"--bogus=1"}, Action::run, "不明なオプションです: --bogus"},
        {{"--help=1"}, Action::run, "オプション --help には値を指定できません。"},
        {{"--size"}, Action::run, "オプション --size には大きさを指定してください。"},
        {{"a", "b", "-s"}, Action::run, "オプション -s には大きさを指定してください。"},
        {{"-s", "-1", "a", "b"},
         Action::run,
         "大きさ -1 は 1 から 4096 までの整数で指定してください。"},
        {{"-s", "+12", "a", "b"},
         Action::run,
         "大きさ +12 は 1 から 4096 までの整数で指定してください。"},
        {{"--size=", "a", "b"},
         Action::run,
         "大きさ  は 1 から 4096 までの整数で指定してください。"},
        {{"-s", "99999999999", "a", "b"},
         Action::run,
         "大きさ 99999999999 は 1 から 4096 までの整数で指定してください。"},
        {{"-s", "8", "a", "b", "c"},
         Action::run,
         "入力ファイルと出力ファイルを 1 つずつ指定してください。"},
        {{}, Action::run, "画像の大きさを -s で指定してください。"},
    };
    for (const Case& c : cases) {
        const ParsedThumbnailOptions parsed = ParseThumbnailOptions(c.args);
        // The last case has no arguments, so args[0] cannot serve as its label.
        const std::string first = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(parsed.options.action, c.action) << first;
        EXPECT_EQ(parsed.error, c.error) << first;
    }
}

TEST(ThumbnailCommand, HelpAndVersionGoToStandardOutputAndUsageErrorsToStandardError) {
    const std::string hint = "使い方は tarnwell-thumbnail --help で表示されます。\n";
    struct Case {
        Args args;
        int status;
        std::string outStart;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--help"},
         0,
         "使い方: tarnwell-thumbnail -s 大きさ 入力ファイル.twl 出力ファイル.png\n",
         ""},
        {{"--version"}, 0, "tarnwell-thumbnail " TARNWELL_VERSION "\n", ""},
        {{"-s", "12x", "a", "b"},
         2,
         "",
         "tarnwell-thumbnail: 大きさ 12x は 1 から 4096 までの整数で指定してください。\n" + hint},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunThumbnailCommand(c.args, out, err), c.status) << c.args[0];
        // Just the start is compared, which lets the help text go on after its first line.
        EXPECT_EQ(out.str().substr(0, c.outStart.size()), c.outStart) << c.args[0];
        // An empty outStart matches any output above; this check makes it mean that nothing was
        // printed.
        EXPECT_EQ(out.str().empty(), c.outStart.empty()) << c.args[0];
        EXPECT_EQ(err.str(), c.err) << c.args[0];
    }
}

// Grey levels that differ from row to row and pixel to pixel, so that a row out of place
// or out of order shows.
std::uint8_t Level(int x, int y) {
    // The sum wraps at 256: pixel (36, 4) is 252 + 52 = 304, stored as 48. Neighbours still
    // differ, by 7 along a row and by 13 down a column.
    return static_cast<std::uint8_t>(x * 7 + y * 13);
}

TEST(WriteGreyPng, WritesAnOpaque8BitGreyImageOfTheRowsInOrder) {
    fw::MemoryFile file;
    std::vector<int> asked;
    WriteGreyPng(file, 37, 5, [&asked](int y, std::uint8_t* row) {
        asked.push_back(y);
        for (int x = 0; x < 37; ++x) {
            row[x] = Level(x, y);
        }
    });
    // Each row is requested once, from the top down.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4}));
    const auto png = DecodedPng::Decode(file.GetBytes());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->bitDepth, 8);
    // The decoder converts to grey whatever the file holds, so the pixel comparison alone would
    // not notice an RGB or alpha file.
    EXPECT_EQ(png->colourType, 0);
    // The size must match before the loops run, because At does no bounds check.
    ASSERT_EQ(png->width, 37);
    ASSERT_EQ(png->height, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 37; ++x) {
            ASSERT_EQ(png->At(x, y), Level(x, y)) << x << ", " << y;
        }
    }
}

void Black(int /*y*/, std::uint8_t* /*row*/) {}

// Failures inside the image library's calls come back as C++ exceptions; the sanitizer
// build checks that nothing leaks or is left half destroyed on the way.
TEST(WriteGreyPng, AFileFailureComesBackAsTheFilesOwnException) {
    // The limits stop the writer at different stages: 0 at the first byte, 8 right after the PNG
    // signature, 40 just past the header chunk, which ends at byte 33, and 100 further on.
    for (const std::size_t capacity : {0, 8, 40, 100}) {
        fw::MemoryFile file;
        file.SetCapacity(capacity);
        try {
            WriteGreyPng(file, 64, 64, [](int y, std::uint8_t* row) {
                for (int x = 0; x < 64; ++x) {
                    row[x] = Level(x, y);
                }
            });
            ADD_FAILURE() << "no failure at capacity " << capacity;
        } catch (const fw::FileException& failure) {
            // The cause must survive the trip through the library; an exception of another type
            // would escape this handler and fail the test.
            EXPECT_EQ(failure.GetCause(), fw::FileException::diskFull) << capacity;
        }
    }
}

TEST(WriteGreyPng, ALibraryFailureAndARowSourceFailurePassThrough) {
    fw::MemoryFile file;
    // PNG does not allow a width of zero, so the library itself refuses this image.
    EXPECT_THROW(WriteGreyPng(file, 0, 4, Black), PngError);
    EXPECT_THROW(WriteGreyPng(file, 4, 4,
                              [](int y, std::uint8_t*) {
                                  // Throwing at the third row means that the writer is already
                                  // under way when it has to unwind.
                                  if (y == 2) {
                                      throw std::runtime_error("row");
                                  }
                              }),
                 std::runtime_error);
}

}  // namespace
