/*
 * Holds the string table, menu, accelerators, toolbar and status panes against values written out
 * here, mostly as bare numbers, so a changed constant shows up as well as a changed table. The
 * string tests check whole texts first, then how Prompt and Tooltip cut them into fields and how
 * FormatString1 fills them in. One cross-check ties the tables together: whatever command the menu
 * or the toolbar offers must have a prompt in the string table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/StandardIds.h"
#include "res/MainFrameResources.h"
#include "res/Resource.h"
#include "res/StringTable.h"

namespace {

// The text is the whole entry, with its line feeds, not only the field that a prompt shows.
struct Expected {
    unsigned id;
    const char* text;
};

// Written out independently of the table under test.
const Expected kExpectedStrings[] = {
    {57344, "Tarnwell"},
    {57345, "レディ"},
    {128,
     "Tarnwell\n\nTarnwell\nTarnwell Files (*.twl)\n.twl\nTarnwell.Document\nTarnwell.Document"},
    {100, "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。"},
    {57600, "新規にファイルを作成\n新規ファイル"},
    {57601, "既存のファイルを開く\n開く"},
    {57603, "作業中のファイルを上書きして保存\n保存"},
    {57604, "作業中のファイルを新しい名前で保存\n名前をつけて保存"},
    {32771, "Grimholdで使えるxml形式に書き出す\nxml書き出し"},
    {57665, "アプリケーションを終了し、ファイルの保存を指示\\終了"},
    {57643, "直前に行った動作を元に戻す\n元に戻す"},
    {57635, "選択範囲を切り取ってクリップボードに保存\n切り取り"},
    {57634, "選択範囲をコピーしてクリップボードに保存\n保存"},
    {57637, "クリップボードの内容を貼り付け\n貼り付け"},
    {59392, "ツール バーの 表示/非表示\nツール バーの表示切り替え"},
    {59393, "ステータス バーの 表示/非表示\nステータス バーの表示切り替え"},
    // The view's name and description, as a screen reader reads them.
    {59648, "30 × 30 マスのマップ、450 × 450 ピクセル\nマップ"},
    {57664, "プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
    {61184, "ウィンドウのサイズを変更"},
    {61185, "ウィンドウの位置を変更"},
    {61186, "ウィンドウを最小化する"},
    {61187, "ウィンドウを最大化する"},
    {61190, "作業中のウィンドウを閉じ、変更したファイルの保存を指示"},
    {61202, "ウィンドウを通常のサイズに戻す"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {61440, "開く"},
    {61441, "名前を付けて保存"},
    {61442, "すべてのファイル (*.*)"},
    {61443, "無題"},
    {61696, "無効なファイル名です。"},
    {61697, "ドキュメントを開くことに失敗しました。"},
    {61698, "ドキュメントの保存に失敗しました。"},
    {61699, "%1 への変更を保存しますか?"},
    {61700, "空のドキュメントの作成に失敗しました。"},
    {61707,
     "システム レジストリ エントリは削除されています。また、INI ファイルがある場合は、INI "
     "ファイルも削除されました。"},
    {61728, "予期しないファイル形式です。"},
    {61856, "エラーはありませんでした。"},
    {61857, "%1 へのアクセス中に不明なエラーが発生しました。"},
    {61858, "%1 が見つかりませんでした。"},
    {61859, "%1 には無効なパスが含まれています。"},
    {61860, "開いているファイルが多すぎるため、%1 を開けませんでした。"},
    {61861, "%1 へのアクセスは拒否されました。"},
    {61862, "%1 へ無効なファイル ハンドルが関連付けられていました。"},
    {61863, "現在のディレクトリ %1 は削除できませんでした。"},
    {61864, "%1 を作成できませんでした。そのディレクトリはいっぱいです。"},
    {61865, "%1 のシークに失敗しました。"},
    {61866, "%1 へのアクセス中にハードウェア I/O エラーが報告されました。"},
    {61867, "%1 へのアクセス中に共有違反が発生しました。"},
    {61868, "%1 へのアクセス中にロック違反が発生しました。"},
    {61869, "%1 へのアクセス中にディスクがいっぱいになりました。"},
    {61870, "%1 の末尾以降にアクセスしようとしました。"},
    {61888,
     "%1 は別のプログラムによって変更されました。このドキュメントへの変更を破棄して、ファイルを"
     "読み込み直しますか?"},
    {61889,
     "%1 は別のプログラムによって変更されました。別のプログラムによる変更を破棄して、上書き保存"
     "しますか?"},
};

TEST(StringTable, HoldsEveryTextExactlyAndNothingElse) {
    std::size_t expectedCount = 16;  // the recent-file prompts, checked below
    for (const auto& e : kExpectedStrings) {
        EXPECT_EQ(res::LoadString(e.id), e.text) << e.id;
        ++expectedCount;
    }
    for (unsigned id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
        EXPECT_EQ(res::LoadString(id), "指定のファイルを開く") << id;
    }
    // The texts were all found above and their ids are distinct, so an equal size leaves no room
    // for an entry that is not expected here.
    EXPECT_EQ(res::StringTable().size(), expectedCount);
}

TEST(StringTable, IsSortedByIdWithoutRepeats) {
    const auto table = res::StringTable();
    // Starts at 1 because each entry is compared with the one before it. The comparison is strict,
    // so it proves both the order and that no id occurs twice.
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].id, table[i].id) << i;
    }
    // These ids miss the table in three different places: below its first id, in the gap just
    // after 57345 and above its last id. Each must give an empty text rather than a neighbour's.
    EXPECT_EQ(res::LoadString(0), "");
    EXPECT_EQ(res::LoadString(57346), "");
    EXPECT_EQ(res::LoadString(99999), "");
}

TEST(StringTable, PromptAndTooltipSplitAtTheLineFeed) {
    struct Case {
        unsigned id;
        const char* prompt;
        const char* tooltip;
    };
    // A text without a line feed is all prompt and leaves the tooltip empty; an id without a text
    // leaves both empty. The text under 128 has two line feeds in a row after its first word, so
    // its second field is empty although later fields are not.
    const Case cases[] = {
        {ID_FILE_NEW, "新規にファイルを作成", "新規ファイル"},
        {ID_EDIT_COPY, "選択範囲をコピーしてクリップボードに保存", "保存"},
        {ID_FILE_SAVE, "作業中のファイルを上書きして保存", "保存"},
        {ID_APP_EXIT, "アプリケーションを終了し、ファイルの保存を指示\\終了", ""},
        {ID_FILE_MRU_FILE1 + 3, "指定のファイルを開く", ""},
        {ID_FILE_EXPORT_XML, "Grimholdで使えるxml形式に書き出す", "xml書き出し"},
        {IDR_MAINFRAME, "Tarnwell", ""},  // a tooltip is the second field only
        {12345, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(res::Prompt(c.id), c.prompt) << c.id;
        EXPECT_EQ(res::Tooltip(c.id), c.tooltip) << c.id;
    }
}

TEST(StringTable, FormatString1ReplacesEveryMarker) {
    EXPECT_EQ(res::FormatString1("%1 が見つかりませんでした。", "/home/ユーザー/a.twl"),
              "/home/ユーザー/a.twl が見つかりませんでした。");
    // The inserted text holds a marker itself and must come out as given, so the search has to go
    // on behind each insertion. Starting again from the front would find the new %1 each time and
    // never end.
    EXPECT_EQ(res::FormatString1("%1 and %1", "x%1"), "x%1 and x%1");
    EXPECT_EQ(res::FormatString1("no marker", "x"), "no marker");
    // Only a percent sign followed by 1 is a marker. Other numbers stay, and so does a percent
    // sign that ends the text with nothing after it.
    EXPECT_EQ(res::FormatString1("%2 %", "x"), "%2 %");
}

// One line of a popup menu. A separator has id 0, an empty caption and the separator flag.
struct ExpectedItem {
    unsigned id;
    const char* caption;
    unsigned flags;
};

TEST(MainMenu, MatchesTheMenuResource) {
    // Each pair is a popup's caption and its lines from top to bottom. Within a caption the key
    // text follows a tab, and the ampersand marks the letter that picks the item.
    const std::vector<std::pair<std::string, std::vector<ExpectedItem>>> expected{
        {"ファイル(&F)",
         {{57600, "新規作成\tCtrl+N(&N)", 0},
          {57601, "開く...\tCtrl+O(&O)", 0},
          {57603, "上書き保存\tCtrl+S(&S)", 0},
          {57604, "名前を付けて保存(&A)...", 0},
          {32771, "xmlに書き出し\tCtrl+E(&E)", 0},
          {0, "", res::menuSeparator},
          {57616, "最近使ったファイル", res::menuGrayed},
          {0, "", res::menuSeparator},
          {57665, "アプリケーションの終了(&X)", 0}}},
        {"編集(&E)",
         {{57643, "元に戻す\tCtrl+Z(&U)", 0},
          {0, "", res::menuSeparator},
          {57635, "切り取り\tCtrl+X(&T)", 0},
          {57634, "コピー\tCtrl+C(&C)", 0},
          {57637, "貼り付け\tCtrl+V(&P)", 0}}},
        {"表示(&V)", {{59392, "ツール バー(&T)", 0}, {59393, "ステータス バー(&S)", 0}}},
        {"ヘルプ(&H)", {{57664, "バージョン情報 Tarnwell(&A)...", 0}}},
    };
    const auto menu = res::MainMenu();
    // This has to stop the test, as the loop below runs to the menu's own size and would read past
    // the end of the expected list if the menu were longer. The same holds for the items of each
    // popup.
    ASSERT_EQ(menu.size(), expected.size());
    for (std::size_t p = 0; p < menu.size(); ++p) {
        EXPECT_EQ(menu[p].caption, expected[p].first);
        ASSERT_EQ(menu[p].items.size(), expected[p].second.size()) << p;
        for (std::size_t i = 0; i < menu[p].items.size(); ++i) {
            const auto& item = menu[p].items[i];
            const auto& want = expected[p].second[i];
            EXPECT_EQ(item.id, want.id) << p << "/" << i;
            EXPECT_EQ(item.caption, want.caption) << p << "/" << i;
            EXPECT_EQ(item.flags, want.flags) << p << "/" << i;
        }
    }
}

TEST(MainAccelerators, MatchTheTableInOrder) {
    // Several commands have two keys, such as Ctrl+C and Ctrl+Ins for 57634, so it is the key text
    // and not the id that tells the rows apart.
    const std::vector<std::pair<std::string, unsigned>> expected{
        {"Ctrl+C", 57634},   {"Ctrl+Ins", 57634},  {"Shift+Del", 57635},     {"Ctrl+X", 57635},
        {"Ctrl+V", 57637},   {"Shift+Ins", 57637}, {"Alt+Backspace", 57643}, {"Ctrl+Z", 57643},
        {"Ctrl+N", 57600},   {"Ctrl+O", 57601},    {"Ctrl+S", 57603},        {"F6", 57680},
        {"Shift+F6", 57681}, {"Ctrl+E", 32771},
    };
    const auto table = res::MainAccelerators();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].keys, expected[i].first) << i;
        EXPECT_EQ(table[i].id, expected[i].second) << i;
    }
}

TEST(MainToolbar, TenItemsWithImagesInOrderAndTwoSeparators) {
    // The second number is the button's image. Images count the buttons only, while separators
    // have id 0 and image -1: the last button is at position 9 with two separators before it, so
    // its image is 7.
    const std::vector<std::pair<unsigned, int>> expected{
        {57600, 0}, {57601, 1}, {57603, 2}, {32771, 3}, {0, -1},
        {57635, 4}, {57634, 5}, {57637, 6}, {0, -1},    {57664, 7},
    };
    const auto toolbar = res::MainToolbar();
    ASSERT_EQ(toolbar.size(), expected.size());
    for (std::size_t i = 0; i < toolbar.size(); ++i) {
        EXPECT_EQ(toolbar[i].id, expected[i].first) << i;
        EXPECT_EQ(toolbar[i].image, expected[i].second) << i;
    }
    // The buttons above use images 0 to 7, so a count of 8 means that no picture is left without a
    // button.
    EXPECT_EQ(res::TOOLBAR_IMAGE_COUNT, 8);
}

// The status bar shows a command's prompt while its item or button is pointed at.
TEST(MainFrameResources, EveryMenuItemAndToolbarButtonHasAPrompt) {
    for (const auto& popup : res::MainMenu()) {
        for (const auto& item : popup.items) {
            // The flags are a set of bits, so the separator bit is tested by itself. Grayed items
            // are not let off: they need a prompt too.
            if ((item.flags & res::menuSeparator) == 0) {
                EXPECT_NE(res::Prompt(item.id), "") << item.caption;
            }
        }
    }
    for (const auto& button : res::MainToolbar()) {
        // Toolbar entries have no flags; a separator is known by its id.
        if (button.id != ID_SEPARATOR) {
            EXPECT_NE(res::Prompt(button.id), "") << button.id;
        }
    }
}

TEST(StatusIndicators, MessagePaneThenTheThreeLocks) {
    const auto panes = res::StatusIndicators();
    // Pane 0 is the message pane, and the other ids are those of CAP, NUM and SCRL in the string
    // table. The parentheses around the expected vector keep the macro from taking the commas in
    // its braces as separators between arguments.
    EXPECT_EQ(std::vector<unsigned>(panes.begin(), panes.end()),
              (std::vector<unsigned>{0, 59137, 59138, 59139}));
}

}  // namespace
