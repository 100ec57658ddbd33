// The text that the desktop's key files hold as it stands.
#include "app/desktop/KeyFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyFileTest, IsUtf8AcceptsWellFormedSequencesOnly) {
    struct Case {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"Tarnwell /usr/bin", true},
        {"迷路マップ", true},
        {"\xC2\x80", true},      // the first two-byte character
        {"\xDF\xBF", true},      // U+07FF
        {"\xE0\xA0\x80", true},  // U+0800
        {"\xED\x9F\xBF", true},  // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},  // U+E000, just above them
        {"\xEF\xBB\xBF"
         "abc",
         true},                       // a byte-order mark is a character too
        {"\xEF\xBF\xBF", true},       // U+FFFF, a noncharacter, is well formed
        {"\xF0\x90\x80\x80", true},   // U+10000
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last
        {"\x80", false},              // a continuation byte alone
        {"\xC0\x80", false},          // NUL, overlong
        {"\xC1\xBF", false},          // overlong
        {"\xE0\x9F\xBF", false},      // U+07FF, overlong
        {"\xF0\x8F\xBF\xBF", false},  // U+FFFF, overlong
        {"\xED\xA0\x80", false},      // U+D800, a surrogate
        {"\xED\xBF\xBF", false},      // U+DFFF, a surrogate
        {"\xF4\x90\x80\x80", false},  // U+110000
        {"\xF5\x80\x80\x80", false},  // beyond Unicode
        {"\xFF", false},
        {"\xE3\x83", false},  // cut short at the end
        {"\xE3\x83"
         "a",
         false},                          // cut short by an ASCII byte
        {"\xC3\xA9\xC3", false},          // a good character, then a cut one
        {"a\xF0\x90\x80", false},         // four bytes, three given
        {"\xF0\x90\x80\x80\x80", false},  // one continuation byte too many
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (const char ch : c.text) {
            bytes += std::to_string(static_cast<unsigned char>(ch)) + " ";
        }
        SCOPED_TRACE(bytes);
        EXPECT_EQ(desktop::IsUtf8(c.text), c.utf8);
        EXPECT_EQ(desktop::IsPlainText(c.text), c.utf8);
    }
}

TEST(KeyFileTest, PlainTextHasNoControlCharacters) {
    for (const std::string& text :
         {std::string("a\tb"), std::string("a\nb"), std::string("\x7f"), std::string("a\0b", 3)}) {
        EXPECT_TRUE(desktop::IsUtf8(text));
        EXPECT_FALSE(desktop::IsPlainText(text));
    }
}

}  // namespace
