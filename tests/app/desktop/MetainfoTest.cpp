// The catalogue's metainfo: the programs it names, whatever order the build lists them in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/Metainfo.h"

namespace {

// The same package gives the same file however its programs were listed, and a name is text
// of the XML, not markup.
TEST(MetainfoTest, NamesEveryProgramInNameOrderAsText) {
    const std::vector<std::string> listed{"zeta", "a&b", "alpha"};
    const std::string provides =
        "    <binary>a&amp;b</binary>\n"
        "    <binary>alpha</binary>\n"
        "    <binary>zeta</binary>\n"
        "  </provides>\n";
    const std::string text = desktop::Metainfo::Text("1.2.3", "2026-01-02", listed);
    EXPECT_NE(text.find(provides), std::string::npos) << text;
    EXPECT_EQ(text, desktop::Metainfo::Text("1.2.3", "2026-01-02",
                                            std::vector<std::string>{"alpha", "zeta", "a&b"}));
}

}  // namespace
