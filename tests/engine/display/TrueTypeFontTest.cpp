/*
 * Renders DejaVu Sans through CQGImageText and checks the atlas cells, glyph records, text widths
 * and pixels that come out. The font file is registered once per process, and the fixture skips
 * its tests when that fails. Each test then builds its own fonts, so they share the registered
 * face but no atlas or glyph table. Tests of placement draw onto a RecordingLayer and read back
 * the source rectangles and matrices. Tests of drawn pixels open a TargetScope on a 32-bit image,
 * draw with a null layer and compare or count the result.
 */
#include "engine/display/CQGImageText.h"

#include "ImageFixtures.h"
#include "TextFixtures.h"
#include "platform/FontEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool RegisterSans()
{
    // The static runs the lambda on the first call and keeps its result, failure included, so
    // later tests neither read the file nor register the face again.
    static const bool ok = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return qg::platform::FontEngine::Instance().AddFontFromMemory(bytes.data(), bytes.size()) > 0;
    }();
    return ok;
}

class TrueTypeFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all.
        if (!RegisterSans())
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    std::unique_ptr<CQGImageText> Make(int points, int shadow = 0, uint32_t colour = 0x2040C0)
    {
        auto font = std::make_unique<CQGImageText>();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // A failed creation is reported and the font is still returned.
        EXPECT_TRUE(font->CreateTrueTypeFont(false, "DejaVu Sans", points, 0, false, false, colour,
                                             shadow));
        return font;
    }
};

} // namespace

TEST_F(TrueTypeFont, CreationRendersThePrintableCharactersIntoTheAtlas)
{
    auto font = Make(12);
    ASSERT_TRUE(font->IsTrueType());
    // Whole rows only: a line height of 40 gives 6 rows and a page 240 high, with no strip left
    // over at the bottom.
    EXPECT_EQ(font->rowsPerPage, 256 / font->lineHeight);
    ASSERT_GE(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0]->width, 256);
    EXPECT_EQ(font->pages[0]->height, font->rowsPerPage * font->lineHeight);
    EXPECT_EQ(font->cellTrim, 1);
    EXPECT_EQ(font->glyphTable->RangeCount(), 0);
    // Characters 33 to 126 make 94 records. The space is not among them; its width is kept in
    // spaceWidth.
    EXPECT_EQ(font->glyphTable->Map().size(), 94u);
    // Cells follow each other with a gap of one pixel and wrap to the next row.
    int page = 0, row = 0, x = 0;
    // Replays the packing with its own page, row and x, in the order the characters were rendered,
    // and compares each record with the predicted place.
    for (int c = 33; c <= 126; ++c) {
        CQGGlyphInfo g;
        ASSERT_TRUE(font->GetGlyph(c, 0, g)) << c;
        // The cell has to fit, but not the gap after it: at x 240 a width of 16 ends at 256 and
        // stays, then x becomes 257 and the next glyph wraps.
        if (x + g.width > 256) {
            ++row;
            x = 0;
        }
        if (row >= font->rowsPerPage) {
            ++page;
            row = 0;
        }
        // Cell numbers run on over the pages: with 6 rows a page, the first row of the second page
        // is cell 6.
        EXPECT_EQ(g.cell, font->rowsPerPage * page + row) << c;
        EXPECT_EQ(g.x, x) << c;
        x += g.width + 1;
    }
}

TEST_F(TrueTypeFont, AtlasOfLineHeight40HasSixRowsAndWrapsPages)
{
    std::unique_ptr<CQGImageText> font;
    // The line height depends on the face, so the test searches for a size that gives 40. A shadow
    // adds twice its value to the height, which reaches heights that the point sizes alone may
    // miss.
    for (int points = 20; points <= 40 && !font; ++points)
        for (int shadow = 0; shadow <= 3 && !font; ++shadow) {
            auto f = Make(points, shadow);
            if (f->lineHeight == 40)
                font = std::move(f);
        }
    ASSERT_NE(font, nullptr) << "no size of the face gives a line height of 40";
    EXPECT_EQ(font->rowsPerPage, 6);
    ASSERT_GE(font->pages.size(), 2u) << "94 glyphs of this size need more than 6 rows";
    for (const auto& page : font->pages)
        EXPECT_EQ(page->height, 240);
    // The first glyph past the first page starts it at row 0, x 0.
    bool found = false;
    // Cells 0 to 5 fill the first page, so cell 6 is the top row of the second. Several glyphs can
    // share that row, and one of them has to start at x 0, wherever the map lists it.
    for (const auto& [c, g] : font->glyphTable->Map())
        if (g.cell == 6) {
            found |= g.x == 0;
        }
    EXPECT_TRUE(found);
}

TEST_F(TrueTypeFont, MissingGlyphIsAZeroRecordRenderedOnce)
{
    auto font = Make(12);
    // Starts with non-zero fields, so the comparison below shows that a failed render clears the
    // record it was given.
    CQGGlyphInfo g{1, 2, 3, 4};
    EXPECT_FALSE(font->RenderGlyph(0x81, g));
    EXPECT_EQ(g, CQGGlyphInfo{});
    EXPECT_TRUE(font->glyphTable->IsStored(0x81));
    // Remembers the pen position and the record count. The lookups that follow must find the
    // stored empty record and leave both as they are.
    const int x = font->currentX;
    const size_t stored = font->glyphTable->Map().size();
    EXPECT_FALSE(font->HasGlyph(0x81));
    EXPECT_FALSE(font->GetGlyph(0x81, 0, g));
    EXPECT_EQ(font->currentX, x);
    EXPECT_EQ(font->glyphTable->Map().size(), stored);
    RecordingLayer layer;
    // The missing character does not make the call fail: it returns 1, puts nothing on the layer
    // and adds no width.
    EXPECT_EQ(font->DrawText(&layer, 0, 0, ALIGN_LEFT, "\x81", -1, 255), 1);
    EXPECT_TRUE(layer.glyphs.empty());
    EXPECT_EQ(font->MeasureWidth("\x81"), 0);
}

TEST_F(TrueTypeFont, UpperHalfCharactersDrawButDoNotCountAsTypeable)
{
    auto font = Make(12);
    // HasGlyph answers whether a character can be typed, not whether the face can draw it. The
    // drawing below puts 0xC8 into the table, and the answer must not change with that.
    EXPECT_FALSE(font->HasGlyph(0xC8));
    RecordingLayer layer;
    font->DrawText(&layer, 0, 0, ALIGN_LEFT, "\xC8", -1, 255);
    ASSERT_EQ(layer.glyphs.size(), 1u);
    EXPECT_EQ(layer.glyphs[0].image, font->pages[0].get());
    EXPECT_FALSE(font->HasGlyph(0xC8)) << "still not typeable once cached";
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_FALSE(font->HasGlyph(127));
}

TEST_F(TrueTypeFont, SpaceAddsTheAdvanceRemainderOfTheGlyphBeforeIt)
{
    auto font = Make(14);
    // A glyph whose advance reaches past its cell, so the remainder shows.
    char p = 0;
    CQGGlyphInfo a, b;
    // Tries several characters because which of them has a remainder depends on the face and size.
    // When the loop breaks, a holds the record of p, and the sums below use it.
    for (char c : std::string("lio!.fA")) {
        ASSERT_TRUE(font->GetGlyph(c, 0, a));
        if (a.extra != 0) {
            p = c;
            break;
        }
    }
    ASSERT_NE(p, 0) << "no glyph with a remainder";
    ASSERT_TRUE(font->GetGlyph('B', 0, b));
    // The glyph's own advance already holds its remainder; the space adds it once more.
    const std::string spaced = std::string(1, p) + " B";
    const std::string joined = std::string(1, p) + "B";
    // With a width of 5 and remainder 1, a space of 4 and a B of 9, the line measures 6 + 5 + 9 =
    // 20. Without the space it is 15, so the space accounts for 5.
    EXPECT_EQ(font->MeasureWidth(spaced.c_str()),
              (a.width + a.extra) + (font->spaceWidth + a.extra) + (b.width + b.extra));
    EXPECT_EQ(font->MeasureWidth(spaced.c_str()) - font->MeasureWidth(joined.c_str()),
              font->spaceWidth + a.extra);
    // A leading space has no glyph before it, so it adds its plain width.
    EXPECT_EQ(font->MeasureWidth(" B"), font->spaceWidth + b.width + b.extra);
}

TEST_F(TrueTypeFont, GlyphsAreStampedInTheFontColourWithAnOptionalShadow)
{
    auto plain = Make(16, 0, 0x30A0F0);
    CQGGlyphInfo g;
    ASSERT_TRUE(plain->GetGlyph('H', 0, g));
    CQGImage& page = *plain->pages[0];
    int covered = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // The colour is expected on transparent pixels too; the glyph's shape is in the alpha
            // channel alone.
            const Bgra p = GetPixel(page, x, y);
            ASSERT_EQ(p[0], 0x30); // blue
            ASSERT_EQ(p[1], 0xA0);
            ASSERT_EQ(p[2], 0xF0); // red, the lowest byte of the colour
            covered += p[3] == 255;
        }
    EXPECT_GT(covered, 500);

    auto shadowed = Make(16, 2, 0xFFFFFF);
    // A shadow of 2 makes both the line and the space larger by 4, twice its value.
    EXPECT_EQ(shadowed->lineHeight, plain->lineHeight + 4);
    EXPECT_EQ(shadowed->spaceWidth, plain->spaceWidth + 4);
    ASSERT_TRUE(shadowed->GetGlyph('l', 0, g));
    // The remainder gives the row within the page and the quotient gives the page: with 6 rows a
    // page, cell 13 is row 1 of page 2, counting from 0.
    const int top = (g.cell % shadowed->rowsPerPage) * shadowed->lineHeight;
    CQGImage& spage = *shadowed->pages[size_t(g.cell / shadowed->rowsPerPage)];
    int light = 0, dark = 0;
    for (int y = top; y < top + shadowed->lineHeight; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) {
            const Bgra p = GetPixel(spage, x, y);
            // White glyph pixels are told from the shadow by their red channel. The shadow is
            // soft, so a low alpha is enough for it, and the blended pixels in between count for
            // neither.
            if (p[3] > 128 && p[2] > 200)
                ++light;
            if (p[3] > 20 && p[2] < 60)
                ++dark;
        }
    EXPECT_GT(light, 10) << "the glyph";
    EXPECT_GT(dark, 10) << "its soft dark copy";
}

TEST_F(TrueTypeFont, BaseOffsetMovesGlyphsAfterTheMatrix)
{
    auto font = std::make_unique<CQGImageText>();
    ASSERT_TRUE(font->CreateTrueTypeFont(false, "DejaVu Sans", 12, 7, false, false, 0, 0));
    RecordingLayer layer;
    CQGMatrix m;
    m.Scale(2, 2);
    font->DrawTextTransformed(&layer, m, ALIGN_LEFT_TOP, "AB", 255);
    ASSERT_EQ(layer.glyphs.size(), 2u);
    // The offset of 7 is added to the finished matrix. Added before the scaling it would have come
    // out as 14.
    EXPECT_EQ(layer.glyphs[0].matrix.ty(), 7) << "not scaled";
    CQGGlyphInfo a;
    font->GetGlyph('A', 'B', a);
    // The advance, unlike the offset, is scaled: a width of 8 with remainder 1 puts the second
    // glyph at 18. The lookup names B as the other character, since that is the pair in the text.
    EXPECT_EQ(layer.glyphs[1].matrix.tx(), 2 * (a.width + a.extra));
    const int top = (a.cell % font->rowsPerPage) * font->lineHeight;
    // The source rectangle takes the full line height of the cell, not just the rows with ink.
    EXPECT_EQ(layer.glyphs[0].source, (QGRect{a.x, top, a.x + a.width, top + font->lineHeight}));
}

TEST_F(TrueTypeFont, FailedFontsStayEmptyAndDrawNothing)
{
    // Each case must be turned down at creation. A shadow of 120 adds 240 rows, which leaves 16 of
    // the page's 256 for the line itself.
    const struct {
        const char* face;
        int points;
        int shadow;
    } cases[] = {
        {"DejaVu Sans", 300, 0}, // a line taller than an atlas page
        {"DejaVu Sans", 0, 0},
        {"DejaVu Sans", 14, 120}, // a shadow that makes the line taller than a page
        {"DejaVu Sans", 14, INT_MAX}, // one whose doubling overflows
    };
    for (const auto& c : cases) {
        CQGImageText font;
        EXPECT_FALSE(font.CreateTrueTypeFont(false, c.face, c.points, 0, false, false, 0, c.shadow))
            << c.face << ' ' << c.points << ' ' << c.shadow;
        EXPECT_FALSE(font.IsTrueType());
        RecordingLayer layer;
        // Callers may go on using a font that failed, so measuring, drawing and wrapping must all
        // still run and give nothing.
        EXPECT_EQ(font.MeasureWidth("abc"), 0);
        font.DrawText(&layer, 0, 0, ALIGN_CENTER, "abc", -1, 255);
        font.DrawWrappedAt(&layer, 0, 0, "abc def", 10, 100, 100, false);
        EXPECT_TRUE(layer.glyphs.empty());
        EXPECT_FALSE(font.HasGlyph('a'));
    }
}

TEST_F(TrueTypeFont, AFaceThatIsNotInstalledDrawsInAFaceThatIs)
{
    CQGImageText missing, sans;
    ASSERT_TRUE(missing.CreateTrueTypeFont(true, "No Such Face", 12, 0, false, false, 0, 0));
    ASSERT_TRUE(sans.CreateTrueTypeFont(true, "DejaVu Sans", 12, 0, false, false, 0, 0));
    EXPECT_GT(missing.MeasureWidth("abc"), 0);
    // Equal widths mean the substitute measures like DejaVu Sans; merely finding some face would
    // not be enough.
    EXPECT_EQ(missing.MeasureWidth("abc"), sans.MeasureWidth("abc"));
    RecordingLayer layer;
    missing.DrawText(&layer, 0, 0, ALIGN_CENTER, "abc", -1, 255);
    EXPECT_EQ(layer.glyphs.size(), 3u);
}

TEST_F(TrueTypeFont, DrawingIntoAnImageIsRepeatable)
{
    auto font = Make(12, 1, 0xE0E0E0);
    // Both calls use the same font on a fresh image, so a difference would mean that the first
    // drawing left something behind in the font.
    auto draw = [&] {
        auto target = MakeImage(120, 30, 32);
        const CQGImageText::TargetScope into(*font, target.get());
        font->DrawText(nullptr, 60, 15, ALIGN_CENTER, "Tq, 42!", -1, 230);
        return target;
    };
    auto a = draw();
    auto b = draw();
    int inked = 0;
    for (int y = 0; y < 30; ++y) {
        // Compares the 120 pixels of 4 bytes in each row and no bytes beyond them.
        ASSERT_EQ(std::memcmp(a->Row(y), b->Row(y), 120 * 4), 0) << y;
        for (int x = 0; x < 120; ++x)
            inked += GetPixel(*a, x, y)[3] != 0;
    }
    // Two blank images would be equal as well, so some ink is required.
    EXPECT_GT(inked, 60);
}

TEST_F(TrueTypeFont, ACopyDrawsAsTheOriginalAndRendersIntoPagesOfItsOwn)
{
    auto font = Make(12, 1, 0xE0E0E0);
    // The second argument moves the platform font out of a throwaway font of the same size, which
    // gives the copy one of its own. The throwaway's colour and shadow are not passed along.
    CQGImageText copy(*font, std::move(Make(12)->platformFont));
    const auto draw = [](CQGImageText& f, const char* text) {
        auto target = MakeImage(120, 30, 32);
        const CQGImageText::TargetScope into(f, target.get());
        f.DrawText(nullptr, 60, 15, ALIGN_CENTER, text, -1, 230);
        return target;
    };
    // The size is read from a alone, so both images must have the same dimensions.
    const auto same = [](const CQGImage& a, const CQGImage& b) {
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(a.Row(y), b.Row(y), size_t(a.width) * 4) != 0)
                return false;
        return true;
    };
    EXPECT_TRUE(same(*draw(*font, "Tq, 42!"), *draw(copy, "Tq, 42!")));

    // A glyph rendered now goes into the copy's pages alone; the original then renders it the
    // same way into its own.
    auto page = font->pages[0]->CopyPixels();
    const char* accented = "\xE9t\xE9";
    // 0xE9 lies outside the characters rendered at creation, so this draw adds it. It occurs twice
    // in the text but is stored once, which makes 95 records in the copy.
    auto fromCopy = draw(copy, accented);
    EXPECT_EQ(copy.glyphTable->Map().size(), 95u);
    EXPECT_EQ(font->glyphTable->Map().size(), 94u);
    // The original's count and page are checked before it draws the text itself, because the next
    // line renders the same glyph into its own page.
    EXPECT_TRUE(same(*page, *font->pages[0]));
    EXPECT_TRUE(same(*fromCopy, *draw(*font, accented)));
    EXPECT_TRUE(same(*font->pages[0], *copy.pages[0]));
}

TEST_F(TrueTypeFont, CellsWiderThanAPageAreRefusedAndNothingLeavesItsPage)
{
    // A shadow this wide leaves room for the line but not for the widest glyphs' cells.
    auto font = std::make_unique<CQGImageText>();
    // The shadow adds 2 * 112 = 224 to the line height, which leaves 32 rows of the 256 for the
    // text. One line then fills a page, hence one row per page.
    ASSERT_TRUE(font->CreateTrueTypeFont(false, "DejaVu Sans", 20, 0, false, false, 0xFFFFFF, 112));
    ASSERT_LE(font->lineHeight, 256);
    EXPECT_EQ(font->rowsPerPage, 1);
    int refused = 0;
    for (int c = 33; c < 256; ++c) {
        CQGGlyphInfo g;
        if (!font->GetGlyph(c, 0, g)) {
            // Counts failed lookups that left a stored record, the mark that keeps a character
            // from being rendered again.
            refused += font->glyphTable->IsStored(c);
            continue;
        }
        EXPECT_LE(g.x + g.width, 256) << c;
        // With one row per page the cell number is the page index, and it must name a page that
        // exists.
        EXPECT_LT(g.cell / font->rowsPerPage, int(font->pages.size())) << c;
    }
    CQGGlyphInfo g;
    EXPECT_FALSE(font->GetGlyph(0x89, 0, g)) << "the per mille sign is wider than the line is high";
    EXPECT_GT(refused, 0);
    RecordingLayer layer;
    font->DrawText(&layer, 0, 0, ALIGN_LEFT, "\x89", -1, 255);
    EXPECT_TRUE(layer.glyphs.empty());
}
