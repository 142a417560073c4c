/*
 * Checks the conversions between Windows-1252 and UTF-8, UTF-16 and single code points, with a
 * question mark wherever the input is malformed or has no mapping.
 */
#include "platform/Codepage1252.h"

#include <gtest/gtest.h>

using namespace qg::platform;

TEST(Codepage1252, EveryByteSurvivesARoundTripThroughUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage1252, Utf8ToCp1252)
{
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    // The count of question marks shows how far the decoder moves on: one for a whole character
    // without a mapping, but one per byte for overlong and surrogate forms.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xe2\x82\xac", "\x80"},          // euro sign
        {"caf\xc3\xa9", "caf\xe9"},
        {"\xc5\x93", "\x9c"},              // oe ligature
        {"\xe4\xb8\xad", "?"},              // not in the code page
        {"\xf0\x9f\x98\x80!", "?!"},
        {"\xc3", "?"},                      // cut short
        {"\xc0\xaf", "??"},                 // overlong
        {"\xed\xa0\x80", "???"},            // encoded surrogate
        {"a\x80z", "a?z"},                  // stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
    EXPECT_EQ(Cp1252ToUtf8("\x80\x99"), "\xe2\x82\xac\xe2\x84\xa2");
}

TEST(Codepage1252, Utf16ToCp1252)
{
    // The emoji is a surrogate pair and gives one question mark; the lone 0xD800 gives the second.
    const char16_t text[] = u"\u00e9\u2122\U0001F600\xd800x\u0152";
    char out[16] = {};
    size_t n = Utf16ToCp1252(text, std::char_traits<char16_t>::length(text), out);
    EXPECT_EQ(std::string(out, n), "\xe9\x99??x\x8c");
    // 0x81 has no character in the code page, so it maps to the code point of the same value.
    EXPECT_EQ(UnicodeToCp1252(0x81), '\x81');
    EXPECT_EQ(Cp1252ToUnicode(0x81), U'\x81');
    EXPECT_EQ(UnicodeToCp1252(0x20AC), '\x80');
    EXPECT_EQ(UnicodeToCp1252(0x100), '?');
}
