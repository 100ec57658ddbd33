#include "KeyFile.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace desktop {
namespace {

// The well-formed UTF-8 sequences by their first byte: how many bytes follow it, and the
// range of the first of them (the others are all 0x80 to 0xBF). The narrowed ranges shut out
// overlong forms (after 0xE0, 0xF0), the surrogates (after 0xED) and all beyond U+10FFFF
// (after 0xF4); 0xC0, 0xC1 and 0xF5 to 0xFF start no sequence.
struct Sequence {
    unsigned char firstFrom;
    unsigned char firstTo;
    std::size_t following;
    unsigned char secondFrom;
    unsigned char secondTo;
};

constexpr std::array<Sequence, 9> kSequences{{
    {0x00, 0x7f, 0, 0, 0},
    {0xc2, 0xdf, 1, 0x80, 0xbf},
    {0xe0, 0xe0, 2, 0xa0, 0xbf},
    {0xe1, 0xec, 2, 0x80, 0xbf},
    {0xed, 0xed, 2, 0x80, 0x9f},
    {0xee, 0xef, 2, 0x80, 0xbf},
    {0xf0, 0xf0, 3, 0x90, 0xbf},
    {0xf1, 0xf3, 3, 0x80, 0xbf},
    {0xf4, 0xf4, 3, 0x80, 0x8f},
}};

bool Within(char c, unsigned char from, unsigned char to) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= from && byte <= to;
}

// The length of the well-formed sequence at the start of `text`; 0 where there is none.
std::size_t SequenceLength(std::string_view text) {
    const auto* sequence = std::find_if(kSequences.begin(), kSequences.end(), [&](const auto& s) {
        return Within(text.front(), s.firstFrom, s.firstTo);
    });
    if (sequence == kSequences.end() || text.size() <= sequence->following) {
        return 0;
    }
    if (sequence->following > 0 && !Within(text[1], sequence->secondFrom, sequence->secondTo)) {
        return 0;
    }
    for (std::size_t i = 2; i <= sequence->following; ++i) {
        if (!Within(text[i], 0x80, 0xbf)) {
            return 0;
        }
    }
    return sequence->following + 1;
}

}  // namespace

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

bool IsPlainText(std::string_view text) {
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    return !control && IsUtf8(text);
}

std::string KeyFileString(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        escaped += c == '\\' ? std::string_view("\\\\") : std::string_view(&c, 1);
    }
    if (escaped.starts_with(' ')) {
        escaped.replace(0, 1, "\\s");
    }
    return escaped;
}

std::string KeyFile(std::string_view group, std::span<const Key> keys) {
    // Appended, not concatenated: GCC 12 takes "[" + std::string for an overlapping copy.
    std::string text = "[";
    text.append(group).append("]\n");
    for (const auto& [key, value] : keys) {
        if (!value.empty()) {
            text.append(key).append("=").append(value).append("\n");
        }
    }
    return text;
}

}  // namespace desktop
