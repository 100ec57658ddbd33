/*
 * Defines the command line of tarnwell-merge as one constant: the usage text, the option table,
 * the field that collects file names and the final check. Finish tests the collected files against
 * the chosen mode and, for a merge, spreads them over the three fields that the merge reads.
 */
#include "MergeOptions.h"

#include <array>
#include <string_view>

#include "MergeText.h"

namespace {

// The options and the attributes line shown here repeat what kOptions and GitSettings define, so a
// change there needs one here too.
constexpr std::string_view kUsage =
    "使い方: tarnwell-merge [--name=名前] [--] 元ファイル.twl 自分側ファイル.twl "
    "相手側ファイル.twl\n"
    "        tarnwell-merge --install\n"
    "\n"
    "git のマージ ドライバーです (git の %O %A %B、--name には %P)。\n"
    "共通の元のマップから自分側と相手側がそれぞれ変えたセルを合わせて、自分側のファイルに"
    "書き込みます。\n"
    "どのセルも、元から変えた側の値を取ります (両方が変えたセルは両方で同じ値です)。\n"
    "読み込めないファイルがあるときや、元ファイルが空のとき (両方の側で加えられたマップ) は、\n"
    "何も書き込まず、git はそのファイルを衝突として残します。\n"
    "そのときのメッセージは、--name があればファイルをその名前と側 (base、ours、theirs) で"
    "示します。\n"
    "git が渡す一時ファイルの名前では、どのマップのどの側かわからないからです。\n"
    "\n"
    "--install は現在のリポジトリの設定に、このプログラムをマージ ドライバー \"tarnwell\" "
    "として、\n"
    "同じ場所の tarnwell-export --textconv を差分の textconv \"tarnwell\" として "
    "(キャッシュ付きで) "
    "書き込みます。\n"
    "プログラムは呼び出したとおりに記録します: PATH で見つかった名前ならその名前、パスなら"
    "そのパス (リンクはたどりません)。\n"
    "書き込んだ設定と、その取り消し方を表示します。\n"
    ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えてください:\n"
    "\n"
    "    *.twl diff=tarnwell merge=tarnwell\n"
    "\n"
    "      --name=名前  メッセージでマップを示す名前 (リポジトリの中のパス)\n"
    "      --install    現在のリポジトリに git の設定を書き込む\n"
    "  -h, --help       この説明を表示して終了する\n"
    "      --version    バージョンを表示して終了する\n"
    "  --               これ以降の引数をすべてファイル名として扱う\n"
    "\n"
    "終了ステータス: 0 マージした (設定を書き込んだ)、1 マージできなかった (書き込めな"
    "かった)、2 使い方の誤り\n";

std::string SetName(MergeOptions& options, std::string_view value) {
    options.name = std::string(value);
    return {};
}

// An empty name is as good as none, so the program has no text for a missing value.
constexpr std::array kOptions{
    ToolOption<MergeOptions>{'\0', "install", ToolValue::none,
                             SetToolFlag<MergeOptions, &MergeOptions::install>},
    ToolOption<MergeOptions>{'\0', "name", ToolValue::any, SetName},
};

// Returns the error text, or an empty string when the call is valid. An install leaves `base`,
// `ours` and `theirs` unset.
std::string Finish(MergeOptions& options) {
    if (options.install) {
        return options.files.empty() ? std::string() : LoadMergeText(MergeText::installTakesNoFile);
    }
    if (options.files.size() != 3) {
        return LoadMergeText(MergeText::wrongFileCount);
    }
    // This order matches the %O %A %B in the driver's line from GitSettings; with the last two
    // swapped, the result would go to the other side's file.
    options.base = options.files[0];
    options.ours = options.files[1];
    options.theirs = options.files[2];
    return {};
}

}  // namespace

// constexpr alone would give internal linkage; the extern declaration in MergeOptions.h lets other
// files link to it.
constexpr ToolProgram<MergeOptions> kMergeProgram{"tarnwell-merge",     kUsage, {}, kOptions,
                                                  &MergeOptions::files, Finish};
