/*
 * Checks that the headless clipboard holds UTF-8 while callers set and get Windows-1252 bytes, and
 * sorts sample Windows-1252 bytes into word characters and others.
 */
#include "platform/Clipboard.h"
#include "platform/Codepage1252.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <string>

using namespace qg::platform;

TEST(Clipboard, HeadlessHoldsUtf8AndHandsOutWindows1252)
{
    ASSERT_TRUE(Init(Backend::Headless));
    std::string text = "unchanged";
    EXPECT_FALSE(GetClipboardText(text)) << "nothing on it yet";
    EXPECT_EQ(text, "unchanged");

    // Byte 0x80 is the euro sign and 0xE9 is e acute, so they take three and two bytes in UTF-8.
    ASSERT_TRUE(SetClipboardText("\x80 caf\xE9"));
    EXPECT_EQ(headless::ClipboardText(), "\xE2\x82\xAC caf\xC3\xA9");
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, "\x80 caf\xE9");
    Shutdown();

    EXPECT_FALSE(SetClipboardText("x")) << "no backend";
}

TEST(Codepage1252, WordCharactersAreTheLettersAndDigits)
{
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters, so a plain range test fails here.
    const struct {
        unsigned char c;
        bool word;
    } cases[] = {{'a', true}, {'Z', true}, {'7', true}, {' ', false}, {'-', false}, {'_', false},
                 {0x8A, true}, {0x9F, true}, {0xB5, true}, {0xC9, true}, {0xE9, true}, {0xFF, true},
                 {0xD7, false}, {0xF7, false}, {0xA0, false}, {0x80, false}, {0xBF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsAlphaNumeric1252(c.c), c.word) << int(c.c);
}
