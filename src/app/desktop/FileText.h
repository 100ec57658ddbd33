#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The whole content of the regular file at `path`, read as the framework reads a document:
// a folder, FIFO or device in its place is refused at once, never waited for. None when
// there is no such file or it cannot be read to its end.
std::optional<std::string> RegularFileText(const std::filesystem::path& path);

// Calls `each` with every part of `text` between the separators, in order.
template <class Each>
void ForEachPart(std::string_view text, char separator, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        each(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

}  // namespace desktop
