/*
 * Reads a file block by block into one string and turns the framework's file exception into an
 * empty optional.
 */
#include "FileText.h"

#include <array>

#include "framework/FileException.h"
#include "framework/file/ReadingFile.h"

namespace desktop {

std::optional<std::string> RegularFileText(const std::filesystem::path& path) {
    try {
        fw::ReadingFile file(path.string());
        std::string text;
        std::array<char, 16384> buffer{};
        while (const std::size_t n = file.Read(buffer.data(), buffer.size())) {
            text.append(buffer.data(), n);
        }
        return text;
    } catch (const fw::FileException&) {
        // Text read before the failure is dropped, so no caller gets part of a file.
        return std::nullopt;
    }
}

}  // namespace desktop
