/*
 * Holds the main window's menus, shortcut keys, toolbar and status bar panes as constant tables,
 * and hands them out as read-only spans. The tables are tied together by command ids: a menu item,
 * a key and a button with the same id stand for the same command. Two compile-time checks keep
 * captions in step with keys and buttons in step with images.
 */
#include "MainFrameResources.h"

#include <array>

#include "Resource.h"
#include "framework/ResourceChecks.h"
#include "framework/StandardIds.h"

namespace res {

namespace {

constexpr MenuItemResource kSeparator{0, "", menuSeparator};

// In a caption, the text after the tab is the shortcut shown to the user, and "&" marks the letter
// that picks the item. The caption only displays the key; the entry in kAccelerators binds it.
constexpr std::array kFileMenu{
    MenuItemResource{ID_FILE_NEW, "新規作成\tCtrl+N(&N)", 0},
    MenuItemResource{ID_FILE_OPEN, "開く...\tCtrl+O(&O)", 0},
    MenuItemResource{ID_FILE_SAVE, "上書き保存\tCtrl+S(&S)", 0},
    MenuItemResource{ID_FILE_SAVE_AS, "名前を付けて保存(&A)...", 0},
    MenuItemResource{ID_FILE_EXPORT_XML, "xmlに書き出し\tCtrl+E(&E)", 0},
    kSeparator,
    // Stands for the recent-file list until it has entries.
    MenuItemResource{ID_FILE_MRU_FILE1, "最近使ったファイル", menuGrayed},
    kSeparator,
    MenuItemResource{ID_APP_EXIT, "アプリケーションの終了(&X)", 0},
};

constexpr std::array kEditMenu{
    MenuItemResource{ID_EDIT_UNDO, "元に戻す\tCtrl+Z(&U)", 0},
    kSeparator,
    MenuItemResource{ID_EDIT_CUT, "切り取り\tCtrl+X(&T)", 0},
    MenuItemResource{ID_EDIT_COPY, "コピー\tCtrl+C(&C)", 0},
    MenuItemResource{ID_EDIT_PASTE, "貼り付け\tCtrl+V(&P)", 0},
};

constexpr std::array kViewMenu{
    MenuItemResource{ID_VIEW_TOOLBAR, "ツール バー(&T)", 0},
    MenuItemResource{ID_VIEW_STATUS_BAR, "ステータス バー(&S)", 0},
};

constexpr std::array kHelpMenu{
    MenuItemResource{ID_APP_ABOUT, "バージョン情報 Tarnwell(&A)...", 0},
};

constexpr std::array kMainMenu{
    MenuPopupResource{"ファイル(&F)", kFileMenu},
    MenuPopupResource{"編集(&E)", kEditMenu},
    MenuPopupResource{"表示(&V)", kViewMenu},
    MenuPopupResource{"ヘルプ(&H)", kHelpMenu},
};

// A command may have several keys: Ctrl+C and Ctrl+Ins both copy. F6 and Shift+F6 have no menu
// item, so no caption shows them.
constexpr std::array kAccelerators{
    AcceleratorResource{"Ctrl+C", ID_EDIT_COPY},
    AcceleratorResource{"Ctrl+Ins", ID_EDIT_COPY},
    AcceleratorResource{"Shift+Del", ID_EDIT_CUT},
    AcceleratorResource{"Ctrl+X", ID_EDIT_CUT},
    AcceleratorResource{"Ctrl+V", ID_EDIT_PASTE},
    AcceleratorResource{"Shift+Ins", ID_EDIT_PASTE},
    AcceleratorResource{"Alt+Backspace", ID_EDIT_UNDO},
    AcceleratorResource{"Ctrl+Z", ID_EDIT_UNDO},
    AcceleratorResource{"Ctrl+N", ID_FILE_NEW},
    AcceleratorResource{"Ctrl+O", ID_FILE_OPEN},
    AcceleratorResource{"Ctrl+S", ID_FILE_SAVE},
    AcceleratorResource{"F6", ID_NEXT_PANE},
    AcceleratorResource{"Shift+F6", ID_PREV_PANE},
    AcceleratorResource{"Ctrl+E", ID_FILE_EXPORT_XML},
};

constexpr ToolbarItemResource kToolbarSeparator{ID_SEPARATOR, -1};

// The second value is the image's place in the strip. Separators use up no image, so Cut has 4
// straight after Export's 3.
constexpr std::array kToolbar{
    ToolbarItemResource{ID_FILE_NEW, 0},
    ToolbarItemResource{ID_FILE_OPEN, 1},
    ToolbarItemResource{ID_FILE_SAVE, 2},
    ToolbarItemResource{ID_FILE_EXPORT_XML, 3},
    kToolbarSeparator,
    ToolbarItemResource{ID_EDIT_CUT, 4},
    ToolbarItemResource{ID_EDIT_COPY, 5},
    ToolbarItemResource{ID_EDIT_PASTE, 6},
    kToolbarSeparator,
    ToolbarItemResource{ID_APP_ABOUT, 7},
};

// Changing Ctrl+E in only one of the two tables stops the build.
static_assert(fw::CaptionKeysAreAccelerators(kMainMenu, kAccelerators),
              "a caption's key text names an accelerator of its own command");
static_assert(fw::ToolbarImagesInRange(kToolbar, TOOLBAR_IMAGE_COUNT),
              "every toolbar button shows an image of the strip");

// Here ID_SEPARATOR is the message pane, not a gap as in kToolbar.
constexpr std::array kIndicators{ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                 ID_INDICATOR_SCRL};

}  // namespace

// The spans here and below view arrays that live as long as the program, so callers may keep them.
std::span<const MenuPopupResource> MainMenu() {
    return kMainMenu;
}

std::span<const AcceleratorResource> MainAccelerators() {
    return kAccelerators;
}

std::span<const ToolbarItemResource> MainToolbar() {
    return kToolbar;
}

std::span<const unsigned> StatusIndicators() {
    return kIndicators;
}

}  // namespace res
