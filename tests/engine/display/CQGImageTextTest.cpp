/*
 * Checks how a bitmap font turns its descriptor text into glyph rows, advances and kerning, and
 * how measuring, tab stops, line breaking and drawing build on those. Fonts come from the built-in
 * metrics, from UniformFont or from descriptor text parsed in place, so expected widths and
 * positions can be added up by hand. Drawing goes to a RecordingLayer, which keeps one entry per
 * drawn glyph, or into real images whose pixels are compared. Where no layer is given, the glyph
 * sheet is looked up through the font's image registry.
 */
#include "engine/display/CQGImageText.h"

#include "ImageFixtures.h"
#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The check inside is an EXPECT because ASSERT_TRUE returns without a value, which does not
// compile in a function that returns a pointer. A failed load is recorded and the test goes on.
std::unique_ptr<CQGImageText> Builtin()
{
    auto font = std::make_unique<CQGImageText>();
    const std::string& text = BuiltinFontMetrics();
    EXPECT_TRUE(font->LoadBitmapFontResource(text.data(), text.size()));
    return font;
}

} // namespace

TEST(CQGImageText, BuiltinDescriptorMeasuresWithItsKerning)
{
    auto font = Builtin();
    EXPECT_EQ(font->glyphSheetId, 55);
    EXPECT_EQ(font->lineHeight, 11);
    EXPECT_EQ(font->spaceWidth, 10);
    // cellTrim comes off the drawn source rectangle and not off the advance: v still measures 7,
    // while its cell is drawn 6 wide.
    EXPECT_EQ(font->cellTrim, 1);
    EXPECT_EQ(font->charSpacing, 0);
    EXPECT_EQ(font->widthTrim, 0);
    // Kerning belongs to an ordered pair, so "74" is 8 - 2 + 8 = 14. A character without a glyph
    // adds nothing, which leaves 5 + 5 for "1A1".
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"10", 12},  // no pair for 1 then 0
        {"7.", 10},  // 8 - 1 + 3
        {"74", 14},  // 8 - 2 + 8
        {"", 0},
        {" ", 10},
        {"v", 7},
        {"1A1", 10}, // no glyph for A
        {"9 7", 25}, // 8 + 10 - 1 + 8: the pair (9, 7) kerns across the space
        {",./", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(font->MeasureWidth(c.text), c.width) << '"' << c.text << '"';
    // The second argument ends the measured text at that character: "10.5" is cut to "10", which
    // is 5 + 7 = 12.
    EXPECT_EQ(font->MeasureWidth("10.5", '.'), 12);

    CQGGlyphInfo g;
    ASSERT_TRUE(font->GetGlyph('v', 0, g));
    // The sheet row comes first, then the left edge and the width: v opens row 1 at 0 and is 7
    // wide, while 9 sits in row 0 from 81 to 89.
    EXPECT_EQ(g, (CQGGlyphInfo{1, 0, 7, 0}));
    ASSERT_TRUE(font->GetGlyph('9', 0, g));
    EXPECT_EQ(g, (CQGGlyphInfo{0, 81, 8, 0}));
}

TEST(CQGImageText, MissingResourceOrFileFailsAndLeavesAnEmptyFont)
{
    CQGImageText font;
    EXPECT_FALSE(font.LoadBitmapFontResource(nullptr, 0));
    // The sheet number is set even though loading failed: 55 for the resource, and the caller's 7
    // for the file below.
    EXPECT_EQ(font.glyphSheetId, 55);
    EXPECT_FALSE(font.LoadBitmapFontFile("/nonexistent/font.txt", 7));
    EXPECT_EQ(font.glyphSheetId, 7);
    // An empty font measures and draws nothing, without failing.
    RecordingLayer layer;
    EXPECT_EQ(font.MeasureWidth("abc"), 0);
    // The result counts characters consumed, not glyphs drawn, so three characters without glyphs
    // still give 3.
    EXPECT_EQ(font.DrawText(&layer, 0, 0, ALIGN_LEFT, "abc", -1, 255), 3);
    EXPECT_TRUE(layer.glyphs.empty());
    EXPECT_FALSE(font.HasGlyph('a'));
}

TEST(CQGImageText, SpaceCarriesTheKerningOfThePairAroundIt)
{
    // The arguments are glyph width, line height, space width and extra descriptor lines. The K
    // line takes 3 off when B (0x42) follows A (0x41), so "AB" is 10 - 3 + 10 = 17.
    auto font = UniformFont(10, 20, 6, "K:0x41,0x42,-3\n");
    EXPECT_EQ(font->MeasureWidth("AB"), 17);
    EXPECT_EQ(font->MeasureWidth("A B"), 10 + 6 - 3 + 10);
    EXPECT_EQ(font->MeasureWidth("A C"), 26);
    EXPECT_EQ(font->MeasureWidth(" B"), 16) << "no character before the space";
    int length = 0;
    // The kerning across a blank is folded into the blank's own advance, 6 - 3 = 3, and A keeps
    // its 10. The tab gives 0.
    const int* a = font->GetCharAdvances("A B\t", length);
    ASSERT_EQ(length, 4);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[1], 3);
    EXPECT_EQ(a[2], 10);
    EXPECT_EQ(a[3], 0);
}

TEST(CQGImageText, LongTextLimits)
{
    auto font = UniformFont(1, 10, 1);
    const std::string t2000(2000, 'a');
    const std::string t2001(2001, 'a');
    const std::string t3000(3000, 'a');
    EXPECT_EQ(font->MeasureWidth(t2000.c_str()), 2000);
    // Past 2000 characters the answer is 0 and not a width cut short, so a result of 0 does not
    // prove that the text is empty.
    EXPECT_EQ(font->MeasureWidth(t2001.c_str()), 0);
    // Counting does not refuse long text but stops after 2001 characters, one more than measuring
    // accepts. Drawing below stops at the same place.
    EXPECT_EQ(font->CountFittingChars(t3000.c_str(), 100000), 2001);
    EXPECT_EQ(font->CountFittingChars(t2000.c_str(), 100000), 2000);
    int length = 0;
    EXPECT_NE(font->GetCharAdvances(t2000.c_str(), length), nullptr);
    // The length is filled in even when no array comes back, so a caller has to test the pointer
    // and not the length.
    EXPECT_EQ(font->GetCharAdvances(t2001.c_str(), length), nullptr);
    EXPECT_EQ(length, 2001);
    RecordingLayer layer;
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_LEFT, t3000.c_str(), -1, 255), 2001);
    EXPECT_EQ(layer.glyphs.size(), 2001u);
}

TEST(CQGImageText, CountFittingCharsStopsAtTheFirstCharacterPastTheWidth)
{
    auto font = UniformFont(10, 20, 5);
    // A character counts if its right edge is within the width: the fifth letter ends at 50, so 50
    // takes five letters and 49 takes four. A line feed needs no room but is counted, which gives
    // 3 for "a\nb" in 20.
    const struct {
        const char* text;
        int width;
        int count;
    } cases[] = {
        {"", 50, 0},       {"abcde", 50, 5}, {"abcdef", 50, 5}, {"abcdef", 49, 4},
        {"a b", 15, 2},    {"a\nb", 20, 3},  {"ab", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(font->CountFittingChars(c.text, c.width), c.count) << '"' << c.text << '"';
}

TEST(CQGImageText, MaxLineWidthAndHeight)
{
    auto font = UniformFont(10, 20, 5);
    // Blanks at both ends of a line are left out: the second line counts as 4 x 10 = 40, where its
    // four blanks would have added 20.
    EXPECT_EQ(font->MeasureMaxLineWidth("ab\n  abcd  \nabc\n"), 40);
    // Each line but the last takes the spacing, and the last takes the line height of 20. Empty
    // text therefore still has the height of one line.
    EXPECT_EQ(font->MeasureTextHeight("a\nb\nc", 24), 2 * 24 + 20);
    EXPECT_EQ(font->MeasureTextHeight("", 24), 20);
}

TEST(CQGImageText, HasGlyphAndFilter)
{
    auto font = UniformFont(10, 20, 5, "");
    EXPECT_TRUE(font->HasGlyph('A'));
    // The blank passes as a glyph here, although drawing one leaves no record in a layer.
    EXPECT_TRUE(font->HasGlyph(' '));
    EXPECT_FALSE(font->HasGlyph('\t'));
    EXPECT_FALSE(font->HasGlyph(200));
    EXPECT_FALSE(font->HasGlyph(127));
    // The hex escape ends at the blank behind it; a c directly after \xc8 would be read as another
    // digit. Byte 200, the tab and the line feed are removed, and the blank stays.
    CQGString s("a\tb\xc8 c\n");
    font->FilterToGlyphs(s);
    EXPECT_STREQ(s.c_str(), "ab c");
}

TEST(CQGImageText, TabStopsPlaceTheFollowingText)
{
    auto font = UniformFont(10, 20, 5);
    font->tabStopCount = 3;
    // This stop lies left of the end of "x", which is at 10, so the tab has to pass over it.
    font->tabStops[0] = 5;
    font->tabAlign[0] = 0;
    font->tabStops[1] = 60;
    font->tabAlign[1] = 7; // an unknown alignment is passed over
    font->tabStops[2] = 100;
    // The stop in use is the one at 100, and "AB" is 20 wide. Left-aligned text starts at 100,
    // centred text at 90 and right-aligned text at 80, so after the 10 of "x" the tab is 90, 80 or
    // 70 wide.
    const struct {
        int align;
        int width;
    } cases[] = {{0, 10 + 90 + 20}, {1, 10 + 80 + 20}, {2, 100}};
    for (const auto& c : cases) {
        font->tabAlign[2] = c.align;
        EXPECT_EQ(font->MeasureWidth("x\tAB"), c.width) << c.align;
        // After right-aligned text the position is exactly 100. A stop at the current position is
        // not ahead of it, so the second tab adds nothing and only the 10 of "C" is added.
        EXPECT_EQ(font->MeasureWidth("x\tAB\tC"), c.width + 10) << "no stop beyond: 0";
    }
    font->tabAlign[2] = 2;
    RecordingLayer layer;
    font->DrawText(&layer, 0, 0, ALIGN_LEFT, "x\tAB", -1, 255);
    // The tab leaves no record, so index 2 is the B, which starts at 90.
    ASSERT_EQ(layer.glyphs.size(), 3u);
    EXPECT_EQ(layer.glyphs[2].matrix.tx() + 10, 100) << "the right-aligned text ends at the stop";
    EXPECT_EQ(font->GetTabAdvance("AB", 200), 0);
}

TEST(CQGImageText, LineStartForEveryAlignment)
{
    // Line height 20, spacing 24 and a line 16 wide ("AB" at 10 + 6).
    auto font = std::make_unique<CQGImageText>();
    // The S line gives widths for consecutive characters from 0x41 on, side by side in one row: A
    // takes 0 to 10 and B takes 10 to 16.
    const std::string text = "H:20,0,0,4,1,0\nS:0x41,10,6\n";
    font->ParseBitmapFont(text.data(), text.size());
    // One line is 20 high. Several lines count as (20 + spacing) / 2 + lines x (spacing - 1) in
    // whole numbers: spacing 24 gives 22 + 3 x 23 = 91, and spacing 7 gives 13 + 3 x 6 = 31.
    // Bottom alignment starts at minus that height, centring at minus half of it, so -45 and -15.
    const struct {
        int align;
        int x;
        int y1;  // one line
        int y3;  // three lines, spacing 24
        int y3b; // three lines, spacing 7
    } cases[] = {
        {ALIGN_CENTER, -8, -10, -45, -15},   {ALIGN_LEFT, 0, -10, -45, -15},
        {ALIGN_RIGHT, -16, -10, -45, -15},   {ALIGN_TOP, -8, 0, 0, 0},
        {ALIGN_BOTTOM, -8, -20, -91, -31},   {ALIGN_LEFT_TOP, 0, 0, 0, 0},
        {ALIGN_RIGHT_TOP, -16, 0, 0, 0},     {ALIGN_LEFT_BOTTOM, 0, -20, -91, -31},
        {ALIGN_RIGHT_BOTTOM, -16, -20, -91, -31},
    };
    CQGMatrix m;
    m.Translate(100, 200);
    for (const auto& c : cases) {
        for (const auto& [lines, spacing, y] :
             {std::tuple{1, 0, c.y1}, std::tuple{3, 24, c.y3}, std::tuple{3, 7, c.y3b}}) {
            RecordingLayer layer;
            // The 5 is a y offset given apart from the matrix and added to its 200, so a single
            // centred line starts at 200 + 5 - 10 = 195.
            EXPECT_EQ(font->DrawTextLine(lines, &layer, m, c.align, "AB", -1, 200, 5, spacing), 2);
            ASSERT_EQ(layer.glyphs.size(), 2u);
            const auto& g = layer.glyphs[0];
            EXPECT_EQ(g.matrix.tx(), 100 + c.x) << c.align << " lines " << lines;
            EXPECT_EQ(g.matrix.ty(), 200 + 5 + y) << c.align << " lines " << lines;
            EXPECT_EQ(layer.glyphs[1].matrix.tx(), 100 + c.x + 10);
            EXPECT_EQ(g.imageId, 0);
            EXPECT_EQ(g.alpha, 200);
            EXPECT_EQ(g.source, (QGRect{0, 0, 10, 20}));
            EXPECT_EQ(layer.glyphs[1].source, (QGRect{10, 0, 16, 20}));
        }
    }
}

TEST(CQGImageText, DrawTextLineThroughAMatrixAndAWidthLimit)
{
    auto font = Builtin();
    RecordingLayer layer;
    CQGMatrix m;
    m.Scale(2, 2);
    font->DrawTextLine(1, &layer, m, ALIGN_LEFT_TOP, "v1", -1, 255, 0, 0);
    ASSERT_EQ(layer.glyphs.size(), 2u);
    EXPECT_EQ(layer.glyphs[0].source, (QGRect{0, 11, 6, 22})) << "row 1, cell trim 1";
    EXPECT_EQ(layer.glyphs[1].matrix.tx(), 14) << "the offset is scaled by the matrix";
    EXPECT_EQ(layer.glyphs[1].matrix.a(), 2);

    // "10 1": advances 5, 7, 10, 5; a limit of 22 stops before the last "1".
    layer.glyphs.clear();
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_LEFT, "10 1", 22, 255), 3);
    // The count of 3 takes in the blank, which ends exactly at the limit of 22 but draws no glyph.
    EXPECT_EQ(layer.glyphs.size(), 2u);
    layer.glyphs.clear();
    // The digits end at 12 and the blanks at 22 and 32, past the limit of 13, yet all four
    // characters are counted.
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_LEFT, "10  ", 13, 255), 4)
        << "spaces never stop a line";
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_LEFT, "", -1, 255), 0);
    // The limit counts from the anchor: a centred "10 1" (27 wide) starts at -13, so with a
    // limit of 10 its last "1" (ending at 14) is the first to cross it.
    layer.glyphs.clear();
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_CENTER, "10 1", 10, 255), 3);
    ASSERT_EQ(layer.glyphs.size(), 2u);
    EXPECT_EQ(layer.glyphs[0].matrix.tx(), -13);
    // Right-aligned text starts at -27 and ends exactly at the anchor, so even a limit of 0 lets
    // all of it through.
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_RIGHT, "10 1", 0, 255), 4);
}

TEST(CQGImageText, DrawMultilineSplitsAndTrimsLines)
{
    auto font = UniformFont(10, 20, 5);
    RecordingLayer layer;
    font->DrawMultiline(&layer, CQGMatrix(), ALIGN_LEFT_TOP, "  ab\n\ncd \n", 30, 255);
    ASSERT_EQ(layer.glyphs.size(), 4u);
    // Without trimming, the two leading blanks would push this glyph to 10.
    EXPECT_EQ(layer.glyphs[0].matrix.tx(), 0);
    EXPECT_EQ(layer.glyphs[0].matrix.ty(), 0);
    EXPECT_EQ(layer.glyphs[2].matrix.ty(), 60) << "the empty line keeps its place";
    layer.glyphs.clear();
    // Four lines counted (the final line feed too): centred start y -((20 + 30) / 2 + 4 x 29) / 2.
    font->DrawMultiline(&layer, CQGMatrix(), ALIGN_LEFT, "ab\n\ncd\n", 30, 255);
    ASSERT_EQ(layer.glyphs.size(), 4u);
    EXPECT_EQ(layer.glyphs[0].matrix.ty(), -((25 + 4 * 29) / 2));
}

TEST(CQGImageText, NextWrappedLineBreaks)
{
    // Blanks are as wide as letters here, so a width of 35 holds three characters and each count
    // can be read off the text.
    auto font = UniformFont(10, 20, 10);
    const struct {
        const char* text;
        int start;
        int width;
        bool result;
        int newStart;
        int count;
        bool lineFeed;
    } cases[] = {
        {"ab:cd", 0, 35, true, 0, 3, false},      // after the colon
        {"ab;cd", 0, 35, true, 0, 3, false},      // after the semicolon
        {"abcdefgh", 0, 35, true, 0, 3, false},   // inside a long word
        {"ab cd ef", 0, 45, true, 0, 2, false},   // at the blank
        {"ab  cd", 0, 35, true, 0, 2, false},     // at the first blank of a run
        {"ab\ncd", 0, 100, true, 0, 2, true},     // the line feed is not counted
        {"ab cd", 0, 100, true, 0, 5, false},     // the end of the text
        {"   ab", 0, 100, true, 3, 2, false},     // leading blanks are skipped
        {"ab   ", 2, 100, false, 5, 0, false},    // only blanks left
        {"ab", 0, -1, true, 0, -1, false},        // a negative width
        {"abc", 0, 30, true, 0, 3, false},        // exactly the width fits
        {"a", 0, 5, true, 0, 0, false},           // nothing fits
    };
    for (const auto& c : cases) {
        int start = c.start;
        // No case expects 99, and only one expects a line feed, so a call that leaves its outputs
        // unset shows up.
        int count = 99;
        bool lineFeed = true;
        // For "ab cd ef" in 45, four characters fit, and the break then goes back to the blank at
        // index 2. True means that text is left from start on, not that a line was filled: it also
        // comes with a count of 0 or -1, and a caller that loops must cope with both.
        EXPECT_EQ(font->NextWrappedLine(start, c.text, c.width, count, lineFeed), c.result)
            << c.text;
        EXPECT_EQ(start, c.newStart) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(lineFeed, c.lineFeed) << c.text;
    }
}

TEST(CQGImageText, DrawWrappedDrawsWhileYIsWithinTheHeight)
{
    auto font = UniformFont(10, 20, 10);
    // Four words of two letters in a width of 25: one word per line, 10 apart. A height of 20
    // takes y = 0, 10 and 20: three lines, the last one reaching past the box.
    RecordingLayer layer;
    EXPECT_EQ(font->DrawWrapped(&layer, CQGMatrix(), ALIGN_LEFT_TOP, "aa bb cc dd", 10, 25, 20,
                                false, 255),
              3);
    ASSERT_EQ(layer.glyphs.size(), 6u);
    EXPECT_EQ(layer.glyphs[0].matrix.ty(), 0);
    EXPECT_EQ(layer.glyphs[2].matrix.ty(), 10);
    EXPECT_EQ(layer.glyphs[4].matrix.ty(), 20);
    EXPECT_EQ(layer.glyphs[4].matrix.tx(), 0);
    layer.glyphs.clear();
    // With the last flag set, lines are counted under the same height rule but nothing is drawn.
    EXPECT_EQ(font->DrawWrappedAt(&layer, 0, 0, "aa bb cc dd", 10, 25, 20, true), 3);
    EXPECT_TRUE(layer.glyphs.empty());
    EXPECT_EQ(font->DrawWrappedAt(&layer, 0, 0, "aa bb cc dd", 10, 25, 1000, true), 4);
    // An empty line between two line feeds counts, while text of blanks alone has no line at all.
    EXPECT_EQ(font->DrawWrappedAt(&layer, 0, 0, "aa\n\nbb", 10, 100, 1000, true), 3);
    EXPECT_EQ(font->DrawWrappedAt(&layer, 0, 0, "   ", 10, 100, 1000, true), 0);
    // Centred lines: each line is centred on its own.
    layer.glyphs.clear();
    font->DrawWrapped(&layer, CQGMatrix(), ALIGN_TOP, "aaaa b", 10, 45, 100, false, 255);
    ASSERT_EQ(layer.glyphs.size(), 5u);
    // "aaaa" is 40 wide and starts at -20; "b" is 10 wide and starts at -5.
    EXPECT_EQ(layer.glyphs[0].matrix.tx(), -20);
    EXPECT_EQ(layer.glyphs[4].matrix.tx(), -5);
}

TEST(CQGImageText, WrappingWithoutProgressEnds)
{
    auto font = UniformFont(10, 20, 10);
    // Nothing fits a width of 5, so no line advances; a spacing of 0 would never reach the
    // height.
    EXPECT_EQ(font->DrawWrappedAt(nullptr, 0, 0, "abc", 0, 5, 100, true), 1);
    // Here the height ends the loop: y runs from 0 to 100 in steps of 10, which makes 11 lines
    // although no text is consumed. Counting needs no layer.
    EXPECT_EQ(font->DrawWrappedAt(nullptr, 0, 0, "abc", 10, 5, 100, true), 11);
}

TEST(CQGImageText, DrawingIntoAnImageIsRepeatable)
{
    // A glyph sheet with the built-in layout: each cell a different grey.
    auto sheet = MakeImage(89, 22, 32);
    // Every seventh column has alpha 0, so the glyphs contain transparent pixels as well as opaque
    // ones.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 89; ++x)
            SetPixel(*sheet, x, y, {uint8_t(x * 2), uint8_t(y * 10), 200, uint8_t(x % 7 ? 255 : 0)});
    FakeRegistry registry;
    registry.images[55] = sheet.get();
    auto font = Builtin();
    font->images = &registry;

    auto draw = [&](RecordingLayer* layer) {
        auto target = MakeImage(64, 32, 32);
        // Declared after the image, the scope ends first, so the font has let go of the target
        // when draw returns. The image itself lives on in the returned pointer at the same
        // address, which the layer check below relies on.
        const CQGImageText::TargetScope into(*font, target.get());
        font->DrawText(layer, 3, 4, ALIGN_LEFT_TOP, "10.5 v", -1, 255);
        return target;
    };
    auto a = draw(nullptr);
    auto b = draw(nullptr);
    int inked = 0;
    for (int y = 0; y < 32; ++y) {
        ASSERT_EQ(std::memcmp(a->Row(y), b->Row(y), 64 * 4), 0) << y;
        for (int x = 0; x < 64; ++x)
            inked += GetPixel(*a, x, y)[3] != 0;
    }
    EXPECT_GT(inked, 100);
    // The 1 begins at sheet column 22, which is opaque because 22 % 7 is 1, so its first pixel
    // must match the sheet exactly.
    EXPECT_EQ(GetPixel(*a, 3, 4), GetPixel(*sheet, 22, 0)) << "the 1 is drawn 1:1";

    // With a layer, sheets drawn into an image go through the layer.
    RecordingLayer layer;
    auto c = draw(&layer);
    // The text has six characters, and the blank leaves no record.
    ASSERT_EQ(layer.glyphs.size(), 5u);
    EXPECT_EQ(layer.glyphs[0].into, c.get());
    EXPECT_EQ(layer.glyphs[0].imageId, 55);
}

TEST(CQGImageText, ATargetScopeDrawsIntoItsImageAndThenWhereTheFontDrewBefore)
{
    auto font = Builtin();
    RecordingLayer layer;
    auto outer = MakeImage(16, 16, 32);
    auto inner = MakeImage(16, 16, 32);
    auto draw = [&] { font->DrawText(&layer, 0, 0, ALIGN_LEFT_TOP, "1", -1, 255); };
    {
        const CQGImageText::TargetScope intoOuter(*font, outer.get());
        draw();
        {
            const CQGImageText::TargetScope intoInner(*font, inner.get());
            draw();
            // A null image sends glyphs to the layer alone while this scope lasts. At the end of
            // the block the scopes are undone in reverse order, back to inner and then to outer.
            const CQGImageText::TargetScope ontoLayer(*font, nullptr);
            draw();
        }
        draw();
    }
    draw();
    const CQGImage* expected[] = {outer.get(), inner.get(), nullptr, outer.get(), nullptr};
    ASSERT_EQ(layer.glyphs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(layer.glyphs[i].into, expected[i]) << i;
}

TEST(CQGImageText, SheetRowsBeyondAnyImageAreNotDrawn)
{
    // 33000 one-glyph rows of the tallest line: the last row's top lies past 2^31.
    std::string text = "H:65535,0,0,1,40000,0\n";
    // Each S line opens a new row, so the top of B's row is 33000 x 65535 = 2162655000, above the
    // signed 32-bit maximum of 2147483647.
    for (int k = 0; k < 33000; ++k)
        text += "S:0x41,1\n";
    text += "S:0x42,3\n";
    CQGImageText font;
    ASSERT_TRUE(font.ParseBitmapFont(text.data(), text.size()));
    ASSERT_EQ(font.glyphTable->RangeCount(), 33001);
    RecordingLayer layer;
    // B still counts as a character and keeps its advance of 3; only its drawing is left out.
    EXPECT_EQ(font.DrawText(&layer, 0, 0, ALIGN_LEFT_TOP, "AB", -1, 255), 2);
    ASSERT_EQ(layer.glyphs.size(), 1u) << "A sits in row 0, B in row 33000";
    EXPECT_EQ(layer.glyphs[0].source, (QGRect{0, 0, 1, 65535}));
    EXPECT_EQ(font.MeasureWidth("AB"), 4);
}
