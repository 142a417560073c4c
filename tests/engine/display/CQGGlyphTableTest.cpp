/*
 * Checks how bitmap font descriptions are turned into glyph positions and looked up again. A
 * header line sets the font's metrics and the number of ranges its table may hold, range lines lay
 * glyphs side by side, and kerning lines attach pair adjustments to a range already added, so the
 * order of lines matters. A table built without a capacity instead stores single glyph records by
 * character.
 */
#include "engine/display/CQGGlyphTable.h"
#include "engine/display/CQGImageText.h"

#include <gtest/gtest.h>

#include <string>

TEST(CQGGlyphTable, ValuesAreDecimalOrHexAfterTheFirstX)
{
    // Whatever stands before the first x is dropped and the rest is read as hex, so 9x10 gives
    // 0x10 = 16. Reading stops at the first character that does not fit, and values too large
    // either way are held at the limit.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0x41", 65}, {"x41", 65},  {"65", 65},     {"X2c", 44},   {"-1", -1},   {" 7", 7},
        {"", 0},      {"12ab", 12}, {"0xzz", 0},    {"9x10", 16},  {"+3", 3},
        {"99999999999", CQGGlyphTable::kMaxMetricsValue},
        {"-99999999999", -CQGGlyphTable::kMaxMetricsValue},
        {"0xFFFFFFFFFFFF", CQGGlyphTable::kMaxMetricsValue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQGGlyphTable::ParseValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(CQGGlyphTable, RangesLayGlyphsOutLeftToRightWithKerning)
{
    CQGGlyphTable table(2);
    // The first value is the starting character and the others are widths: A is 4 wide, B 6 and C
    // 8. Each glyph starts where the previous one ends, so C lies at x = 4 + 6 = 10.
    ASSERT_TRUE(table.AddRange("0x41,4,6,8"));
    ASSERT_TRUE(table.AddRange("0x61")); // one glyph of width 0
    EXPECT_FALSE(table.AddRange("0x30,5")); // beyond the capacity
    EXPECT_EQ(table.RangeCount(), 2);
    // The first value is the left character, followed by pairs of right character and adjustment.
    EXPECT_TRUE(table.AddKerning("0x42,0x43,-2,0x41,3,0x43,-9"));
    EXPECT_FALSE(table.AddKerning("0x5a,0x41,1")); // no range holds Z

    // The fields are range index, x, width and kerning. The second argument of FindGlyph is the
    // character that follows, with 0 for none.
    CQGGlyphInfo g;
    ASSERT_TRUE(table.FindGlyph('C', 0, g));
    EXPECT_EQ(g, (CQGGlyphInfo{0, 10, 8, 0}));
    ASSERT_TRUE(table.FindGlyph('B', 'C', g));
    EXPECT_EQ(g, (CQGGlyphInfo{0, 4, 6, -2})) << "the first pair for C counts";
    ASSERT_TRUE(table.FindGlyph('B', 'A', g));
    EXPECT_EQ(g.extra, 3);
    ASSERT_TRUE(table.FindGlyph('B', ' ', g));
    EXPECT_EQ(g.extra, 0) << "no kerning toward a space";
    ASSERT_TRUE(table.FindGlyph('a', 0, g));
    EXPECT_EQ(g, (CQGGlyphInfo{1, 0, 0, 0}));
    EXPECT_FALSE(table.FindGlyph('D', 0, g));

    // A space counts as present although no range holds it.
    EXPECT_TRUE(table.HasGlyph(' '));
    EXPECT_TRUE(table.HasGlyph('A'));
    EXPECT_FALSE(table.HasGlyph('b'));
}

TEST(CQGGlyphTable, ARangeHoldsAtMost256Glyphs)
{
    CQGGlyphTable table(1);
    std::string line = "0x20";
    for (int k = 0; k < 300; ++k)
        line += ",1";
    // The 301 values describe 300 glyphs. The line is accepted but cut after 256, so the last
    // glyph kept sits at x = 255, behind 255 glyphs of width 1.
    ASSERT_TRUE(table.AddRange(line));
    ASSERT_EQ(table.Ranges()[0].count, CQGGlyphTable::kMaxRangeGlyphs);
    CQGGlyphInfo g;
    EXPECT_TRUE(table.FindGlyph(0x20 + 255, 0, g));
    EXPECT_EQ(g.x, 255);
    EXPECT_FALSE(table.FindGlyph(0x20 + 256, 0, g));
}

TEST(CQGGlyphTable, MapModeStoresRenderedAndMissingGlyphs)
{
    CQGGlyphTable table;
    table.AddGlyph('A', {3, 10, 7, 1});
    table.AddGlyph('A', {9, 9, 9, 9}); // the first record stays
    // An empty record notes that the glyph is known to have no picture. HasGlyph then returns
    // false with the flag set, which tells it apart from a character that was never added.
    table.AddGlyph('Q', {});
    CQGGlyphInfo g;
    // The following character makes no difference here: the stored record comes back whole, with
    // its own last value of 1.
    ASSERT_TRUE(table.FindGlyph('A', 'B', g));
    EXPECT_EQ(g, (CQGGlyphInfo{3, 10, 7, 1}));
    bool empty = true;
    EXPECT_TRUE(table.HasGlyph('A', &empty));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(table.HasGlyph('Q', &empty));
    EXPECT_TRUE(empty);
    EXPECT_FALSE(table.HasGlyph('Z', &empty));
    EXPECT_FALSE(empty);
}

TEST(CQGGlyphTable, ParserIgnoresLinesBeforeTheHeaderAndRestartsAtEachHeader)
{
    // The header gives line height, width trim, character spacing, space width, range capacity and
    // cell trim. Both kinds of line ending are accepted.
    const std::string text = "S:0x41,5\r\n"
                             "K:0x41,0x41,-1\n"
                             "# comment\n"
                             "H:9,1,2,3,1,0\r\n"
                             "S:0x30,4,4\n"
                             "S:0x41,5\n" // beyond the capacity of 1
                             "K:0x30,0x31,-2\n";
    CQGImageText font;
    ASSERT_TRUE(font.ParseBitmapFont(text.data(), text.size()));
    EXPECT_EQ(font.lineHeight, 9);
    EXPECT_EQ(font.widthTrim, 1);
    EXPECT_EQ(font.charSpacing, 2);
    EXPECT_EQ(font.spaceWidth, 3);
    EXPECT_EQ(font.cellTrim, 0);
    ASSERT_EQ(font.glyphTable->RangeCount(), 1);
    CQGGlyphInfo g;
    // A is missing on two counts: its first line precedes the header and its second exceeds the
    // capacity.
    EXPECT_FALSE(font.GetGlyph('A', 0, g));
    ASSERT_TRUE(font.GetGlyph('0', '1', g));
    EXPECT_EQ(g.extra, -2);

    // The second header discards the metrics and ranges read so far.
    const std::string again = text + "H:4,0,0,1,0,0\nS:0x30,1\n";
    ASSERT_TRUE(font.ParseBitmapFont(again.data(), again.size()));
    EXPECT_EQ(font.lineHeight, 4);
    EXPECT_EQ(font.glyphTable->RangeCount(), 0) << "a header of capacity 0 takes no range";
}
