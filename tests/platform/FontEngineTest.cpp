/*
 * Exercises the font engine on the real bytes of DejaVu Sans: registering and forgetting faces,
 * picking a face for a request, line metrics, grey glyph bitmaps and kerning, then a whole font
 * folder and two damaged fonts. The fixture reads the file and registers it before each of its
 * tests, which then ask for fonts by family name; without the file they are skipped. The engine is
 * a single shared instance, so faces and the fallback family outlast the test that set them. Tests
 * therefore compare with counts taken beforehand and put the fallback back.
 */
#include "platform/FontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace qg::platform;

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector, which the callers take to mean that the font
// is not installed.
std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// TrueType stores numbers with the high byte first: the bytes 08 00 give 2048. Nothing is range
// checked, so both bytes must lie inside the vector.
int Be16(const std::vector<uint8_t>& b, size_t at)
{
    return (b[at] << 8) | b[at + 1];
}

// Offset of a table in a TrueType file, read straight from its table directory.
size_t TableOffset(const std::vector<uint8_t>& b, const char* tag)
{
    const int count = Be16(b, 4);
    for (int k = 0; k < count; ++k) {
        // The directory starts after a 12-byte header and has 16 bytes per table, with the tag
        // first and the table's offset 8 bytes in. The entry for k = 2 starts at 44, and its
        // offset is read from byte 52.
        const size_t e = 12 + size_t(k) * 16;
        if (std::equal(tag, tag + 4, b.begin() + ptrdiff_t(e)))
            return (size_t(b[e + 8]) << 24) | (size_t(b[e + 9]) << 16) | (size_t(b[e + 10]) << 8) |
                   b[e + 11];
    }
    // No table can start at 0, where the file header lies, so 0 can stand for a missing table.
    return 0;
}

class FontEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = ReadFile(kSans);
        if (bytes.empty())
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // This runs before each test and nothing takes the face away afterwards, so adding the
        // same bytes again must also count as one face.
        ASSERT_EQ(FontEngine::Instance().AddFontFromMemory(bytes.data(), bytes.size()), 1);
    }
    std::unique_ptr<Font> Make(int pixels, int weight = 400, bool italic = false)
    {
        FontRequest r;
        // The odd spelling is deliberate: each font made here also shows that family names are
        // matched without regard to case.
        r.family = "DEJAVU sans";
        r.pixelHeight = pixels;
        r.weight = weight;
        r.italic = italic;
        return FontEngine::Instance().CreateFont(r);
    }
    // Kept so that tests can read the font's tables directly and hand the same bytes back for
    // removal.
    std::vector<uint8_t> bytes;
};

} // namespace

TEST_F(FontEngineTest, FacesRegisterByFamilyFromMemory)
{
    EXPECT_TRUE(FontEngine::Instance().HasFamily("DejaVu Sans"));
    // The return value is the number of faces added, so 0 is how bytes that are no font are
    // refused.
    const uint8_t junk[64] = {1, 2, 3};
    EXPECT_EQ(FontEngine::Instance().AddFontFromMemory(junk, sizeof junk), 0);
    EXPECT_EQ(FontEngine::Instance().AddFontFromMemory(nullptr, 10), 0);
    FontRequest r;
    r.family = "DejaVu Sans";
    r.pixelHeight = 0;
    EXPECT_EQ(FontEngine::Instance().CreateFont(r), nullptr);
}

TEST_F(FontEngineTest, FacesFromMemoryAreForgottenByTheirBytesWhileMadeFontsKeepDrawing)
{
    // GetFamilies has an entry for each registered face, not for each distinct name, so counting
    // the name tells how many times the face is present.
    const auto sans = [] {
        const std::vector<std::string> families = FontEngine::Instance().GetFamilies();
        return std::count(families.begin(), families.end(), "DejaVu Sans");
    };
    const auto registered = sans(); // SetUp's face, and any a system folder holds
    ASSERT_GE(registered, 1);
    // Made before the removal, to show at the end that a font goes on drawing after its face is
    // forgotten.
    std::unique_ptr<Font> font = Make(20);
    ASSERT_NE(font, nullptr);
    std::vector<uint8_t> other = bytes;
    ASSERT_FALSE(other.empty());
    // Only the last byte differs, so a comparison by size or by the first bytes alone would remove
    // the wrong face.
    other[other.size() - 1] ^= 1; // other bytes of the same size are not these
    FontEngine::Instance().RemoveFontFromMemory(other.data(), other.size());
    EXPECT_EQ(sans(), registered);
    FontEngine::Instance().RemoveFontFromMemory(bytes.data(), bytes.size());
    const auto left = sans();
    // Earlier tests may have registered the same bytes several times, and a system folder may hold
    // the face too, so only a drop is required, not an exact count.
    EXPECT_LT(left, registered);
    EXPECT_EQ(FontEngine::Instance().AddFontFromMemory(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(sans(), left + 1);
    GlyphBitmapMetrics m;
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(font->RenderGlyphGrey('A', m, bitmap));
    EXPECT_GT(*std::max_element(bitmap.begin(), bitmap.end()), 0);
}

TEST_F(FontEngineTest, AFaceThatIsNotInstalledFallsBackToOneThatIs)
{
    FontRequest r;
    r.family = "No Such Family";
    r.pixelHeight = 12;
    r.weight = 700;
    auto font = FontEngine::Instance().CreateFont(r);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFamily(), "DejaVu Sans");
    GlyphBitmapMetrics m;
    std::vector<uint8_t> bitmap;
    EXPECT_TRUE(font->RenderGlyphGrey(U'A', m, bitmap));
    // A blank glyph has a box one pixel wide, so a wider one shows that a real letter was found.
    EXPECT_GT(m.blackBoxWidth, 1);

    // A fallback that is not installed either still finds a face; no fallback finds none.
    FontEngine::Instance().SetFallbackFamily("Not Installed Either");
    font = FontEngine::Instance().CreateFont(r);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->GetFamily().empty());
    FontEngine::Instance().SetFallbackFamily("");
    EXPECT_EQ(FontEngine::Instance().CreateFont(r), nullptr);
    // The setting belongs to the shared engine; without this line later requests for unknown
    // families would find no face.
    FontEngine::Instance().SetFallbackFamily(kDefaultFallbackFamily);
}

TEST_F(FontEngineTest, LineMetricsComeFromTheWindowsAscentAndDescent)
{
    const size_t os2 = TableOffset(bytes, "OS/2");
    const size_t head = TableOffset(bytes, "head");
    ASSERT_NE(os2, 0u);
    const int winAscent = Be16(bytes, os2 + 74);
    const int winDescent = Be16(bytes, os2 + 76);
    const int upem = Be16(bytes, head + 18);
    for (int pixels : {9, 16, 33}) {
        auto font = Make(pixels);
        ASSERT_NE(font, nullptr);
        const FontTextMetrics& m = font->GetTextMetrics();
        // Adding half the em before dividing rounds to the nearest pixel. With 1901 units of a
        // 2048-unit em at 16 pixels, (30416 + 1024) / 2048 gives 15, where plain division would
        // give 14.
        EXPECT_EQ(m.ascent, (winAscent * pixels + upem / 2) / upem) << pixels;
        EXPECT_EQ(m.descent, (winDescent * pixels + upem / 2) / upem) << pixels;
        EXPECT_EQ(m.height, m.ascent + m.descent);
        // W is among the widest letters, which makes it a useful probe of maxCharWidth.
        GlyphBitmapMetrics w;
        ASSERT_TRUE(font->GetGlyphMetrics(U'W', w));
        EXPECT_LE(w.blackBoxWidth, m.maxCharWidth);
    }
}

TEST_F(FontEngineTest, GlyphBitmapsAre65LevelGreyInPaddedRows)
{
    auto font = Make(20);
    ASSERT_NE(font, nullptr);
    GlyphBitmapMetrics m;
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(font->RenderGlyphGrey(U'A', m, bitmap));
    EXPECT_GT(m.blackBoxWidth, 5);
    EXPECT_GT(m.originY, 10) << "the top of an A lies well above the baseline";
    EXPECT_GT(m.cellIncX, m.blackBoxWidth - 2);
    // Rows are padded to a multiple of four bytes: a box 13 pixels wide has a stride of 16.
    const int stride = (m.blackBoxWidth + 3) & ~3;
    ASSERT_EQ(bitmap.size(), size_t(stride * m.blackBoxHeight));
    // Full coverage gives exactly kGlyphGreyLevels, so the constant is the highest pixel value and
    // a table indexed by pixels needs one entry more.
    EXPECT_EQ(*std::max_element(bitmap.begin(), bitmap.end()), kGlyphGreyLevels);
    for (int y = 0; y < m.blackBoxHeight; ++y)
        for (int x = m.blackBoxWidth; x < stride; ++x)
            EXPECT_EQ(bitmap[size_t(y * stride + x)], 0);

    // A space has no outline but still succeeds, with a box one pixel wide and a real advance, so
    // text can move on. A character the face lacks makes the call fail instead, as U+0081 shows
    // below.
    ASSERT_TRUE(font->RenderGlyphGrey(U' ', m, bitmap));
    EXPECT_EQ(m.blackBoxWidth, 1);
    EXPECT_GT(m.cellIncX, 0);
    EXPECT_EQ(font->GetGlyphIndex(U'\u0081'), kMissingGlyph);
    EXPECT_FALSE(font->RenderGlyphGrey(U'\u0081', m, bitmap));
    EXPECT_NE(font->GetGlyphIndex(U'\u00C8'), kMissingGlyph);
}

// The fixture registers the regular face alone, so the engine has to derive the other styles from
// it. Bold moves the next character one pixel further but keeps the line height, so mixed styles
// stay on the same lines.
TEST_F(FontEngineTest, BoldAndItalicAreSynthesisedWhenTheFamilyHasNone)
{
    auto regular = Make(20);
    auto bold = Make(20, 700);
    auto italic = Make(20, 400, true);
    ASSERT_TRUE(regular && bold && italic);
    GlyphBitmapMetrics r, b, i;
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(regular->RenderGlyphGrey(U'l', r, bitmap));
    ASSERT_TRUE(bold->RenderGlyphGrey(U'l', b, bitmap));
    ASSERT_TRUE(italic->RenderGlyphGrey(U'l', i, bitmap));
    EXPECT_EQ(b.cellIncX, r.cellIncX + 1);
    EXPECT_GT(b.blackBoxWidth, r.blackBoxWidth);
    EXPECT_GT(i.blackBoxWidth, r.blackBoxWidth + 2) << "a slanted l is wider";
    EXPECT_EQ(bold->GetTextMetrics().height, regular->GetTextMetrics().height);
}

TEST_F(FontEngineTest, KerningPairsInPixels)
{
    auto font = Make(40);
    ASSERT_NE(font, nullptr);
    const auto pairs = font->GetKerningPairs({U'A', U'V', U'o'});
    // Whether the face kerns through its old table or not, no pair may join unknown characters.
    for (const auto& p : pairs) {
        // Amounts are in pixels, and a pair that moves nothing has no place in the list. An empty
        // list passes as well.
        EXPECT_NE(p.amount, 0);
        EXPECT_TRUE(p.first == U'A' || p.first == U'V' || p.first == U'o');
    }
}

TEST(FontEngineFolders, FacesRegisterFromAFolder)
{
    const char* folder = "/usr/share/fonts/truetype/dejavu";
    if (ReadFile(kSans).empty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    EXPECT_EQ(FontEngine::Instance().AddFontFolder("/nonexistent/fonts"), 0);
    // Nothing removes these faces again, so tests that need a family without a bold or italic face
    // have to run before this one.
    EXPECT_GT(FontEngine::Instance().AddFontFolder(folder), 0);
    EXPECT_TRUE(FontEngine::Instance().HasFamily("dejavu serif"));
    FontRequest r;
    r.family = "DejaVu Serif";
    r.pixelHeight = 14;
    r.weight = 700;
    auto font = FontEngine::Instance().CreateFont(r);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFamily(), "DejaVu Serif");
}

// Two damaged fonts the fuzzer found, each with a glyph whose outline spans thousands of ems:
// rendering one took seconds and gigabytes. Such a glyph is not drawn; the font's others are.
TEST(FontEngineDamaged, AGlyphOutlineThousandsOfEmsAcrossIsNotDrawn)
{
    for (const char* name : {"glyph-thousands-of-ems-across", "glyph-thousands-of-ems-across-2"}) {
        SCOPED_TRACE(name);
        // As the fuzz target reads it: the pixel height, the style, then the font file.
        const std::vector<uint8_t> input = ReadFile((std::string(QG_SOURCE_DIR) + "/fuzz/corpus/truetype/" + name).c_str());
        ASSERT_GT(input.size(), 2u);
        FontEngine& engine = FontEngine::Instance();
        // Newly registered faces go to the end of the list, so the old size is the index of the
        // first face from this file.
        const size_t before = engine.GetFamilies().size();
        ASSERT_GT(engine.AddFontFromMemory(input.data() + 2, input.size() - 2), 0);
        const std::vector<std::string> families = engine.GetFamilies();
        ASSERT_GT(families.size(), before);
        FontRequest request;
        request.family = families[before];
        // The remainder keeps the height between 1 and 96: a byte of 200 gives 1 + 8 = 9 pixels.
        // In the style byte, bit 0 asks for bold and bit 1 for italic, so 3 asks for both.
        request.pixelHeight = 1 + input[0] % 96;
        request.weight = input[1] & 1 ? 700 : 400;
        request.italic = (input[1] & 2) != 0;
        std::unique_ptr<Font> font = engine.CreateFont(request);
        ASSERT_NE(font, nullptr);
        std::vector<uint8_t> bitmap;
        for (char32_t c = 32; c < 127; ++c) {
            GlyphBitmapMetrics box;
            // A refusal is a valid outcome here, as the damaged glyph must not be drawn. Those
            // that are drawn may span at most 64 times the pixel height, which is 1280 pixels for
            // a 20-pixel font.
            if (font->RenderGlyphGrey(c, box, bitmap)) {
                EXPECT_LE(box.blackBoxWidth, 64 * request.pixelHeight) << "char " << int(c);
                EXPECT_LE(box.blackBoxHeight, 64 * request.pixelHeight) << "char " << int(c);
            }
        }
        font.reset();
        // Faces are recognised by their bytes, so this has to be the same range that was added,
        // without the two leading parameter bytes.
        engine.RemoveFontFromMemory(input.data() + 2, input.size() - 2);
    }
}
