/*
 * Runs DesktopRegistration against throwaway home, data and config folders and checks what it
 * leaves there: file texts, icon pixels, the tools it ran, and how GIO, xdg-mime,
 * desktop-file-validate and a thumbnail factory imitated with GLib take the result. The fixture
 * holds one Settings value; a test changes it, calls Run() and then reads the files through
 * Data(), which follows the data home set at that moment. Tables of cases that run the
 * registration move the data home or the home folder for each row, so that rows do not see each
 * other's files. Tests that need caches built keep the fixture's waiting runner.
 */
#include "app/DesktopRegistration.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/ApplicationId.h"
#include "res/Pictures.h"
#include "res/Resource.h"
#include "support/ChildProcess.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

namespace {

// Defined first because the strings below are built from it at start-up, in the order of their
// definition. kEntry, kPackage and kThumbnailer are relative to a data folder, the user's or a
// system one; kTemplate is a bare file name inside the templates folder.
const std::string kId = kApplicationId;
const std::string kEntry = "applications/" + kId + ".desktop";
const std::string kPackage = "mime/packages/" + kId + ".xml";
const std::string kThumbnailer = "thumbnailers/" + kId + ".thumbnailer";
const std::string kTemplate = "Tarnwell.Document.twl";
constexpr const char* kMimeType = "application/x-tarnwell-map";
const std::vector<int> kIconSizes{16, 32, 48, 64, 128, 256};

std::string AsText(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The value of `key` in a desktop entry's text; nothing when the key is absent.
std::optional<std::string> EntryValue(const std::string& entry, const std::string& key) {
    // The newline ties the key to the start of a line, so asking for "Name" does not stop at
    // "GenericName=". A key on the very first line would not be found, but there an entry has its
    // group header.
    const std::string start = "\n" + key + "=";
    const std::size_t at = entry.find(start);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t from = at + start.size();
    // On a last line without a newline, find gives npos; the count is then larger than what is
    // left, and substr stops at the end of the text.
    return entry.substr(from, entry.find('\n', from) - from);
}

// Every file under `root` with its modification time.
std::map<fs::path, fs::file_time_type> Stamps(const fs::path& root) {
    // Two of these maps, taken before and after a run, differ where a file was added, removed or
    // written again, even if it was written with the same bytes. Folders are left out.
    std::map<fs::path, fs::file_time_type> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            stamps[entry.path()] = entry.last_write_time();
        }
    }
    return stamps;
}

// The processes, this one's children or not, for which `match` holds, given the program they
// run and their arguments, each ended by a NUL character.
std::vector<pid_t> Processes(
    const std::function<bool(const fs::path& exe, const std::string& cmdline)>& match) {
    std::vector<pid_t> found;
    // The overloads with an error code keep the walk from throwing; a failure to read /proc ends
    // it with what was found so far.
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only names made of digits are process ids; entries such as /proc/self or /proc/meminfo
        // are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // The link cannot be read for a kernel thread, for a process this user may not inspect, or
        // for one that has ended since the folder was listed. The process is then left out without
        // asking match.
        std::error_code gone;
        const fs::path exe = fs::read_symlink(it->path() / "exe", gone);
        std::ifstream in(it->path() / "cmdline", std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (!gone && match(exe, cmdline)) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

// Every entry under `root`, folders too, relative to it.
std::set<fs::path> Listing(const fs::path& root) {
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Worked out from the text of the paths, without resolving links, so a symbolic link is
        // listed under its own name.
        entries.insert(entry.path().lexically_relative(root));
    }
    return entries;
}

// A thumbnailer entry as a GLib thumbnail factory reads it: the command it runs for `input`
// and `output` at `size` (Exec split as the shell does, then the codes expanded inside each
// word), and the TryExec program it looks for on PATH. Empty when the factory would refuse it.
struct FactoryView {
    std::vector<std::string> argv;
    std::string tryExec;
    bool forOurType = false;
};

// Works on one word after the shell split, so a value with blanks or quotes stays inside its
// argument. Inserted values are not scanned again: with size 128, "%s" becomes "128" and "50%%"
// becomes "50%", while a "%s" that is part of the output's name stays as it is.
std::string Expanded(std::string_view word, int size, const std::string& input,
                     const std::string& output) {
    std::string expanded;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            expanded += word[i];
            continue;
        }
        // A '%' that ends the word has no code; the NUL stands for that case and nothing is added.
        const char code = i + 1 < word.size() ? word[++i] : '\0';
        if (code == 's') {
            expanded += std::to_string(size);
        } else if (code == 'i') {
            expanded += input;
        } else if (code == 'o') {
            expanded += output;
        } else if (code == 'u') {
            // Null when the input is not an absolute path; the code then expands to nothing.
            gchar* uri = g_filename_to_uri(input.c_str(), nullptr, nullptr);
            expanded += uri != nullptr ? uri : "";
            g_free(uri);
        } else if (code == '%') {
            expanded += '%';
        } else if (code != '\0') {
            expanded += code;  // an unknown code loses its '%'
        }
    }
    return expanded;
}

// Undoes the layers of an entry in the order in which a factory meets them. The stored Exec text
// 'it'\\''s 100%% \\/x' leaves the key file as 'it'\''s 100%% \/x', leaves the shell split as the
// single word it's 100%% \/x, and leaves Expanded as it's 100% \/x. Another order would let a
// quote or a percent sign in a folder's name change the command.
FactoryView ReadAsFactory(const fs::path& entry, int size, const std::string& input,
                          const std::string& output) {
    constexpr const char* kGroup = "Thumbnailer Entry";
    FactoryView view;
    GKeyFile* file = g_key_file_new();
    // These start as null because the chain of conditions below can stop at any step, while the
    // frees at the end run in either case; g_free and g_strfreev accept null.
    gchar* exec = nullptr;
    gchar* tryExec = nullptr;
    gchar** types = nullptr;
    gchar** words = nullptr;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr) &&
        (exec = g_key_file_get_string(file, kGroup, "Exec", nullptr)) != nullptr &&
        (types = g_key_file_get_string_list(file, kGroup, "MimeType", nullptr, nullptr)) !=
            nullptr &&
        g_shell_parse_argv(exec, nullptr, &words, nullptr)) {
        for (gchar** word = words; *word != nullptr; ++word) {
            view.argv.push_back(Expanded(*word, size, input, output));
        }
        for (gchar** type = types; *type != nullptr; ++type) {
            view.forOurType = view.forOurType || std::string(*type) == kMimeType;
        }
        // TryExec is a plain path and not a command line: it has the key file's escapes but no
        // shell quotes and no field codes, so it is taken as read. A missing key leaves the field
        // empty and does not refuse the entry.
        tryExec = g_key_file_get_string(file, kGroup, "TryExec", nullptr);
        view.tryExec = tryExec != nullptr ? tryExec : "";
    }
    g_strfreev(words);
    g_strfreev(types);
    g_free(tryExec);
    g_free(exec);
    g_key_file_free(file);
    return view;
}

// Whether the factory finds the TryExec program, as it does before it uses the entry.
bool FoundOnPath(const std::string& program) {
    // For an absolute path GLib does not search PATH; it only checks that the path is an
    // executable file and not a folder. A bare name is looked up in the PATH of this process.
    gchar* found = g_find_program_in_path(program.c_str());
    g_free(found);
    return found != nullptr;
}

// The desktop entry the registration writes, for the command line `exec`.
std::string ExpectedEntry(const std::string& exec) {
    // The command is inserted as it stands, so the caller passes it already quoted, escaped and
    // with its %f. The comparison is byte for byte: a change to the order of the keys or to a
    // translation in the registration has to be made here too.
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

// Gives each test a temporary folder of its own and settings that point into it. Run() uses the
// settings as they are at the call, so a test first sets its paths and then runs; calling Run()
// again on the same folders plays a later start of the program.
class DesktopRegistrationTest : public ::testing::Test {
  protected:
    DesktopRegistrationTest() {
        // Only the home folder is made here. The data home below it does not exist yet, so a first
        // run also has to create the folders it writes into.
        fs::create_directories(Home());
        m_settings.programPath = TARNWELL_PROGRAM;
        m_settings.windowClass = "tarnwell";
        m_settings.home = Home();
        m_settings.dataHome = Home() / ".local" / "share";
        m_settings.dataDirs = {"/usr/share"};
        m_settings.configHome = Home() / ".config";
        // The thumbnailers these tests make lie in their folder: as if it were /usr.
        m_settings.sandboxVisible = m_dir.Path();
        // The tools run to their end, so that a test sees what they made.
        m_settings.runner = [](const std::string& program,
                               const std::vector<std::string>& arguments) {
            std::vector<std::string> argv{program};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            // The tool gets a copy of this process's environment, so that it has the same PATH and
            // the rest.
            std::vector<std::string> environment;
            for (char** variable = environ; *variable != nullptr; ++variable) {
                environment.emplace_back(*variable);
            }
            ChildProcess::Run(argv, environment, {}, ChildProcess::Output::discarded);
        };
    }

    fs::path Home() const { return m_dir.Path() / "home"; }

    // The built thumbnailer, copied into `folder` under the test's folder and named in the
    // settings.
    fs::path UseThumbnailer(const std::string& folder) {
        // Sets thumbnailerPath as a side effect, so after several calls the last one counts.
        // copy_file refuses to overwrite and throws, which is why a test that calls this once per
        // row needs a different folder name each time.
        const fs::path thumbnailer = m_dir.Path() / folder / DesktopRegistration::kThumbnailerName;
        fs::create_directories(thumbnailer.parent_path());
        fs::copy_file(TARNWELL_THUMBNAILER, thumbnailer);
        m_settings.thumbnailerPath = thumbnailer.string();
        return thumbnailer;
    }
    fs::path Data(const std::string& relative) const { return m_settings.dataHome / relative; }
    DesktopRegistration::Result Run() const { return DesktopRegistration(m_settings).Run(); }

    // A templates folder under the home folder, named in user-dirs.dirs.
    fs::path UseTemplates(const std::string& name = "Templates") {
        // The file gets the literal text $HOME, which the registration has to resolve against
        // m_settings.home. The folder is made first because a templates folder that does not exist
        // gets no template.
        fs::create_directories(Home() / name);
        fs::create_directories(m_settings.configHome);
        WriteText((m_settings.configHome / "user-dirs.dirs").string(),
                  "XDG_TEMPLATES_DIR=\"$HOME/" + name + "\"\n");
        return Home() / name;
    }

    // The environment in which the desktop's tools see this registration and nothing of the
    // user's: no session bus, no display.
    std::vector<std::string> Desktop() const {
        // Built from the settings at each call, so it has to be asked for after a test has moved
        // its data home. /usr/share stays in the list, which keeps the machine's own MIME types
        // visible next to the registered one.
        const char* path = std::getenv("PATH");
        return {"HOME=" + Home().string(),
                "XDG_DATA_HOME=" + m_settings.dataHome.string(),
                "XDG_CONFIG_HOME=" + m_settings.configHome.string(),
                "XDG_DATA_DIRS=/usr/share",
                "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
                "QT_QPA_PLATFORM=offscreen"};
    }

    // What file managers take the file for: GIO's content type, as `gio info` shows it; or
    // all that gio said when it shows none.
    std::string ContentType(const std::string& path) const {
        const std::string key = "standard::content-type: ";
        const std::string output =
            ChildProcess::Run({"gio", "info", "-a", "standard::content-type", path}, Desktop())
                .output;
        // Searched for instead of expected at a fixed place, because gio prints other lines before
        // the attribute.
        const std::size_t at = output.find(key);
        if (at == std::string::npos) {
            return output;
        }
        const std::size_t from = at + key.size();
        return output.substr(from, output.find('\n', from) - from);
    }

    testsupport::TempDir m_dir;
    DesktopRegistration::Settings m_settings;
};

// The program's runner returns only once the tool has ended: a cache tool still writing
// after the program (or a test) has removed its folders would leave them behind again.
TEST(DesktopRegistrationRunner, ReturnsOnceTheToolHasEnded) {
    const testsupport::TempDir dir;
    const std::string tool = dir.File("slow tool");
    // The pause comes before the write, so a runner that returned right after starting the tool
    // would leave the next check without its file. The blank in the tool's name would split it in
    // two if the name went through a shell unquoted.
    WriteText(tool, "#!/bin/sh\nsleep 0.3\necho done > \"$1\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    DesktopRegistration::WaitingRunner()(tool, {dir.File("written")});
    EXPECT_EQ(ReadText(dir.File("written")), "done\n");

    // A program that cannot be started is no failure of the registration.
    EXPECT_NO_THROW(DesktopRegistration::WaitingRunner()(dir.File("missing"), {}));
}

TEST_F(DesktopRegistrationTest, WritesWhatTheDesktopReads) {
    const fs::path templates = UseTemplates();
    const std::string thumbnailer = UseThumbnailer("bin").string();
    // A fixed path instead of the built program's, so that the expected text is the same on every
    // machine. Only the entry's text and its registration are checked here; the program is not
    // started.
    m_settings.programPath = "/opt/tarnwell/bin/tarnwell";
    const DesktopRegistration::Result result = Run();

    // Comparing vectors also fixes the order: the MIME tool runs before the desktop tool.
    EXPECT_EQ(result.toolsRun, (std::vector<std::string>{DesktopRegistration::kMimeTool,
                                                         DesktopRegistration::kDesktopTool}));
    // The texts are compared whole, because a reader of these formats may ignore a line it does
    // not understand. The tools asked further down then show that the files also have their
    // effect.
    EXPECT_EQ(ReadText(Data(kEntry).string()), ExpectedEntry("\"/opt/tarnwell/bin/tarnwell\" %f"));
    const ChildProcess validation =
        ChildProcess::Run({"desktop-file-validate", Data(kEntry).string()}, Desktop());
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
        const std::vector<std::uint32_t> drawn = res::ToArgb32(res::IconPicture(icon.id));
        for (const int size : kIconSizes) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            SCOPED_TRACE(folder + "/" + icon.path);
            // Converted so that the pixels have the same layout as the drawn ones whatever the PNG
            // was stored as. A missing or unreadable file gives a null image, whose size fails the
            // next check before any pixel is read.
            const QImage image =
                QImage(QString::fromStdString(Data("icons/hicolor/" + folder + "/" + icon.path)))
                    .convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(size, size));
            // Meaningful only for multiples of 32. For 16 it is 0, but the loop's condition size %
            // 32 == 0 keeps that size, and 48 too, from reaching the division.
            const int scale = size / 32;
            for (int y = 0; size % 32 == 0 && y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // The source pixel is found by dividing both coordinates by the scale. In the
                    // 128-pixel icon the scale is 4, so pixel (5, 9) must equal the drawn pixel
                    // (1, 2), at index 2 * 32 + 1 = 65.
                    const std::uint32_t expected =
                        drawn[static_cast<std::size_t>((y / scale) * 32 + x / scale)];
                    // An assertion that ends the test, so a wrong icon is reported by its first
                    // bad pixel and not by thousands of them.
                    ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(DesktopRegistrationTest, ExecQuotesTheProgramPath) {
    struct Case {
        std::string program;
        std::optional<std::string> exec;  // none: no entry is written
    };
    // Two layers of escapes meet in Exec. Inside the quoted argument a backslash goes before a
    // double quote, a backquote, a dollar sign and a backslash; the entry's own string rules then
    // double each backslash. A quote thus ends up behind two backslashes, and one backslash
    // becomes four. A percent sign is doubled so that it is not read as a field code. Control
    // characters, bytes that are not UTF-8, and relative or empty paths give no entry.
    const Case cases[] = {
        {"/opt/tarnwell/tarnwell", R"("/opt/tarnwell/tarnwell" %f)"},
        {"/opt/My Games/tarnwell", R"("/opt/My Games/tarnwell" %f)"},
        {R"(/opt/say "hi"/tarnwell)", R"("/opt/say \\"hi\\"/tarnwell" %f)"},
        {"/opt/$HOME/`id`/tarnwell", R"("/opt/\\$HOME/\\`id\\`/tarnwell" %f)"},
        {R"(/opt/back\slash/tarnwell)", R"("/opt/back\\\\slash/tarnwell" %f)"},
        {"/opt/100%/tarnwell", R"("/opt/100%%/tarnwell" %f)"},
        {"/opt/'single' & (more); <x>|~*?#/tarnwell",
         R"("/opt/'single' & (more); <x>|~*?#/tarnwell" %f)"},
        {"/opt/地図エディタ/tarnwell", R"("/opt/地図エディタ/tarnwell" %f)"},
        {"/opt/new\nline/tarnwell", std::nullopt},
        {"/opt/tab\there/tarnwell", std::nullopt},
        {"/opt/\x7f/tarnwell", std::nullopt},
        {"/opt/\xff\xfe/tarnwell", std::nullopt},
        {"relative/tarnwell", std::nullopt},
        {"", std::nullopt},
    };
    // The files are read directly here, so no cache has to be built.
    m_settings.runner = nullptr;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        m_settings.programPath = c.program;
        Run();
        // The MIME package does not name the program, so it is written even for a path that the
        // entry cannot carry.
        EXPECT_TRUE(fs::exists(Data(kPackage)));
        if (!c.exec) {
            EXPECT_FALSE(fs::exists(Data(kEntry)));
            continue;
        }
        // Both sides are optional, so an entry without an Exec line fails the comparison as well.
        EXPECT_EQ(EntryValue(ReadText(Data(kEntry).string()), "Exec"), c.exec);
        const ChildProcess validation =
            ChildProcess::Run({"desktop-file-validate", Data(kEntry).string()}, Desktop());
        EXPECT_EQ(validation.status, 0) << validation.output;
    }
}

// What a run finds changed since the last one, and what it then writes and runs.
TEST_F(DesktopRegistrationTest, ALaterRunRenewsOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::set<std::string> written;  // relative to the data home
        std::vector<std::string> tools;
    };
    const std::string icon = "icons/hicolor/48x48/apps/" + kId + ".png";
    // Each row names one change and the full answer to it. A lost file is written again without
    // renewing the others, and a lost cache makes its tool run although no file is written. The
    // icon and the thumbnailer entry belong to neither tool's cache, so renewing them runs
    // nothing.
    const Case cases[] = {
        {"nothing", [] {}, {}, {}},
        {"program moved",
         [this] { m_settings.programPath = "/usr/games/tarnwell"; },
         {kEntry},
         {DesktopRegistration::kDesktopTool}},
        {"package edited",
         [this] { WriteText(Data(kPackage).string(), "<mime-info/>"); },
         {kPackage},
         {DesktopRegistration::kMimeTool}},
        {"icon removed", [this, &icon] { fs::remove(Data(icon)); }, {icon}, {}},
        {"thumbnailer entry edited",
         [this] { WriteText(Data(kThumbnailer).string(), "[Thumbnailer Entry]\n"); },
         {kThumbnailer},
         {}},
        {"mime cache lost",
         [this] { fs::remove(Data("mime/mime.cache")); },
         {},
         {DesktopRegistration::kMimeTool}},
        {"desktop cache lost",
         [this] { fs::remove(Data("applications/mimeinfo.cache")); },
         {},
         {DesktopRegistration::kDesktopTool}},
    };
    const fs::path templates = UseTemplates();
    UseThumbnailer("bin");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the row before left in the shared settings and in the templates folder,
        // which lies outside the data home, so that the first run of each row starts from nothing.
        m_settings.programPath = TARNWELL_PROGRAM;
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        fs::remove(templates / kTemplate);
        // The first run writes the files and builds both caches; without that the second run would
        // have more to do than the row expects.
        ASSERT_EQ(Run().toolsRun.size(), 2U);
        // Two snapshots are needed. The first proves that a run with nothing to do touches no
        // file; the second, taken after the row's own edit, keeps that edit from being counted as
        // the registration's work.
        const auto before = Stamps(m_dir.Path());
        c.change();
        const auto changed = Stamps(m_dir.Path());

        const DesktopRegistration::Result result = Run();
        std::set<std::string> written;
        for (const fs::path& path : result.written) {
            // A file written outside the data home would show up here with leading dots, as in
            // ../home/Templates/Tarnwell.Document.twl, and would fail the comparison, since no row
            // expects one.
            written.insert(path.lexically_relative(m_settings.dataHome).string());
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(result.toolsRun, c.tools);
        if (c.written.empty() && c.tools.empty()) {
            EXPECT_EQ(Stamps(m_dir.Path()), before);
        }
        // Beyond the files renewed, only the caches of the tools that ran may change.
        auto ranTool = [&c](const char* tool) {
            return std::find(c.tools.begin(), c.tools.end(), tool) != c.tools.end();
        };
        for (const auto& [path, stamp] : changed) {
            const std::string relative = path.lexically_relative(m_settings.dataHome).string();
            // The files below mime/ but outside mime/packages/ are what the MIME tool generates
            // from the packages. They may change if that tool ran and must keep their times if it
            // did not.
            const bool mimeCache =
                relative.starts_with("mime/") && !relative.starts_with("mime/packages/");
            const bool rebuilt = (mimeCache && ranTool(DesktopRegistration::kMimeTool)) ||
                                 (relative == "applications/mimeinfo.cache" &&
                                  ranTool(DesktopRegistration::kDesktopTool));
            if (written.count(relative) == 0 && !rebuilt) {
                // The files walked are those that existed before the second run. One that the run
                // deleted makes last_write_time throw, so a loss does not pass unnoticed either.
                EXPECT_EQ(fs::last_write_time(path), stamp) << path;
            }
        }
    }
}

// The thumbnailer entry names the program exactly, wherever it is, for the factory's
// reading; a program that cannot be run, or a path the entry cannot carry, gives no entry.
TEST_F(DesktopRegistrationTest, TheThumbnailerEntryNamesTheProgramBesideTheEditor) {
    enum class Made { program, plainFile, folder, link, nothing };
    struct Case {
        std::string folder;
        Made made;
        bool entry;
    };
    // The accepted names hold characters that mean something to the shell, to the key file or to
    // the field codes. "100% 50%s %%" would turn into other text if its percent signs were not
    // doubled, and " leading blank" has to stay inside one argument. The refused ones are names
    // with control characters or bytes that are not UTF-8, and things that cannot be run.
    const Case cases[] = {
        {"plain", Made::program, true},
        {R"(say "hi" $HOME `id` (x); <y>|&*?#~)", Made::program, true},
        {"it's", Made::program, true},
        {"100% 50%s %%", Made::program, true},
        {R"(back\slash)", Made::program, true},
        {" leading blank", Made::program, true},
        {"地図エディタ", Made::program, true},
        {"through a link", Made::link, true},
        {"new\nline", Made::program, false},
        {"tab\there", Made::program, false},
        {"\xff\xfe", Made::program, false},
        {"not executable", Made::plainFile, false},
        {"a folder", Made::folder, false},
        {"missing", Made::nothing, false},
    };
    m_settings.runner = nullptr;
    // The one real copy; the rows below make their programs from it.
    const fs::path original = UseThumbnailer("original");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        const fs::path program = m_dir.Path() / c.folder / DesktopRegistration::kThumbnailerName;
        fs::create_directories(program.parent_path());
        if (c.made == Made::program) {
            // A hard link gives the row a runnable file under its own name without copying the
            // contents. Both names lie in the test's folder, as a hard link cannot cross file
            // systems.
            fs::create_hard_link(original, program);
        } else if (c.made == Made::plainFile) {
            // Copied and not linked, because permissions belong to the file and not to its name:
            // taking the execute right from a hard link would take it from the original and from
            // the other rows' programs too.
            fs::copy_file(original, program);
            fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
        } else if (c.made == Made::folder) {
            fs::create_directory(program);
        } else if (c.made == Made::link) {
            fs::create_symlink(original, program);
        }
        m_settings.thumbnailerPath = program.string();
        Run();
        // The editor's own entry does not depend on the thumbnailer and is written in the refused
        // rows as well.
        EXPECT_TRUE(fs::exists(Data(kEntry)));
        if (!c.entry) {
            EXPECT_FALSE(fs::exists(Data(kThumbnailer)));
            continue;
        }
        const FactoryView view = ReadAsFactory(Data(kThumbnailer), 256, "/in.twl", "/out.png");
        // Five words exactly: the path comes back as one argument, equal to the real one, whatever
        // quotes, blanks or codes it holds.
        EXPECT_EQ(view.argv,
                  (std::vector<std::string>{program.string(), "-s", "256", "/in.twl", "/out.png"}));
        EXPECT_EQ(view.tryExec, program.string());
        EXPECT_TRUE(FoundOnPath(view.tryExec));
        EXPECT_TRUE(view.forOurType);
    }
    // The path as the entry spells it.
    m_settings.dataHome = m_dir.Path() / "spelled";
    // The rows above accept any spelling that reads back correctly; this one fixes the exact text.
    // TryExec needs only its backslash doubled. Exec puts the path in single quotes, leaves them
    // around an escaped apostrophe, doubles the percent sign, and doubles the backslashes of both
    // the path and the escape.
    m_settings.thumbnailerPath = (m_dir.Path() / R"(it's 100% \)" / "x").string();
    fs::create_directories(fs::path(m_settings.thumbnailerPath).parent_path());
    fs::create_hard_link(original, m_settings.thumbnailerPath);
    Run();
    const std::string dir = m_dir.Path().string();
    EXPECT_EQ(ReadText(Data(kThumbnailer).string()),
              "[Thumbnailer Entry]\n"
              "TryExec=" +
                  dir +
                  R"(/it's 100% \\/x)"
                  "\n"
                  "Exec='" +
                  dir +
                  R"(/it'\\''s 100%% \\/x' -s %s %i %o)"
                  "\n"
                  "MimeType=application/x-tarnwell-map;\n");
}

// A sandboxed factory sees only /usr: the user's entry is written only for a thumbnailer
// that lies there, and not where an installed package has its own. An entry that would not
// be written is removed when an earlier start left one.
TEST_F(DesktopRegistrationTest, TheUsersThumbnailerEntryIsOnlyWhereASandboxedFactoryCanRunIt) {
    enum class Place { inUsr, elsewhere, linkedFromUsr, inUsrAndInstalled };
    struct Case {
        const char* name;
        Place place;
        bool entry;
    };
    const Case cases[] = {
        {"in the visible folder", Place::inUsr, true},
        {"in a build tree", Place::elsewhere, false},
        {"a link in the visible folder to one outside", Place::linkedFromUsr, false},
        {"with the package's own entry installed", Place::inUsrAndInstalled, false},
    };
    m_settings.runner = nullptr;
    const fs::path usr = m_dir.Path() / "usr";
    const fs::path system = m_dir.Path() / "system";
    // The visible folder is narrowed to a subfolder, so that a program elsewhere in the test's
    // folder counts as outside. The system data folder is the test's own too, which keeps an
    // installed package on the machine from deciding the outcome.
    m_settings.sandboxVisible = usr;
    m_settings.dataDirs = {system};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        fs::create_directories(Data(kThumbnailer).parent_path());
        // An entry from an earlier start is present in each row, so the accepted row shows that it
        // is replaced and the refused ones that it is deleted.
        WriteText(Data(kThumbnailer).string(), "[Thumbnailer Entry]\nExec=/old -s %s %i %o\n");
        const fs::path inUsr = UseThumbnailer("usr/bin" + std::to_string(row));
        // The second call leaves thumbnailerPath at the program outside, which is already what the
        // "elsewhere" row needs; the other places set the path back below.
        const fs::path outside = UseThumbnailer("build" + std::to_string(row));
        if (c.place == Place::inUsr || c.place == Place::inUsrAndInstalled) {
            m_settings.thumbnailerPath = inUsr.string();
        } else if (c.place == Place::linkedFromUsr) {
            // The name then lies in the visible folder while the file does not. A sandbox that
            // holds only the visible folder could not follow the link, so where the link leads has
            // to decide, not where it is.
            fs::remove(inUsr);
            fs::create_symlink(outside, inUsr);
            m_settings.thumbnailerPath = inUsr.string();
        }
        // The system folder is shared by the rows, so an installed entry from one row has to go
        // before the next.
        fs::remove_all(system);
        if (c.place == Place::inUsrAndInstalled) {
            fs::create_directories(system / "thumbnailers");
            WriteText((system / kThumbnailer).string(), "[Thumbnailer Entry]\n");
        }
        const DesktopRegistration::Result result = Run();
        if (c.entry) {
            EXPECT_EQ(ReadAsFactory(Data(kThumbnailer), 128, "/i", "/o").argv.front(),
                      m_settings.thumbnailerPath);
            EXPECT_TRUE(result.removed.empty());
        } else {
            EXPECT_FALSE(fs::exists(Data(kThumbnailer)));
            // The result names the deleted file and nothing else, so a caller can tell a removal
            // from an entry that was never there.
            EXPECT_EQ(result.removed, std::vector<fs::path>{Data(kThumbnailer)});
        }
        EXPECT_TRUE(fs::exists(Data(kEntry)));
    }
    // Nothing but /usr, unless told otherwise.
    EXPECT_EQ(DesktopRegistration::Settings().sandboxVisible, fs::path("/usr"));
}

// The factory, reading the entry, runs the thumbnailer from a folder whose name holds every
// kind of quote, escape and field code, and gets a picture of the size it asked for.
TEST_F(DesktopRegistrationTest, AThumbnailFactoryRunsTheRegisteredThumbnailer) {
    const fs::path program = UseThumbnailer(R"(My "Maps" $HOME `id` \ 地図 50% it's)");
    Run();
    const fs::path maps = m_dir.Path() / "地図 100%";
    fs::create_directories(maps);
    const std::string map = (maps / "x.twl").string();
    testsupport::WriteBytes(map, testsupport::MapBytes({0, 899}));
    // A field code in the picture's own name: it has to reach the thumbnailer unchanged, and the
    // picture is looked for under exactly this name afterwards.
    const std::string png = (maps / "thumb %s.png").string();

    const FactoryView view = ReadAsFactory(Data(kThumbnailer), 128, map, png);
    ASSERT_TRUE(view.forOurType);
    ASSERT_TRUE(FoundOnPath(view.tryExec));
    ASSERT_FALSE(view.argv.empty());
    EXPECT_EQ(view.argv.front(), program.string());
    // The thumbnailer gets PATH and nothing else, so it has to work without a home folder, a
    // display or a session bus.
    const ChildProcess run = ChildProcess::Run(view.argv, {"PATH=/usr/bin:/bin"});
    ASSERT_EQ(run.status, 0) << run.output;

    const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(128, 128));
    // Two opposite corners and the middle have different colours, so a picture filled with a
    // single colour fails.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(127, 127), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(64, 64), qRgb(0, 0, 0));
}

// The registered entry starts the program from wherever it is, whatever its path holds.
TEST_F(DesktopRegistrationTest, OpeningAMapStartsTheRegisteredProgram) {
    const fs::path folder = m_dir.Path() / R"(My "Maps" $HOME `id` \ 地図)";
    const fs::path program = folder / "tarnwell";
    fs::create_directories(folder);
    // A hard link or a copy, not a symbolic link: /proc gives a process's program with symbolic
    // links resolved, and the search below compares that with this path. Linking fails when the
    // built program is on another file system than the temporary folder, and the copy takes over.
    std::error_code linkError;
    fs::create_hard_link(TARNWELL_PROGRAM, program, linkError);
    if (linkError) {
        fs::copy_file(TARNWELL_PROGRAM, program);
    }
    m_settings.programPath = program.string();
    Run();
    const std::string map = m_dir.File("x.twl");
    testsupport::WriteBytes(map, testsupport::MapBytes({31}));

    ASSERT_EQ(
        ChildProcess::Run({"gio", "open", map}, Desktop(), {}, ChildProcess::Output::discarded)
            .status,
        0);

    // The launched program is no child of this one: it is found by what it runs.
    const std::string argument = std::string(1, '\0') + map + '\0';
    std::vector<pid_t> launched;
    // gio returns without waiting for the program it starts, so the process table is searched
    // again every 50 ms, for about 15 seconds at most, and the loop ends as soon as there is a
    // match.
    for (int attempt = 0; attempt < 300 && launched.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        launched = Processes([&](const fs::path& exe, const std::string& cmdline) {
            return exe == program && cmdline.find(argument) != std::string::npos;
        });
    }
    ASSERT_FALSE(launched.empty()) << "no process of " << program << " with " << map;
    // The program would otherwise stay open after the test. Where it is not a child of this
    // process, waitpid fails at once and does not block.
    for (const pid_t pid : launched) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);  // only where it became this process's child
    }
    // A cache tool the program started runs on after it; the folder is removed only after.
    const std::string folderName = m_dir.Path().string();
    // Looks at the arguments and not at the program, because a cache tool lies in a system folder
    // and only its arguments name the test's folder. The killed program matches as well for as
    // long as it is still there.
    auto usingFolder = [&](const fs::path&, const std::string& cmdline) {
        return cmdline.find(folderName) != std::string::npos;
    };
    // Gives up after about 10 seconds without failing the test.
    for (int attempt = 0; attempt < 200 && !Processes(usingFolder).empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The program opens one file from its command line: files opened together each get a start
// of their own.
TEST_F(DesktopRegistrationTest, FilesLaunchedTogetherStartOneProgramEach) {
    const fs::path log = m_dir.Path() / "starts.log";
    const fs::path program = m_dir.Path() / "recorder";
    // The recorder logs its number of arguments and the first of them. A single start with both
    // files would log a line that begins with 2, which the expected lines do not contain.
    WriteText(program.string(),
              "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" + log.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    m_settings.programPath = program.string();
    // gio launch is given the entry's path and does not look the type up, so no cache is needed.
    m_settings.runner = nullptr;
    Run();
    const std::string first = m_dir.File("北 1.twl");
    const std::string second = m_dir.File("南 2.twl");

    ASSERT_EQ(ChildProcess::Run({"gio", "launch", Data(kEntry).string(), first, second}, Desktop(),
                                {}, ChildProcess::Output::discarded)
                  .status,
              0);

    // A multiset, because the two starts may log in either order while a file logged twice must
    // still count as two.
    const std::multiset<std::string> expected{"1 " + first, "1 " + second};
    std::multiset<std::string> starts;
    // Reads the whole log again every 25 ms, for about 5 seconds at most. A line caught half
    // written only fails this comparison and is read complete in a later round.
    for (int attempt = 0; attempt < 200 && starts != expected; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        starts.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            starts.insert(line);
        }
    }
    EXPECT_EQ(starts, expected);
}

TEST_F(DesktopRegistrationTest, AnotherTypesClaimOnTheExtensionIsRespected) {
    struct Case {
        const char* line;
        bool inDataHome;  // else in a system data folder
        bool claimed;
    };
    // A line of globs2 holds a weight, a type, a pattern and optional flags. Without the flag cs a
    // pattern ignores case, so *.TWL claims x.twl; with it, only the lower-case pattern does. The
    // application's own type, a commented line, the longer extension twlx and the fixed name x.twl
    // are no claims. The weight does not matter, and the user's folder counts like a system one.
    const Case cases[] = {
        {"50:application/x-other:*.twl", false, true},
        {"50:application/x-other:*.twl", true, true},
        {"80:application/x-other:*.TWL", false, true},
        {"50:application/x-other:*.twl:cs", false, true},
        {"50:application/x-other:*.TWL:cs", false, false},
        {"50:application/x-tarnwell-map:*.twl", true, false},
        {"#50:application/x-other:*.twl", false, false},
        {"50:application/x-other:*.twlx", false, false},
        {"50:application/x-other:x.twl", false, false},
    };
    const fs::path templates = UseTemplates();
    m_settings.runner = nullptr;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        const fs::path system = m_dir.Path() / ("system" + std::to_string(row));
        m_settings.dataDirs = {system, "/usr/share"};
        const fs::path globs = (c.inDataHome ? m_settings.dataHome : system) / "mime" / "globs2";
        fs::create_directories(globs.parent_path());
        // The line stands between a comment and ordinary patterns, so it has to be found among
        // others and not only as the file's first line.
        WriteText(globs.string(), "# Glob patterns\n50:text/plain:*.txt\n" + std::string(c.line) +
                                      "\n50:text/x-c:*.c\n");
        // The templates folder is shared by the rows, and an existing template is kept, so one
        // left from an earlier row would make the check on it below say nothing.
        fs::remove(templates / kTemplate);

        Run();
        const std::string package = ReadText(Data(kPackage).string());
        EXPECT_NE(package.find("<mime-type type=\"application/x-tarnwell-map\">"),
                  std::string::npos);
        // The type itself is declared in either case; a claim costs it only the pattern. The first
        // check makes sure that no pattern of any kind is left in a claimed row, the second that
        // an unclaimed row has exactly the expected one.
        EXPECT_EQ(package.find("<glob") != std::string::npos, !c.claimed);
        EXPECT_EQ(package.find("<glob pattern=\"*.twl\"/>") != std::string::npos, !c.claimed);
        EXPECT_EQ(fs::exists(templates / kTemplate), !c.claimed);
        EXPECT_TRUE(fs::exists(Data(kEntry)));
        EXPECT_TRUE(fs::exists(Data("icons/hicolor/16x16/mimetypes/" + kId + "-document.png")));
    }
}

TEST_F(DesktopRegistrationTest, TheTemplateGoesToTheUsersTemplatesFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> userDirs;  // @ROOT@ stands for the test's folder
        std::vector<std::string> folders;     // created under the test's folder
        std::optional<std::string> where;     // the template's folder; none: no template
    };
    // A templates folder that is the home folder itself counts as none, whether written $HOME/,
    // $HOME or $HOME/. with a dot. In "last of several" the commented line is skipped, the later
    // assignment wins over the earlier one, and blanks around the name and the equals sign are
    // allowed. A relative path is refused even though a folder of that name exists in the home
    // folder.
    const Case cases[] = {
        {"no user-dirs.dirs", std::nullopt, {"home/Templates"}, std::nullopt},
        {"under home",
         R"(XDG_TEMPLATES_DIR="$HOME/Templates")",
         {"home/Templates"},
         "home/Templates"},
        {"folder missing", R"(XDG_TEMPLATES_DIR="$HOME/Templates")", {}, std::nullopt},
        {"home itself", R"(XDG_TEMPLATES_DIR="$HOME/")", {}, std::nullopt},
        {"home without slash", R"(XDG_TEMPLATES_DIR="$HOME")", {}, std::nullopt},
        {"home through a dot", R"(XDG_TEMPLATES_DIR="$HOME/.")", {}, std::nullopt},
        {"absolute",
         R"(XDG_TEMPLATES_DIR="@ROOT@/テンプレート")",
         {"テンプレート"},
         "テンプレート"},
        {"last of several",
         "# XDG_TEMPLATES_DIR=\"$HOME/Commented\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_TEMPLATES_DIR=\"$HOME/Old\"\n"
         "  XDG_TEMPLATES_DIR = \"$HOME/ひな形\"\n",
         {"home/Commented", "home/Desktop", "home/Old", "home/ひな形"},
         "home/ひな形"},
        {"escaped quotes",
         R"(XDG_TEMPLATES_DIR="$HOME/say \"hi\"")",
         {R"(home/say "hi")"},
         R"(home/say "hi")"},
        {"relative", R"(XDG_TEMPLATES_DIR="Templates")", {"home/Templates"}, std::nullopt},
    };
    m_settings.runner = nullptr;
    fs::create_directories(m_settings.configHome);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each row holds the home folder and nothing of the registration's other
        // output, because the data home stays in the fixture's folder. The listings of this root
        // can therefore be compared whole.
        const testsupport::TempDir root;
        m_settings.home = root.Path() / "home";
        fs::create_directories(m_settings.home);
        for (const std::string& folder : c.folders) {
            fs::create_directories(root.Path() / folder);
        }
        // The config folder outlives the row, so the file of the row before would still name a
        // folder in the first check of a row that has none.
        fs::remove(m_settings.configHome / "user-dirs.dirs");
        if (c.userDirs) {
            std::string text = *c.userDirs;
            if (const std::size_t at = text.find("@ROOT@"); at != std::string::npos) {
                // The 6 is the length of the marker @ROOT@.
                text.replace(at, 6, root.Path().string());
            }
            WriteText((m_settings.configHome / "user-dirs.dirs").string(), text + "\n");
        }
        // Taken after the row's folders are made and before the run, so the template is the only
        // addition allowed. A missing templates folder that the run created would show up as an
        // extra entry.
        std::set<fs::path> expected = Listing(root.Path());

        Run();
        if (c.where) {
            const fs::path made = fs::path(*c.where) / kTemplate;
            expected.insert(made);
            EXPECT_EQ(ReadText((root.Path() / made).string()), AsText(testsupport::MapBytes({})));
        }
        EXPECT_EQ(Listing(root.Path()), expected);
    }
}

TEST_F(DesktopRegistrationTest, TheUsersOwnTemplateIsKept) {
    const fs::path templates = UseTemplates();
    const std::string mine = (templates / kTemplate).string();
    WriteText(mine, "the user's own");
    const DesktopRegistration::Result result = Run();
    EXPECT_EQ(ReadText(mine), "the user's own");
    // The run must not claim to have written there either: the kept text alone would not show a
    // wrong report.
    for (const fs::path& path : result.written) {
        EXPECT_NE(path.parent_path(), templates);
    }
    // Nor is anything that merely has the name, such as a link pointing nowhere.
    fs::remove(mine);
    // A check that follows links sees nothing at a dangling link and would take the name for free;
    // writing through it would then create the file "nowhere", which the last check rules out.
    fs::create_symlink(m_dir.File("nowhere"), mine);
    Run();
    EXPECT_TRUE(fs::is_symlink(mine));
    EXPECT_FALSE(fs::exists(m_dir.File("nowhere")));
}

// An installation has the user's files, but names the programs as PATH finds them.
TEST_F(DesktopRegistrationTest, TheInstalledFilesAreTheUsersNamingProgramsByFileName) {
    // Without a thumbnailer the user's run would write no entry for one, and the two sets of files
    // would differ in size.
    UseThumbnailer("bin");
    m_settings.runner = nullptr;
    std::map<fs::path, std::string> users;
    // The data home is still empty, so this first run reports the full set of files. No templates
    // folder is named, so no template from outside the data home gets into the map.
    for (const fs::path& path : Run().written) {
        users[path.lexically_relative(m_settings.dataHome)] = ReadText(path.string());
    }
    std::map<fs::path, std::string> installed;
    for (const auto& [path, bytes] : DesktopRegistration::InstalledFiles()) {
        EXPECT_TRUE(path.is_relative()) << path;
        installed[path] = bytes;
    }
    // Equal sizes here, together with finding each installed path among the user's below, mean
    // that both sets have the same paths.
    ASSERT_EQ(installed.size(), users.size());
    for (const auto& [path, bytes] : installed) {
        SCOPED_TRACE(path);
        ASSERT_EQ(users.count(path), 1U);
        if (path == kEntry) {
            EXPECT_EQ(bytes, ExpectedEntry("tarnwell %f"));
        } else if (path == kThumbnailer) {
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

TEST(DesktopRegistrationSettingsTest, FoldersFollowTheBaseDirectoryRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* dataHome;
        std::vector<fs::path> dataDirs;
        const char* configHome;
    };
    // A relative or empty value counts as not set, and the default below HOME is used. In the list
    // of data folders such items are dropped one by one: "rel:/a::" leaves only /a, while /b/
    // keeps its slash. An empty list gives the two default folders.
    const Case cases[] = {
        {{{"HOME", "/home/u"}},
         "/home/u/.local/share",
         {"/usr/local/share", "/usr/share"},
         "/home/u/.config"},
        {{{"HOME", "/home/u"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_DATA_DIRS", "/a:/b/"}},
         "/d",
         {"/a", "/b/"},
         "/c"},
        {{{"HOME", "/home/u"},
          {"XDG_DATA_HOME", "rel"},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_DATA_DIRS", "rel:/a::"}},
         "/home/u/.local/share",
         {"/a"},
         "/home/u/.config"},
        {{{"HOME", "/home/u"}, {"XDG_DATA_DIRS", ""}},
         "/home/u/.local/share",
         {"/usr/local/share", "/usr/share"},
         "/home/u/.config"},
    };
    for (const Case& c : cases) {
        const DesktopRegistration::Settings settings =
            DesktopRegistration::FromEnvironment([&c](const char* name) -> const char* {
                const auto found = c.env.find(name);
                return found == c.env.end() ? nullptr : found->second.c_str();
            });
        EXPECT_EQ(settings.home, "/home/u");
        EXPECT_EQ(settings.dataHome, c.dataHome);
        EXPECT_EQ(settings.dataDirs, c.dataDirs);
        EXPECT_EQ(settings.configHome, c.configHome);
    }
}

}  // namespace
