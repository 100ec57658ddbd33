// The desktop entry: how its Exec names the program, and the program it starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/MapBytes.h"
#include "support/ProcessList.h"

#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// The value of `key` in a desktop entry's text; nothing when the key is absent.
std::optional<std::string> EntryValue(const std::string& entry, const std::string& key) {
    const std::string start = "\n" + key + "=";
    const std::size_t at = entry.find(start);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t from = at + start.size();
    return entry.substr(from, entry.find('\n', from) - from);
}

// A process that ends between the open of its /proc file and the read is gone: no failure,
// no text (a stream there throws "basic_filebuf::underflow ... No such process").
TEST(ProcessScan, AProcessEndingMidReadIsGone) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/cmdline").c_str(), O_RDONLY);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(testsupport::ReadProcFile(fd), std::nullopt);
}

TEST_F(DesktopRegistrationTest, ExecQuotesTheProgramPath) {
    struct Case {
        std::string program;
        std::optional<std::string> exec;  // none: no entry is written
    };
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
        {"tarnwell", "tarnwell %f"},
        // A leading '-' would be taken for an option by whatever reads the word.
        {"-tarnwell", std::nullopt},
        {"--version", std::nullopt},
        {"relative/tarnwell", std::nullopt},
        {"", std::nullopt},
    };
    m_settings.runner = nullptr;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        m_settings.programPath = c.program;
        Run();
        EXPECT_TRUE(fs::exists(Data(kPackage)));
        if (!c.exec) {
            EXPECT_FALSE(fs::exists(Data(kEntry)));
            continue;
        }
        EXPECT_EQ(EntryValue(ReadText(Data(kEntry).string()), "Exec"), c.exec);
        const ChildProcess validation =
            ChildProcess::Run({"desktop-file-validate", Data(kEntry).string()}, Desktop());
        EXPECT_EQ(validation.status, 0) << validation.output;
    }
}

// The window class is a string value: a leading blank would be dropped by every reader.
TEST_F(DesktopRegistrationTest, StartupWMClassKeepsEveryByteOfTheWindowClass) {
    const std::pair<std::string, std::string> cases[] = {
        {"tarnwell", "tarnwell"},
        {" tarnwell", "\\starnwell"},
        {"  two", "\\s two"},
        {"back\\slash", "back\\\\slash"},
    };
    m_settings.runner = nullptr;
    int row = 0;
    for (const auto& [windowClass, value] : cases) {
        SCOPED_TRACE(windowClass);
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        m_settings.windowClass = windowClass;
        Run();
        EXPECT_EQ(EntryValue(ReadText(Data(kEntry).string()), "StartupWMClass"), value);
        const ChildProcess validation =
            ChildProcess::Run({"desktop-file-validate", Data(kEntry).string()}, Desktop());
        EXPECT_EQ(validation.status, 0) << validation.output;
    }
}

// The registered entry starts the program from wherever it is, whatever its path holds.
TEST_F(DesktopRegistrationTest, OpeningAMapStartsTheRegisteredProgram) {
    const fs::path folder = m_dir.Path() / R"(My "Maps" $HOME `id` \ 地図)";
    const fs::path program = folder / "tarnwell";
    fs::create_directories(folder);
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

    // The launched program is found by what it runs; the fixture ends it.
    const std::string argument = std::string(1, '\0') + map + '\0';
    std::vector<pid_t> launched;
    for (int attempt = 0; attempt < 300 && launched.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        launched = testsupport::Processes([&](const fs::path& exe, const std::string& cmdline) {
            return exe == program && cmdline.find(argument) != std::string::npos;
        });
    }
    EXPECT_FALSE(launched.empty()) << "no process of " << program << " with " << map;
}

// The program opens one file from its command line: files opened together each get a start
// of their own.
TEST_F(DesktopRegistrationTest, FilesLaunchedTogetherStartOneProgramEach) {
    const fs::path log = m_dir.Path() / "starts.log";
    const fs::path program = m_dir.Path() / "recorder";
    WriteText(program.string(),
              "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" + log.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    m_settings.programPath = program.string();
    m_settings.runner = nullptr;
    Run();
    const std::string first = m_dir.File("北 1.twl");
    const std::string second = m_dir.File("南 2.twl");

    ASSERT_EQ(ChildProcess::Run({"gio", "launch", Data(kEntry).string(), first, second}, Desktop(),
                                {}, ChildProcess::Output::discarded)
                  .status,
              0);

    const std::multiset<std::string> expected{"1 " + first, "1 " + second};
    std::multiset<std::string> starts;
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

}  // namespace
}  // namespace desktoptest
