/*
 * Holds the program's texts in one constant table, ordered by id, and answers lookups in it.
 * LoadString finds an entry by binary search, and Prompt and Tooltip each call it and cut their
 * part out of the text it returns. StringTable hands out the whole table for callers that need
 * every entry. Nothing here changes at run time, so the functions share no mutable state and can
 * be called in any order.
 */
#include "StringTable.h"

#include <algorithm>
#include <array>

#include "framework/ResourceChecks.h"

namespace res {

namespace {

// Sorted by id: lookups search it by halves.
constexpr std::array kStrings{
    StringResource{100,
                   "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してく"
                   "ださい。"},
    StringResource{128,
                   "Tarnwell\n\nTarnwell\nTarnwell Files (*.twl)\n.twl\nTarnwell.Document\n"
                   "Tarnwell.Document"},
    StringResource{32771, "Grimholdで使えるxml形式に書き出す\nxml書き出し"},
    StringResource{57344, "Tarnwell"},
    StringResource{57345, "レディ"},
    StringResource{57600, "新規にファイルを作成\n新規ファイル"},
    StringResource{57601, "既存のファイルを開く\n開く"},
    StringResource{57603, "作業中のファイルを上書きして保存\n保存"},
    StringResource{57604, "作業中のファイルを新しい名前で保存\n名前をつけて保存"},
    StringResource{57616, "指定のファイルを開く"},
    StringResource{57617, "指定のファイルを開く"},
    StringResource{57618, "指定のファイルを開く"},
    StringResource{57619, "指定のファイルを開く"},
    StringResource{57620, "指定のファイルを開く"},
    StringResource{57621, "指定のファイルを開く"},
    StringResource{57622, "指定のファイルを開く"},
    StringResource{57623, "指定のファイルを開く"},
    StringResource{57624, "指定のファイルを開く"},
    StringResource{57625, "指定のファイルを開く"},
    StringResource{57626, "指定のファイルを開く"},
    StringResource{57627, "指定のファイルを開く"},
    StringResource{57628, "指定のファイルを開く"},
    StringResource{57629, "指定のファイルを開く"},
    StringResource{57630, "指定のファイルを開く"},
    StringResource{57631, "指定のファイルを開く"},
    StringResource{57634, "選択範囲をコピーしてクリップボードに保存\n保存"},
    StringResource{57635, "選択範囲を切り取ってクリップボードに保存\n切り取り"},
    StringResource{57637, "クリップボードの内容を貼り付け\n貼り付け"},
    StringResource{57643, "直前に行った動作を元に戻す\n元に戻す"},
    StringResource{57664, "プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
    // The backslash is a character of the prompt; there is no tooltip.
    StringResource{57665, "アプリケーションを終了し、ファイルの保存を指示\\終了"},
    StringResource{59137, "CAP"},
    StringResource{59138, "NUM"},
    StringResource{59139, "SCRL"},
    StringResource{59392, "ツール バーの 表示/非表示\nツール バーの表示切り替え"},
    StringResource{59393, "ステータス バーの 表示/非表示\nステータス バーの表示切り替え"},
    StringResource{59648, "30 × 30 マスのマップ、450 × 450 ピクセル\nマップ"},
    StringResource{61184, "ウィンドウのサイズを変更"},
    StringResource{61185, "ウィンドウの位置を変更"},
    StringResource{61186, "ウィンドウを最小化する"},
    StringResource{61187, "ウィンドウを最大化する"},
    StringResource{61190, "作業中のウィンドウを閉じ、変更したファイルの保存を指示"},
    StringResource{61202, "ウィンドウを通常のサイズに戻す"},
    StringResource{61440, "開く"},
    StringResource{61441, "名前を付けて保存"},
    StringResource{61442, "すべてのファイル (*.*)"},
    StringResource{61443, "無題"},
    StringResource{61696, "無効なファイル名です。"},
    StringResource{61697, "ドキュメントを開くことに失敗しました。"},
    StringResource{61698, "ドキュメントの保存に失敗しました。"},
    StringResource{61699, "%1 への変更を保存しますか?"},
    StringResource{61700, "空のドキュメントの作成に失敗しました。"},
    StringResource{
        61707,
        "システム レジストリ エントリは削除されています。また、INI ファイルがある場合は、"
        "INI ファイルも削除されました。"},
    StringResource{61728, "予期しないファイル形式です。"},
    StringResource{61856, "エラーはありませんでした。"},
    StringResource{61857, "%1 へのアクセス中に不明なエラーが発生しました。"},
    StringResource{61858, "%1 が見つかりませんでした。"},
    StringResource{61859, "%1 には無効なパスが含まれています。"},
    StringResource{61860, "開いているファイルが多すぎるため、%1 を開けませんでした。"},
    StringResource{61861, "%1 へのアクセスは拒否されました。"},
    StringResource{61862, "%1 へ無効なファイル ハンドルが関連付けられていました。"},
    StringResource{61863, "現在のディレクトリ %1 は削除できませんでした。"},
    StringResource{61864, "%1 を作成できませんでした。そのディレクトリはいっぱいです。"},
    StringResource{61865, "%1 のシークに失敗しました。"},
    StringResource{61866, "%1 へのアクセス中にハードウェア I/O エラーが報告されました。"},
    StringResource{61867, "%1 へのアクセス中に共有違反が発生しました。"},
    StringResource{61868, "%1 へのアクセス中にロック違反が発生しました。"},
    StringResource{61869, "%1 へのアクセス中にディスクがいっぱいになりました。"},
    StringResource{61870, "%1 の末尾以降にアクセスしようとしました。"},
    StringResource{61888,
                   "%1 は別のプログラムによって変更されました。このドキュメントへの変更を破棄して、"
                   "ファイルを読み込み直しますか?"},
    StringResource{61889,
                   "%1 は別のプログラムによって変更されました。別のプログラムによる変更を破棄して、"
                   "上書き保存しますか?"},
};
// Checked while compiling, so a new entry put in the wrong place stops the build. Without the
// order the binary search could miss entries that exist, and of two entries with one id it would
// only ever find the first.
static_assert(fw::IsSortedById(kStrings), "the string table is sorted by id, without repeats");

}  // namespace

// The span refers to the constant array itself, which lasts as long as the program, so callers may
// keep it.
std::span<const StringResource> StringTable() {
    return kStrings;
}

// The view points at constant table data, so it stays valid after the call and nothing has to be
// freed.
std::string_view LoadString(unsigned id) {
    // Finds the first entry whose id is not below the wanted one, which need not be a match: 57632
    // is not in the table, and the search for it stops at 57634.
    const auto* it = std::lower_bound(
        kStrings.begin(), kStrings.end(), id,
        [](const StringResource& entry, unsigned wanted) { return entry.id < wanted; });
    // The end test has to come first: an id above the last entry, 61889, leaves no entry to read.
    // The second test turns away a neighbour found in place of a gap, such as 57634 for 57632.
    if (it == kStrings.end() || it->id != id) {
        return {};
    }
    return it->text;
}

// Returns a copy the caller owns. For 57600 it is "新規にファイルを作成"; 57616 has no "\n", so its whole
// text is the prompt.
std::string Prompt(unsigned id) {
    return std::string(fw::PromptOf(LoadString(id)));
}

// For 57600 this gives "新規ファイル". Text 128 has two "\n" in a row after its first part, so its
// tooltip is empty although more text follows.
std::string Tooltip(unsigned id) {
    return std::string(fw::TooltipOf(LoadString(id)));
}

}  // namespace res
