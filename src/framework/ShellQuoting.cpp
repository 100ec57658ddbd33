/*
 * Closes and reopens the quoting around an inner quote: it's becomes 'it'\''s'.
 */
#include "ShellQuoting.h"

namespace fw {

std::string ShellQuoted(std::string_view word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
    }
    return quoted + '\'';
}

}  // namespace fw
