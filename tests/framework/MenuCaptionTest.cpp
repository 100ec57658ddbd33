/*
 * Checks, row by row, how a menu caption is split into the text to show, the key text after the
 * tab and the mnemonic character.
 */
#include "framework/MenuCaption.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuCaption, SplitsTextKeyTextAndMnemonic) {
    struct Case {
        const char* caption;
        const char* text;
        const char* keyText;
        const char* mnemonic;
    };
    // A parenthesised mnemonic leaves the text together with its parentheses, while a bare one
    // keeps its character there. A doubled & becomes one, and a final & stays.
    const Case cases[] = {
        {"新規作成\tCtrl+N(&N)", "新規作成", "Ctrl+N", "N"},
        {"名前を付けて保存(&A)...", "名前を付けて保存...", "", "A"},
        {"ファイル(&F)", "ファイル", "", "F"},
        {"&1 C:\\maps\\a.twl", "1 C:\\maps\\a.twl", "", "1"},
        {"最近使ったファイル", "最近使ったファイル", "", ""},
        {"A && B\tCtrl+B", "A & B", "Ctrl+B", ""},
        {"末尾&", "末尾&", "", ""},
        {"&迷路", "迷路", "", "迷"},
        {"(&迷)路", "路", "", "迷"},
    };
    for (const Case& c : cases) {
        const fw::MenuCaption parts = fw::ParseMenuCaption(c.caption);
        EXPECT_EQ(parts.text, c.text) << c.caption;
        EXPECT_EQ(parts.keyText, c.keyText) << c.caption;
        EXPECT_EQ(parts.mnemonic, c.mnemonic) << c.caption;
    }
}

}  // namespace
