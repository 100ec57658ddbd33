/*
 * Looks for --help or --version among the arguments and writes the answer to the caller's stream.
 * The yes-or-no test and the answer rest on the same search, so they agree on which arguments
 * count.
 */
#include "EditorConsole.h"

#include <algorithm>
#include <string_view>

#include "tools/ToolConsole.h"

namespace {

constexpr const char* kProgram = "tarnwell";

constexpr const char* kHelp =
    "使い方: tarnwell [ファイル.twl]\n"
    "\n"
    "Grimhold の迷路マップ (30 × 30 のセル) をマウスで編集するエディターです。\n"
    "ファイルを指定するとそのマップを開き、指定しなければ新しいマップで始まります。\n"
    "マップは .twl ファイルに保存し、ゲームが読む XML ファイルに書き出せます。\n"
    "\n"
    "  -Unregister, -Unregserver  設定 (最近使ったファイルの一覧) を消して終了する\n"
    "      --help                 この説明を表示して終了する\n"
    "      --version              バージョンを表示して終了する\n"
    "\n"
    "ほかに Qt の標準のオプション (-platform、-display など) も使えます。\n";

constexpr std::string_view kHelpSwitch = "--help";
constexpr std::string_view kVersionSwitch = "--version";

// The first "--help" or "--version" of `args`; their end when they hold neither.
std::span<const std::string>::iterator FindSwitch(std::span<const std::string> args) {
    // Whole arguments are compared, so "--help=x" does not match. The iterator returned points at
    // the caller's strings, not into this copy of the span, and so stays valid after the return.
    return std::find_if(args.begin(), args.end(), [](const std::string& arg) {
        return arg == kHelpSwitch || arg == kVersionSwitch;
    });
}

}  // namespace

bool EditorConsole::Answers(std::span<const std::string> args) {
    return FindSwitch(args) != args.end();
}

std::optional<int> EditorConsole::Answer(std::span<const std::string> args, std::ostream& out) {
    const auto found = FindSwitch(args);
    if (found == args.end()) {
        return std::nullopt;
    }
    const ToolConsole console(kProgram, out, out);
    return *found == kHelpSwitch ? console.Help(kHelp) : console.Version();
}
