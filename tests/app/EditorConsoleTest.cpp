#include "app/EditorConsole.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --help and --version are answered wherever they stand; any other argument, including the
// editor's own switches and what only looks like these two, is left to the command line.
TEST(EditorConsoleTest, AnswersHelpAndVersionAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status;
        std::string begins;  // what the answer begins with
    };
    const Case cases[] = {
        {{"--help"}, 0, "使い方: tarnwell [ファイル.twl]\n"},
        {{"map.twl", "--version"}, 0, "tarnwell " TARNWELL_VERSION "\n"},
        {{"--version", "--help"}, 0, "tarnwell " TARNWELL_VERSION "\n"},
        {{}, std::nullopt, ""},
        {{"map.twl"}, std::nullopt, ""},
        {{"-help"}, std::nullopt, ""},
        {{"--HELP"}, std::nullopt, ""},
        {{"--version=1"}, std::nullopt, ""},
        {{"-Unregister"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        std::ostringstream out;
        EXPECT_EQ(EditorConsole::Answers(c.args), c.status.has_value());
        EXPECT_EQ(EditorConsole::Answer(c.args, out), c.status);
        EXPECT_TRUE(out.str().starts_with(c.begins)) << out.str();
        EXPECT_EQ(out.str().empty(), c.begins.empty());
    }
}

}  // namespace
