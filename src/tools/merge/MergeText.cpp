#include "MergeText.h"

#include <array>

#include "tools/ToolText.h"

namespace {

using TextEntry = ToolTextEntry<MergeText>;

constexpr std::array kTexts{
    TextEntry{
        MergeText::usage,
        "使い方: tarnwell-merge [--] 元ファイル.twl 自分側ファイル.twl 相手側ファイル.twl\n"
        "        tarnwell-merge --install\n"
        "\n"
        "git のマージ ドライバーです (git の %O %A %B)。\n"
        "共通の元のマップから自分側と相手側がそれぞれ変えたセルを合わせて、自分側のファイルに"
        "書き込みます。\n"
        "どのセルも、元から変えた側の値を取ります (両方が変えたセルは両方で同じ値です)。\n"
        "読み込めないファイルがあるときや、元ファイルが空のとき (両方の側で加えられたマップ) は、\n"
        "何も書き込まず、git はそのファイルを衝突として残します。\n"
        "\n"
        "--install は現在のリポジトリの設定に、このプログラムをマージ ドライバー \"tarnwell\" "
        "として、\n"
        "同じフォルダーの tarnwell-export --text を差分の textconv \"tarnwell\" として書き込み"
        "ます。\n"
        ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えてください:\n"
        "\n"
        "    *.twl diff=tarnwell merge=tarnwell\n"
        "\n"
        "      --install  現在のリポジトリに git の設定を書き込む\n"
        "  -h, --help     この説明を表示して終了する\n"
        "      --version  バージョンを表示して終了する\n"
        "  --             これ以降の引数をすべてファイル名として扱う\n"
        "\n"
        "終了ステータス: 0 マージした (設定を書き込んだ)、1 マージできなかった (書き込めな"
        "かった)、2 使い方の誤り\n"},
    TextEntry{MergeText::helpHint, "使い方は tarnwell-merge --help で表示されます。"},
    TextEntry{MergeText::unknownOption, "不明なオプションです: %1"},
    TextEntry{MergeText::unexpectedValue, "オプション %1 には値を指定できません。"},
    TextEntry{MergeText::wrongFileCount,
              "元ファイル、自分側ファイル、相手側ファイルを 1 つずつ指定してください。"},
    TextEntry{MergeText::installTakesNoFile, "--install にはファイルを指定できません。"},
    TextEntry{MergeText::emptyBase,
              "%1: 元ファイルが空です。両方の側で加えられたマップはセルごとにマージできません。"},
    TextEntry{MergeText::folderNotWritable,
              "%1 のフォルダーには一時ファイルを作れないため、書き込みません。"},
    TextEntry{MergeText::noOwnPath, "このプログラム自身の場所がわかりません。"},
    TextEntry{MergeText::exportMissing,
              "%1 がありません。tarnwell-export を tarnwell-merge と同じフォルダーに置いて"
              "ください。"},
    TextEntry{MergeText::gitNotRun, "git を実行できませんでした。"},
    TextEntry{MergeText::gitFailed, "git が設定 %1 を書き込めませんでした。"},
    TextEntry{MergeText::installed, "このリポジトリの設定に書き込みました:\n"},
    TextEntry{MergeText::attributesHint,
              "\n"
              ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えて"
              "コミットしてください:\n"
              "\n"
              "    *.twl diff=tarnwell merge=tarnwell\n"},
};

}  // namespace

std::string LoadMergeText(MergeText id, std::string_view argument) {
    return LoadToolText<MergeText>(kTexts, id, argument);
}
