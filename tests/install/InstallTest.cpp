#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/desktop/Desktop.h"
#include "app/desktop/Metainfo.h"
#include "app/desktop/Registration.h"
#include "support/ChildProcess.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kId = kApplicationId;
// Every program of the package, the editor among them.
const std::vector<std::string> kPrograms{TARNWELL_PROGRAMS};

// The tools' environment: this one's PATH and nothing of a desktop.
std::vector<std::string> Environment(std::vector<std::string> more = {}) {
    const char* path = std::getenv("PATH");
    more.push_back("PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"));
    return more;
}

// Every file an installation holds, relative to its prefix, as it is written here without
// the registration code: the programs, the entries and the icons at every size.
std::set<fs::path> ExpectedFiles() {
    std::set<fs::path> files;
    for (const std::string& program : kPrograms) {
        files.insert(fs::path("bin") / program);
        files.insert(fs::path("share/man/man1") / (program + ".1.gz"));
    }
    files.insert("share/metainfo/" + kId + ".metainfo.xml");
    files.insert("share/doc/tarnwell/copyright");
    files.insert("share/doc/tarnwell/changelog.gz");
    files.insert("share/applications/" + kId + ".desktop");
    files.insert("share/mime/packages/" + kId + ".xml");
    files.insert("share/thumbnailers/" + kId + ".thumbnailer");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string theme =
            "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/";
        files.insert(theme + "apps/" + kId + ".png");
        files.insert(theme + "mimetypes/" + kId + "-document.png");
    }
    return files;
}

std::set<fs::path> FilesUnder(const fs::path& root) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files.insert(entry.path().lexically_relative(root));
        }
    }
    return files;
}

// The programs that a metainfo file's <binary> entries name.
std::set<std::string> ProvidedBinaries(const std::string& metainfo) {
    static constexpr std::string_view kOpen = "<binary>";
    std::set<std::string> binaries;
    for (std::size_t at = metainfo.find(kOpen); at != std::string::npos;
         at = metainfo.find(kOpen, at)) {
        at += kOpen.size();
        binaries.insert(metainfo.substr(at, metainfo.find("</binary>", at) - at));
    }
    return binaries;
}

// The parts of a --help line that its page must show: the runs of text between wide gaps.
std::vector<std::string> HelpPhrases(const std::string& help) {
    std::vector<std::string> phrases;
    std::string phrase;
    std::size_t blanks = 0;
    for (const char c : help + "\n") {
        if (c == '\n' || (c == ' ' && blanks >= 1)) {
            while (!phrase.empty() && phrase.back() == ' ') {
                phrase.pop_back();
            }
            if (!phrase.empty()) {
                phrases.push_back(phrase);
            }
            phrase.clear();
        } else if (c != ' ' || !phrase.empty()) {
            phrase += c;
        }
        blanks = c == ' ' ? blanks + 1 : 0;
    }
    return phrases;
}

// The installed page, as man shows it on a terminal too wide to wrap a line, holds every
// phrase of the installed program's --help: it was made from this program.
void ExpectManPageSaysWhatHelpSays(const fs::path& prefix, const std::string& program) {
    const ChildProcess help =
        ChildProcess::Run({(prefix / "bin" / program).string(), "--help"}, {});
    ASSERT_EQ(help.status, 0) << program;
    const fs::path page = prefix / "share/man/man1" / (program + ".1.gz");
    const ChildProcess man = ChildProcess::Run(
        {"man", "--warnings", "-l", page.string()},
        Environment({"MANWIDTH=1000", "MANPAGER=cat", "PAGER=cat", "LANG=C.UTF-8"}));
    ASSERT_EQ(man.status, 0) << man.output;
    EXPECT_EQ(man.output.find("warning"), std::string::npos) << man.output;
    EXPECT_NE(man.output.find(program + " - "), std::string::npos) << man.output;
    for (const std::string& phrase : HelpPhrases(help.output)) {
        EXPECT_NE(man.output.find(phrase), std::string::npos)
            << program << ": \"" << phrase << "\" not in\n"
            << man.output;
    }
}

// What every installed tree must show, wherever it was put: every file and no other, the
// desktop files as the registration makes them, a valid desktop entry, and programs that run.
void ExpectInstalled(const fs::path& prefix, const testsupport::TempDir& scratch) {
    EXPECT_EQ(FilesUnder(prefix), ExpectedFiles());
    for (const auto& [path, bytes] : desktop::Registration::InstalledFiles()) {
        EXPECT_EQ(testsupport::ReadText((prefix / "share" / path).string()), bytes) << path;
    }
    const std::string metainfo =
        testsupport::ReadText((prefix / "share" / desktop::Metainfo::Path()).string());
    EXPECT_EQ(metainfo,
              desktop::Metainfo::Text(TARNWELL_VERSION, TARNWELL_RELEASE_DATE, kPrograms));
    // The catalogue names every installed program, and only those.
    EXPECT_EQ(ProvidedBinaries(metainfo),
              std::set<std::string>(kPrograms.begin(), kPrograms.end()));
    // The catalogue's own checker, on the tree as a whole: the metainfo, and the desktop
    // entry and icons it leads to.
    const fs::path tree = prefix.parent_path();
    const ChildProcess appstream = ChildProcess::Run(
        {"appstreamcli", "validate-tree", "--no-net", tree.string()}, Environment());
    EXPECT_EQ(appstream.status, 0) << appstream.output;
    EXPECT_EQ(appstream.output.find("W:"), std::string::npos) << appstream.output;
    EXPECT_EQ(appstream.output.find("E:"), std::string::npos) << appstream.output;
    EXPECT_NE(appstream.output.find("Validation was successful"), std::string::npos)
        << appstream.output;
    for (const std::string& program : kPrograms) {
        struct stat st {};
        const fs::path path = prefix / "bin" / program;
        EXPECT_TRUE(::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    (st.st_mode & 0111) == 0111)
            << path;
    }
    const ChildProcess validation = ChildProcess::Run(
        {"desktop-file-validate", (prefix / "share/applications" / (kId + ".desktop")).string()},
        Environment());
    EXPECT_EQ(validation.status, 0) << validation.output;
    EXPECT_EQ(validation.output, "");

    for (const std::string& program : kPrograms) {
        // With no display at all: the editor answers before it needs one.
        const ChildProcess version =
            ChildProcess::Run({(prefix / "bin" / program).string(), "--version"}, {});
        EXPECT_EQ(version.status, 0) << program;
        EXPECT_EQ(version.output, program + " " TARNWELL_VERSION "\n");
        ExpectManPageSaysWhatHelpSays(prefix, program);
    }

    const std::string map = scratch.File("x.twl");
    const std::string png = scratch.File("x.png");
    testsupport::WriteBytes(map, testsupport::MapBytes({0}));
    const ChildProcess thumbnail =
        ChildProcess::Run({(prefix / "bin/tarnwell-thumbnail").string(), "-s", "64", map, png}, {});
    EXPECT_EQ(thumbnail.status, 0) << thumbnail.output;
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(64, 64));

    // Base x.twl; one side sets cell 31, the other clears cell 0.
    const std::string ours = scratch.File("ours.twl");
    const std::string theirs = scratch.File("theirs.twl");
    testsupport::WriteBytes(ours, testsupport::MapBytes({0, 31}));
    testsupport::WriteBytes(theirs, testsupport::MapBytes({}));
    const ChildProcess merge =
        ChildProcess::Run({(prefix / "bin/tarnwell-merge").string(), map, ours, theirs}, {});
    EXPECT_EQ(merge.status, 0) << merge.output;
    EXPECT_EQ(testsupport::ReadBytes(ours), testsupport::MapBytes({31}));
}

TEST(InstallTest, InstallPutsEveryFileUnderThePrefix) {
    const testsupport::TempDir root;
    const ChildProcess install =
        ChildProcess::Run({TARNWELL_CMAKE, "--install", TARNWELL_BUILD_DIR, "--prefix", "/usr"},
                          Environment({"DESTDIR=" + root.File("staged")}));
    ASSERT_EQ(install.status, 0) << install.output;
    ExpectInstalled(root.Path() / "staged/usr", root);
}

// The value of one control field, as dpkg reads it.
std::string ControlField(const std::string& deb, const std::string& field) {
    std::string value = ChildProcess::Run({"dpkg-deb", "-f", deb, field}, Environment()).output;
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

// The names of a list of packages such as "a (>= 1), b | c", each alternative counted.
std::set<std::string> PackageNames(const std::string& list) {
    std::set<std::string> names;
    std::string name;
    bool inName = true;
    for (const char c : list + ",") {
        if (c == ',' || c == '|') {
            if (!name.empty()) {
                names.insert(name);
            }
            name.clear();
            inName = true;
        } else if (c == ' ' || c == '(') {
            inName = inName && name.empty();
        } else if (inName) {
            name += c;
        }
    }
    return names;
}

// The package of this build tree, made once for the tests that read it.
class PackageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_root = std::make_unique<testsupport::TempDir>();
        const ChildProcess cpack =
            ChildProcess::Run({TARNWELL_CPACK, "--config", TARNWELL_BUILD_DIR "/CPackConfig.cmake",
                               "-B", s_root->File("out")},
                              Environment());
        s_cpack = cpack.output;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(s_root->Path() / "out", ec)) {
            if (entry.path().extension() == ".deb") {
                s_debs.push_back(entry.path());
            }
        }
    }
    static void TearDownTestSuite() {
        s_debs.clear();
        s_root.reset();
    }
    void SetUp() override { ASSERT_EQ(s_debs.size(), 1U) << s_cpack; }

    static std::string Deb() { return s_debs.front().string(); }
    static const testsupport::TempDir& Root() { return *s_root; }

  private:
    static inline std::unique_ptr<testsupport::TempDir> s_root;
    static inline std::vector<fs::path> s_debs;
    static inline std::string s_cpack;
};

TEST_F(PackageTest, HoldsTheInstallationAndNamesWhatItNeeds) {
    const std::string deb = Deb();
    const testsupport::TempDir& root = Root();
    EXPECT_TRUE(fs::path(deb).filename().string().starts_with("tarnwell_" TARNWELL_VERSION "_"))
        << deb;

    EXPECT_EQ(ControlField(deb, "Package"), "tarnwell");
    EXPECT_EQ(ControlField(deb, "Version"), TARNWELL_VERSION);
    EXPECT_EQ(ControlField(deb, "Section"), "editors");
    EXPECT_FALSE(ControlField(deb, "Maintainer").empty());
    EXPECT_FALSE(ControlField(deb, "Description").empty());
    const std::set<std::string> depends = PackageNames(ControlField(deb, "Depends"));
    for (const char* package :
         {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6dbus6",
          "libglib2.0-0", "libpng16-16", "libacl1", "libattr1", "qt6-qpa-plugins",
          "qt6-translations-l10n"}) {
        EXPECT_EQ(depends.count(package), 1U) << package << " in " << ControlField(deb, "Depends");
    }
    EXPECT_EQ(PackageNames(ControlField(deb, "Recommends")),
              (std::set<std::string>{"shared-mime-info", "desktop-file-utils", "fonts-noto-cjk"}));
    EXPECT_EQ(ControlField(deb, "Suggests"), "git");

    // The content list names every file under the package's prefix; nothing else is a file.
    const std::string listing = ChildProcess::Run({"dpkg-deb", "-c", deb}, Environment()).output;
    std::set<fs::path> listed;
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string line = listing.substr(start, end - start);
        const std::size_t name = line.find(" ./usr/");
        if (!line.starts_with("d") && name != std::string::npos) {
            listed.insert(fs::path(line.substr(name + 7)));
        }
        start = end + 1;
    }
    EXPECT_EQ(listed, ExpectedFiles());

    const ChildProcess unpack =
        ChildProcess::Run({"dpkg-deb", "-x", deb, root.File("unpacked")}, Environment());
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    ExpectInstalled(root.Path() / "unpacked/usr", root);
}

// What Debian's own checker says of the package: nothing, with no override in it.
TEST_F(PackageTest, LintianFindsNothing) {
    const ChildProcess lintian =
        ChildProcess::Run({"lintian", "--allow-root", Deb()}, Environment({"LANG=C.UTF-8"}));
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    EXPECT_EQ(lintian.output, "");
}

}  // namespace
