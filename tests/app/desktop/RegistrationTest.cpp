// The registration as a whole: every file it writes, as the desktop reads it, and the same
// files planned as an installation's.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "res/Pictures.h"
#include "res/Resource.h"
#include "support/ChildProcess.h"
#include "support/MapBytes.h"

#include "PngPixels.h"
#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// 32, 64, 128 and 256 are whole multiples of the drawn size and are compared pixel by pixel; 16
// and 48 are checked for their dimensions only.
const std::vector<int> kIconSizes{16, 32, 48, 64, 128, 256};

// The desktop entry the registration writes, for the command line `exec`.
std::string ExpectedEntry(const std::string& exec) {
    // The whole file is compared with this, so the order of the keys and the last newline count
    // too. `exec` is put in as given, with its quotes and field code.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Tarnwell\n"
           "GenericName=Maze Map Editor\n"
           "GenericName[ja]=迷路マップ エディター\n"
           "Comment=Edit the maze maps of Grimhold\n"
           "Comment[ja]=Grimhold の迷路マップを編集する\n"
           "Keywords=maze;map;level;editor;Grimhold;twl;\n"
           "Keywords[ja]=迷路;マップ;レベル;エディター;Grimhold;twl;\n"
           "Exec=" +
           exec +
           "\n"
           "MimeType=application/x-tarnwell-map;\n"
           "Icon=net.tarnwell.Tarnwell\n"
           "StartupWMClass=tarnwell\n"
           "Terminal=false\n"
           "Categories=Development;Qt;\n";
}

// Registers once with a templates folder and a thumbnailer, then checks the result twice over: the
// exact bytes of the files, and what the desktop's own tools make of them.
TEST_F(DesktopRegistrationTest, WritesWhatTheDesktopReads) {
    // Templates, thumbnailer and program path must all be set before Run(), which builds the
    // registration from the settings as they are then.
    const fs::path templates = UseTemplates();
    const std::string thumbnailer = UseThumbnailer("bin").string();
    m_settings.programPath = "/opt/tarnwell/bin/tarnwell";
    const desktop::Registration::Result result = Run();

    // The order counts as well: the MIME tool first, then the desktop entry tool. The fixture's
    // runner waits for each, so the queries below find their work done.
    EXPECT_EQ(result.toolsRun,
              (std::vector<std::string>{desktop::kMimeTool, desktop::kDesktopTool}));
    EXPECT_EQ(ReadText(Data(kEntry).string()), ExpectedEntry("\"/opt/tarnwell/bin/tarnwell\" %f"));
    const ChildProcess validation =
        ChildProcess::Run({"desktop-file-validate", Data(kEntry).string()}, Desktop());
    // The validator can print warnings and still end with status 0, so its output has to be empty
    // too.
    EXPECT_EQ(validation.status, 0) << validation.output;
    EXPECT_EQ(validation.output, "");
    EXPECT_EQ(ReadText(Data(kPackage).string()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-tarnwell-map\">\n"
              "    <comment>Tarnwell.Document</comment>\n"
              "    <icon name=\"net.tarnwell.Tarnwell-document\"/>\n"
              "    <glob pattern=\"*.twl\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    // TryExec is a bare path, while Exec is a command line and has the path in quotes. The
    // thumbnailer's caller fills in the size for %s, the input for %i and the output for %o.
    EXPECT_EQ(ReadText(Data(kThumbnailer).string()),
              "[Thumbnailer Entry]\n"
              "TryExec=" +
                  thumbnailer +
                  "\n"
                  "Exec='" +
                  thumbnailer +
                  "' -s %s %i %o\n"
                  "MimeType=application/x-tarnwell-map;\n");
    EXPECT_EQ(ReadText((templates / kTemplate).string()), AsText(testsupport::MapBytes({})));

    // A file with content: the desktop takes every empty file for text. File managers ask
    // GIO; xdg-mime, outside a known desktop, asks File::MimeInfo's mimetype tool.
    const std::string map = m_dir.File("x.twl");
    testsupport::WriteBytes(map, testsupport::MapBytes({31}));
    // The type must come from the *.twl glob, as the package written above has no rule on content.
    EXPECT_EQ(ContentType(map), kMimeType);
    EXPECT_EQ(ChildProcess::Run({"xdg-mime", "query", "filetype", map}, Desktop()).output,
              std::string(kMimeType) + "\n");
    EXPECT_EQ(ChildProcess::Run({"xdg-mime", "query", "default", kMimeType}, Desktop()).output,
              kId + ".desktop\n");

    // Whole multiples of the drawn 32 pixels repeat each pixel; the other sizes are scaled.
    struct Icon {
        std::string path;
        unsigned id;
    };
    const Icon icons[] = {{"apps/" + kId + ".png", IDR_MAINFRAME},
                          {"mimetypes/" + kId + "-document.png", IDR_DOCUMENT_ICON}};
    for (const Icon& icon : icons) {
        // The drawn picture is 32 by 32 pixels in one row-by-row vector, in the same 0xAARRGGBB
        // form as PngPixels, so values compare directly.
        const std::vector<std::uint32_t> drawn = res::ToArgb32(res::IconPicture(icon.id));
        for (const int size : kIconSizes) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            SCOPED_TRACE(folder + "/" + icon.path);
            const std::optional<PngPixels> image =
                PngPixels::Read(Data("icons/hicolor/" + folder + "/" + icon.path));
            // Stops here when the file is missing or broken, as the lines below dereference the
            // image. The size checks likewise come before At(), which does not check its range.
            ASSERT_TRUE(image);
            ASSERT_EQ(image->width, size);
            ASSERT_EQ(image->height, size);
            const int scale = size / 32;
            // The test on size % 32 skips the scaled sizes, and with them a division by zero: for
            // 16, scale is 0.
            for (int y = 0; size % 32 == 0 && y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // At size 64 the scale is 2, so pixel (5, 3) comes from column 2 of row 1,
                    // index 1 * 32 + 2 = 34, as do its neighbours (4, 2), (5, 2) and (4, 3).
                    const std::uint32_t expected =
                        drawn[static_cast<std::size_t>((y / scale) * 32 + x / scale)];
                    ASSERT_EQ(image->At(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

// An installation has the user's files, but names the programs as PATH finds them.
TEST_F(DesktopRegistrationTest, TheInstalledFilesAreTheUsersNamingProgramsByFileName) {
    // Gives the user's registration a thumbnailer to name, so that it has a thumbnailer entry to
    // set against the installed one.
    UseThumbnailer("bin");
    m_settings.runner = nullptr;
    std::map<fs::path, std::string> users;
    for (const fs::path& path : Run().written) {
        // Paths relative to the data folder are the form InstalledFiles() uses, so both maps have
        // the same keys.
        users[path.lexically_relative(m_settings.dataHome)] = ReadText(path.string());
    }
    std::map<fs::path, std::string> installed;
    for (const auto& [path, bytes] : desktop::Registration::InstalledFiles()) {
        EXPECT_TRUE(path.is_relative()) << path;
        installed[path] = bytes;
    }
    // Equal sizes here, and each installed path found among the user's below, together prove that
    // the two sets of paths are the same.
    ASSERT_EQ(installed.size(), users.size());
    for (const auto& [path, bytes] : installed) {
        SCOPED_TRACE(path);
        ASSERT_EQ(users.count(path), 1U);
        if (path == kEntry) {
            EXPECT_EQ(bytes, ExpectedEntry("tarnwell %f"));
        } else if (path == kThumbnailer) {
            // A bare file name stands in both lines, without the quotes that the user's entry puts
            // around its full path.
            EXPECT_EQ(bytes,
                      "[Thumbnailer Entry]\n"
                      "TryExec=tarnwell-thumbnail\n"
                      "Exec=tarnwell-thumbnail -s %s %i %o\n"
                      "MimeType=application/x-tarnwell-map;\n");
        } else {
            EXPECT_EQ(bytes, users[path]);  // the package with its glob, and the icons
        }
    }
}

}  // namespace
}  // namespace desktoptest
