/*
 * Holds the message table of tarnwell-merge as a compile-time constant, from which LoadMergeText
 * takes its texts.
 */
#include "MergeText.h"

// Texts belong to enumerators by position alone, and the names above them are only comments, so
// adding or moving an enumerator needs the same change here.
constexpr ToolTexts<MergeText> kMergeTexts{
    // wrongFileCount
    "元ファイル、自分側ファイル、相手側ファイルを 1 つずつ指定してください。",
    // installTakesNoFile
    "--install にはファイルを指定できません。",
    // emptyBase
    "%1: 元ファイルが空です。両方の側で加えられたマップはセルごとにマージできません。",
    // folderNotWritable
    "%1 のフォルダーには一時ファイルを作れないため、書き込みません。",
    // noOwnPath
    "このプログラム自身の場所がわかりません。",
    // exportMissing
    "%1 がありません。tarnwell-export を tarnwell-merge と同じフォルダーに置いて"
    "ください。",
    // gitNotRun
    "git を実行できませんでした。",
    // gitFailed
    "git が設定 %1 を書き込めませんでした。",
    // installed
    "このリポジトリの設定 (git config --local) に書き込みました:\n",
    // removalHint
    "\n"
    "取り消すには、このリポジトリで次の 2 行を実行してください:\n"
    "\n"
    "    git config --local --remove-section diff.tarnwell\n"
    "    git config --local --remove-section merge.tarnwell\n",
    // attributesHint
    "\n"
    ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えて"
    "コミットしてください:\n"
    "\n"
    "    *.twl diff=tarnwell merge=tarnwell\n",
};
// A table that IsComplete rejects stops the build instead of surfacing when a message is shown.
static_assert(IsComplete<MergeText>(kMergeTexts));
