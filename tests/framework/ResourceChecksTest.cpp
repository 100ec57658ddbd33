/*
 * Feeds small hand-written resource tables to the checks on string order, menu captions and
 * toolbar images. Tables that must pass are mostly constexpr and go through static_assert, so a
 * check that stops accepting them, or stops being usable at compile time, breaks the build; tables
 * that must fail are tested at run time. The caption tests build on each other: first the key text
 * is cut out of a caption, then that text and the item's command are compared with a shared
 * accelerator table.
 */
#include "framework/ResourceChecks.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using fw::AcceleratorResource;
using fw::MenuItemResource;
using fw::MenuPopupResource;
using fw::StringResource;
using fw::ToolbarItemResource;

TEST(ResourceChecks, StringTableOrder) {
    constexpr std::array sorted{StringResource{1, "a"}, StringResource{7, "b"},
                                StringResource{9, "c"}};
    constexpr std::array swapped{StringResource{7, "b"}, StringResource{1, "a"}};
    // Equal neighbours count as unsorted: id 1 followed by id 1 fails, so ids must strictly
    // increase.
    constexpr std::array repeated{StringResource{1, "a"}, StringResource{1, "b"}};
    static_assert(fw::IsSortedById(sorted));
    EXPECT_TRUE(fw::IsSortedById({}));
    EXPECT_FALSE(fw::IsSortedById(swapped));
    EXPECT_FALSE(fw::IsSortedById(repeated));
}

TEST(ResourceChecks, CaptionKeysAreTheTextBetweenTabAndMnemonic) {
    struct Case {
        const char* caption;
        const char* keys;
    };
    // The keys end at the "(&" of a mnemonic or at the end of the caption. Without a tab the
    // result is empty, even where a mnemonic is present.
    const Case cases[] = {
        {"新規作成\tCtrl+N(&N)", "Ctrl+N"}, {"開く...\tCtrl+O(&O)", "Ctrl+O"},
        {"終了\tAlt+F4", "Alt+F4"},         {"名前を付けて保存(&A)...", ""},
        {"最近使ったファイル", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::CaptionKeys(c.caption), c.keys) << c.caption;
    }
}

constexpr std::array kAccelerators{AcceleratorResource{"Ctrl+N", 1},
                                   AcceleratorResource{"Ctrl+S", 2}};

TEST(ResourceChecks, CaptionKeysMustSendTheirOwnCommand) {
    // Static storage lets the constexpr menu below refer to these items in a constant expression.
    // Item 3 has no keys in its caption, so it passes although no accelerator sends command 3.
    static constexpr std::array agreeing{MenuItemResource{1, "新規\tCtrl+N(&N)", 0},
                                         MenuItemResource{2, "保存\tCtrl+S", 0},
                                         MenuItemResource{3, "別名(&A)", 0}};
    constexpr std::array agreeingMenu{MenuPopupResource{"ファイル(&F)", agreeing}};
    static_assert(fw::CaptionKeysAreAccelerators(agreeingMenu, kAccelerators));

    // Each item fails in its own way: Ctrl+N is bound, but to command 1 instead of 2; Ctrl+E is
    // bound to nothing; command 1 has an accelerator, but it is Ctrl+N and not the Ctrl+M shown.
    const std::array otherCommand{MenuItemResource{2, "保存\tCtrl+N(&S)", 0}};
    const std::array unbound{MenuItemResource{3, "書き出し\tCtrl+E(&E)", 0}};
    const std::array otherKeys{MenuItemResource{1, "新規\tCtrl+M(&N)", 0}};
    for (const auto& items : {otherCommand, unbound, otherKeys}) {
        const std::array menu{MenuPopupResource{"ファイル(&F)", items}};
        EXPECT_FALSE(fw::CaptionKeysAreAccelerators(menu, kAccelerators)) << items[0].caption;
    }
}

TEST(ResourceChecks, ToolbarImagesLieInTheStrip) {
    // A strip of three has images 0 to 2, so image 2 is the last that fits. The item with command
    // 0 passes with -1 for its image.
    constexpr std::array good{ToolbarItemResource{1, 0}, ToolbarItemResource{0, -1},
                              ToolbarItemResource{2, 2}};
    static_assert(fw::ToolbarImagesInRange(good, 3));
    EXPECT_FALSE(fw::ToolbarImagesInRange(good, 2));  // image 2 of a strip of two
    // The -1 is accepted only together with command 0: command 1 must have an image.
    EXPECT_FALSE(fw::ToolbarImagesInRange(std::array{ToolbarItemResource{1, -1}}, 3));
    // The reverse also fails: command 0 may not carry an image, even one that lies within the
    // strip.
    EXPECT_FALSE(fw::ToolbarImagesInRange(std::array{ToolbarItemResource{0, 1}}, 3));
}

}  // namespace
