// The thumbnailer entry: how it names the thumbnailer, where it is written, and a thumbnail
// factory running it.
#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/MapBytes.h"

#include "PngPixels.h"
#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// A thumbnailer entry as a GLib thumbnail factory reads it: the command it runs for `input`
// and `output` at `size` (Exec split as the shell does, then the codes expanded inside each
// word), and the TryExec program it looks for on PATH. Empty when the factory would refuse it.
struct FactoryView {
    std::vector<std::string> argv;
    std::string tryExec;
    bool forOurType = false;
};

std::string Expanded(std::string_view word, int size, const std::string& input,
                     const std::string& output) {
    std::string expanded;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            expanded += word[i];
            continue;
        }
        const char code = i + 1 < word.size() ? word[++i] : '\0';
        if (code == 's') {
            expanded += std::to_string(size);
        } else if (code == 'i') {
            expanded += input;
        } else if (code == 'o') {
            expanded += output;
        } else if (code == 'u') {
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

FactoryView ReadAsFactory(const fs::path& entry, int size, const std::string& input,
                          const std::string& output) {
    constexpr const char* kGroup = "Thumbnailer Entry";
    FactoryView view;
    GKeyFile* file = g_key_file_new();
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
    gchar* found = g_find_program_in_path(program.c_str());
    g_free(found);
    return found != nullptr;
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
    const fs::path original = UseThumbnailer("original");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        const fs::path program = m_dir.Path() / c.folder / desktop::kThumbnailerName;
        fs::create_directories(program.parent_path());
        if (c.made == Made::program) {
            fs::create_hard_link(original, program);
        } else if (c.made == Made::plainFile) {
            fs::copy_file(original, program);
            fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
        } else if (c.made == Made::folder) {
            fs::create_directory(program);
        } else if (c.made == Made::link) {
            fs::create_symlink(original, program);
        }
        m_settings.thumbnailerPath = program.string();
        Run();
        EXPECT_TRUE(fs::exists(Data(kEntry)));
        if (!c.entry) {
            EXPECT_FALSE(fs::exists(Data(kThumbnailer)));
            continue;
        }
        const FactoryView view = ReadAsFactory(Data(kThumbnailer), 256, "/in.twl", "/out.png");
        EXPECT_EQ(view.argv,
                  (std::vector<std::string>{program.string(), "-s", "256", "/in.twl", "/out.png"}));
        EXPECT_EQ(view.tryExec, program.string());
        EXPECT_TRUE(FoundOnPath(view.tryExec));
        EXPECT_TRUE(view.forOurType);
    }
    // The path as the entry spells it.
    m_settings.dataHome = m_dir.Path() / "spelled";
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
    m_settings.sandboxVisible = usr;
    m_settings.dataDirs = {system};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        fs::create_directories(Data(kThumbnailer).parent_path());
        WriteText(Data(kThumbnailer).string(), "[Thumbnailer Entry]\nExec=/old -s %s %i %o\n");
        const fs::path inUsr = UseThumbnailer("usr/bin" + std::to_string(row));
        const fs::path outside = UseThumbnailer("build" + std::to_string(row));
        if (c.place == Place::inUsr || c.place == Place::inUsrAndInstalled) {
            m_settings.thumbnailerPath = inUsr.string();
        } else if (c.place == Place::linkedFromUsr) {
            fs::remove(inUsr);
            fs::create_symlink(outside, inUsr);
            m_settings.thumbnailerPath = inUsr.string();
        }
        fs::remove_all(system);
        if (c.place == Place::inUsrAndInstalled) {
            fs::create_directories(system / "thumbnailers");
            WriteText((system / kThumbnailer).string(), "[Thumbnailer Entry]\n");
        }
        const desktop::Registration::Result result = Run();
        if (c.entry) {
            EXPECT_EQ(ReadAsFactory(Data(kThumbnailer), 128, "/i", "/o").argv.front(),
                      m_settings.thumbnailerPath);
            EXPECT_TRUE(result.removed.empty());
        } else {
            EXPECT_FALSE(fs::exists(Data(kThumbnailer)));
            EXPECT_EQ(result.removed, std::vector<fs::path>{Data(kThumbnailer)});
        }
        EXPECT_TRUE(fs::exists(Data(kEntry)));
    }
    // Nothing but /usr, unless told otherwise.
    EXPECT_EQ(desktop::Settings().sandboxVisible, fs::path("/usr"));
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
    const std::string png = (maps / "thumb %s.png").string();

    const FactoryView view = ReadAsFactory(Data(kThumbnailer), 128, map, png);
    ASSERT_TRUE(view.forOurType);
    ASSERT_TRUE(FoundOnPath(view.tryExec));
    ASSERT_FALSE(view.argv.empty());
    EXPECT_EQ(view.argv.front(), program.string());
    const ChildProcess run = ChildProcess::Run(view.argv, {"PATH=/usr/bin:/bin"});
    ASSERT_EQ(run.status, 0) << run.output;

    const std::optional<PngPixels> image = PngPixels::Read(png);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 128);
    ASSERT_EQ(image->height, 128);
    constexpr std::uint32_t kWhite = 0xffffffff;
    constexpr std::uint32_t kBlack = 0xff000000;
    EXPECT_EQ(image->At(0, 0), kWhite);
    EXPECT_EQ(image->At(127, 127), kWhite);
    EXPECT_EQ(image->At(64, 64), kBlack);
}

}  // namespace
}  // namespace desktoptest
