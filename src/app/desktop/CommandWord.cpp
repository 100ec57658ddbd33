/*
 * Decides how a program may be named in an entry and builds that word. Plain names pass unchanged,
 * while absolute paths are quoted, have their percent signs doubled and are then escaped for the
 * key file.
 */
#include "CommandWord.h"

#include <sys/stat.h>
#include <unistd.h>

#include "KeyFile.h"

namespace desktop {

bool IsPlainName(std::string_view name) {
    constexpr std::string_view kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+-";
    // A leading '-' is refused because it could be read as an option.
    return !name.empty() && name.front() != '-' &&
           name.find_first_not_of(kPlain) == std::string_view::npos;
}

std::string DesktopQuoted(std::string_view path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::optional<std::string> CommandWord(std::string_view program,
                                       std::string (*quote)(std::string_view)) {
    if (IsPlainName(program)) {
        return std::string(program);
    }
    if (!program.starts_with('/') || !IsPlainText(program)) {
        return std::nullopt;
    }
    std::string word;
    // Doubling follows quoting: with DesktopQuoted, /opt/a%b becomes "/opt/a%%b", quotes included.
    for (const char c : quote(program)) {
        word += c;
        if (c == '%') {
            word += '%';
        }
    }
    return KeyFileString(word);
}

bool IsStartable(const std::string& program) {
    // stat follows symbolic links, so a link to an executable regular file passes.
    struct stat st {};
    return IsPlainName(program) || (::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                    ::access(program.c_str(), X_OK) == 0);
}

}  // namespace desktop
