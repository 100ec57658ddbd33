#include "MenuCaption.h"

namespace fw {

namespace {

// The length of the UTF-8 character that begins with `lead`.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// `part` without its mnemonic marks; the marked character goes to `mnemonic`.
std::string StripMnemonic(std::string_view part, std::string& mnemonic) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '&' || i + 1 >= part.size()) {
            out += part[i];
            continue;
        }
        if (part[i + 1] == '&') {
            out += '&';
            ++i;
            continue;
        }
        const std::size_t length = CharacterLength(static_cast<unsigned char>(part[i + 1]));
        const std::string_view marked = part.substr(i + 1, length);
        if (mnemonic.empty()) {
            mnemonic = marked;
        }
        const bool bracketed =
            !out.empty() && out.back() == '(' && part.substr(i + 1 + marked.size(), 1) == ")";
        if (bracketed) {
            out.pop_back();
            i += marked.size() + 1;
        } else {
            out += marked;
            i += marked.size();
        }
    }
    return out;
}

}  // namespace

MenuCaption ParseMenuCaption(std::string_view caption) {
    MenuCaption parts;
    const std::size_t tab = caption.find('\t');
    parts.text = StripMnemonic(caption.substr(0, tab), parts.mnemonic);
    if (tab != std::string_view::npos) {
        // The key part gives the mnemonic where the text has none.
        StripMnemonic(caption.substr(tab + 1), parts.mnemonic);
        parts.keyText = CaptionKeys(caption);
    }
    return parts;
}

}  // namespace fw
