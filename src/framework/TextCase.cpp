/*
 * Compares byte by byte after folding A to Z, so the bytes of non-ASCII UTF-8 characters must
 * match exactly.
 */
#include "TextCase.h"

#include <algorithm>

namespace fw {

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetter(char a, char b) {
    return AsciiLower(a) == AsciiLower(b);
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    // The length test must come before substr, or the unsigned start position would wrap.
    return !ending.empty() && ending.size() <= text.size() &&
           EqualsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace fw
