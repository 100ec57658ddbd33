#include "EditorConsole.h"

#include <algorithm>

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

}  // namespace

bool EditorConsole::Answers(std::span<const std::string> args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--help" || arg == "--version";
    });
}

std::optional<int> EditorConsole::Answer(std::span<const std::string> args, std::ostream& out) {
    const ToolConsole console(kProgram, out, out);
    for (const std::string& arg : args) {
        if (arg == "--help") {
            return console.Help(kHelp);
        }
        if (arg == "--version") {
            return console.Version();
        }
    }
    return std::nullopt;
}
