#pragma once

#include <string>
#include <string_view>

namespace fw {

// A menu item's caption as a screen reader hears it: "新規作成\tCtrl+N(&N)" has the text
// "新規作成", the key text "Ctrl+N" and the mnemonic "N". The part after a tab is the key
// text; a mnemonic written "(&N)" goes away whole, a plain "&" marks the letter it stands
// before, and "&&" is one "&".
struct MenuCaption {
    std::string text;
    std::string keyText;
    std::string mnemonic;  // one character (UTF-8), or empty
};

MenuCaption ParseMenuCaption(std::string_view caption);

}  // namespace fw
