// Other types' claims on the extension, read from the desktop's globs2 files.
#include <gtest/gtest.h>

#include <string>

#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// Each row places one globs2 line, in the form weight:type:glob with optional flags, and sees
// whether the registration then withholds its own glob and template. Without the cs flag a glob
// matches in either case, so *.TWL claims .twl, while *.TWL:cs does not. A line for this program's
// own type is no rival claim.
TEST_F(DesktopRegistrationTest, AnotherTypesClaimOnTheExtensionIsRespected) {
    struct Case {
        const char* line;
        bool inDataHome;  // else in a system data folder
        bool claimed;
    };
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
    // With no runner the cache tools stay out of it, and the row looks only at files the
    // registration itself writes.
    m_settings.runner = nullptr;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh folders for each row, data1 and system1 for the first, keep one row's globs2 and
        // package out of the next.
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        const fs::path system = m_dir.Path() / ("system" + std::to_string(row));
        m_settings.dataDirs = {system, "/usr/share"};
        const fs::path globs = (c.inDataHome ? m_settings.dataHome : system) / "mime" / "globs2";
        fs::create_directories(globs.parent_path());
        // The row's line sits between a comment and other types' lines, so it has to be found
        // among them.
        WriteText(globs.string(), "# Glob patterns\n50:text/plain:*.txt\n" + std::string(c.line) +
                                      "\n50:text/x-c:*.c\n");
        // The templates folder is shared by all rows, so a template left by the row before would
        // hide that this one wrote none.
        fs::remove(templates / kTemplate);

        Run();
        const std::string package = ReadText(Data(kPackage).string());
        EXPECT_NE(package.find("<mime-type type=\"application/x-tarnwell-map\">"),
                  std::string::npos);
        // The first check rules out a glob of any form when the extension is claimed, the second
        // fixes its exact form when it is not.
        EXPECT_EQ(package.find("<glob") != std::string::npos, !c.claimed);
        EXPECT_EQ(package.find("<glob pattern=\"*.twl\"/>") != std::string::npos, !c.claimed);
        EXPECT_EQ(fs::exists(templates / kTemplate), !c.claimed);
        // A claim costs the type its glob and the template only; the entry and the icons are
        // written in every row.
        EXPECT_TRUE(fs::exists(Data(kEntry)));
        EXPECT_TRUE(fs::exists(Data("icons/hicolor/16x16/mimetypes/" + kId + "-document.png")));
    }
}

}  // namespace
}  // namespace desktoptest
