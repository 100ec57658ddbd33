#include "DiagnosticName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "framework/FileException.h"
#include "framework/SaveLoadMessage.h"
#include "framework/StandardIds.h"

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong form, no
// surrogate, nothing beyond U+10FFFF); 0 when the first byte starts none.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range of the second byte
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Whether the sequence is a control character: C0 and DEL, or C1 (U+0080 ... U+009F, which
// UTF-8 writes as C2 80 ... C2 9F).
bool IsControl(std::string_view sequence) {
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return sequence.size() == 2 && lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) < 0xA0;
}

struct NamedEscape {
    char byte;
    std::string_view text;
};

constexpr std::array<NamedEscape, 10> kNamedEscapes{{
    {'\a', "\\a"},
    {'\b', "\\b"},
    {'\t', "\\t"},
    {'\n', "\\n"},
    {'\v', "\\v"},
    {'\f', "\\f"},
    {'\r', "\\r"},
    {'\x1b', "\\E"},
    {'\'', "\\'"},
    {'\\', "\\\\"},
}};

// One byte inside $'...': its name where it has one, else two hex digits, always two, so
// that a hex digit after it cannot join the escape.
void AppendEscaped(std::string& out, char c) {
    for (const NamedEscape& escape : kNamedEscapes) {
        if (escape.byte == c) {
            out += escape.text;
            return;
        }
    }
    static constexpr char kHex[] = "0123456789abcdef";
    const auto value = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0x0F];
}

}  // namespace

std::string DiagnosticName(std::string_view name) {
    std::string quoted = "$'";
    bool needsQuoting = false;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = SequenceLength(name.substr(at));
        if (length == 0 || IsControl(name.substr(at, length))) {
            needsQuoting = true;
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i) {
                AppendEscaped(quoted, name[at + i]);
            }
            at += length == 0 ? 1 : length;
            continue;
        }
        if (length == 1 && (name[at] == '\'' || name[at] == '\\')) {
            AppendEscaped(quoted, name[at]);
        } else {
            quoted += name.substr(at, length);
        }
        at += length;
    }
    return needsQuoting ? quoted + "'" : std::string(name);
}

std::string FileFailureText(const fw::FileException& failure, const std::string& path) {
    return fw::SaveLoadMessage(path, std::make_exception_ptr(failure), AFX_IDP_FAILED_TO_SAVE_DOC,
                               DiagnosticName)
        .value_or(std::string());
}
