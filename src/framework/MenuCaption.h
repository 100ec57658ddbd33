#pragma once

#include <cstddef>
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

// The key text of `caption`: what follows its tab, up to the "(&" of a mnemonic written
// after it; empty for a caption without a tab. Usable at compile time, beside the tables.
constexpr std::string_view CaptionKeys(std::string_view caption) {
    const std::size_t tab = caption.find('\t');
    if (tab == std::string_view::npos) {
        return {};
    }
    const std::string_view keys = caption.substr(tab + 1);
    return keys.substr(0, keys.find("(&"));
}

}  // namespace fw
