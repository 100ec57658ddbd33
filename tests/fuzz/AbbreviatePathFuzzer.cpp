// The menu text of any path and display name: no longer than allowed unless it is the
// display name alone; it ends with the display name; and it is the whole path or a first
// part of the path, "/..." and a last part, both cut only at a "/", so that no character
// is ever split. The character count adds up across a "/".
//
// Input: one byte of longest length (0 ... 63), the path, then after a NUL the display
// name; without a NUL the display name is the path's last component.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/RecentFileList.h"

namespace {

constexpr std::string_view kEllipsis = "/...";

std::size_t LeadBytes(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        count += byte < 0x80 || byte > 0xBF ? 1 : 0;
    }
    return count;
}

void CheckCount(std::string_view text) {
    const std::size_t count = fw::CountCharacters(text);
    if (count < LeadBytes(text) || count > text.size()) {
        std::abort();
    }
}

// `shown` is a first part of `path` that ends before a "/", then "/...", then a part of
// the end of `whole` that begins with a "/".
bool IsAbbreviation(const std::string& shown, const std::string& path, const std::string& whole) {
    for (std::size_t at = shown.find(kEllipsis); at != std::string::npos;
         at = shown.find(kEllipsis, at + 1)) {
        const std::string_view first(shown.data(), at);
        const std::string_view last = std::string_view(shown).substr(at + kEllipsis.size());
        if (std::string_view(path).starts_with(first) && at < path.size() && path[at] == '/' &&
            last.starts_with('/') && std::string_view(whole).ends_with(last)) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t maxLength = data[0] % 64;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto nul = input.find('\0');
    const std::string path = input.substr(0, nul);
    const auto slash = path.find_last_of('/');
    const std::string displayName = nul != std::string::npos     ? input.substr(nul + 1)
                                    : slash == std::string::npos ? path
                                                                 : path.substr(slash + 1);

    const std::string shown = fw::AbbreviatePath(path, displayName, maxLength);
    if (shown != displayName && fw::CountCharacters(shown) > maxLength) {
        std::abort();
    }
    if (!std::string_view(shown).ends_with(displayName)) {
        std::abort();
    }
    if (shown != displayName) {
        const std::string whole =
            slash == std::string::npos ? displayName : path.substr(0, slash + 1) + displayName;
        if (shown != whole && !IsAbbreviation(shown, path, whole)) {
            std::abort();
        }
    }
    CheckCount(shown);
    CheckCount(input);
    if (fw::CountCharacters(path + '/' + displayName) !=
        fw::CountCharacters(path) + 1 + fw::CountCharacters(displayName)) {
        std::abort();
    }
    return 0;
}
