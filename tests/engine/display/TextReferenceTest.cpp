// A line of TrueType text and a line of the built-in font drawn into an image, checked against
// a reference picture (data/text_reference.pam). When the font pipeline changes on purpose,
// regenerate the reference and look at it before committing:
//
//   QG_UPDATE_TEXT_REFERENCE=1 build/asan/tests/engine/display/test_display --gtest_filter='TextReference.*'

#include "engine/display/CQGImageText.h"

#include "ImageFixtures.h"
#include "TextFixtures.h"
#include "platform/FontEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 40;
const std::string kReference = std::string(QG_TEST_DATA_DIR) + "/text_reference.pam";

// A file that can't be opened gives an empty string, so callers check for emptiness or an exact
// size.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Portable arbitrary map, RGB_ALPHA: a header any image viewer reads, then the pixels.
std::string PamHeader()
{
    std::ostringstream h;
    h << "P7\nWIDTH " << kWidth << "\nHEIGHT " << kHeight
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    return h.str();
}

// Rows go out top to bottom. GetPixel gives blue, green, red, alpha, while the map wants red
// first, so bytes 0 and 2 change places. The image must be at least kWidth by kHeight.
std::string ToPam(const CQGImage& image)
{
    std::string out = PamHeader();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Bgra p = GetPixel(image, x, y);
            out += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
        }
    return out;
}

} // namespace

TEST(TextReference, TrueTypeAndBuiltinLinesMatchTheReferencePicture)
{
    const std::string sans = ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string sheetBytes =
        ReadAll(std::string(QG_BINARY_DIR) + "/game/resources/png55.bgra");
    if (sans.empty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ASSERT_EQ(sheetBytes.size(), size_t(89 * 22 * 4)) << "the glyph sheet tool did not run";
    // Registered before the font is created, because a face name that isn't found is replaced by
    // another face and the picture would then differ.
    ASSERT_GT(qg::platform::FontEngine::Instance().AddFontFromMemory(sans.data(), sans.size()), 0);

    auto sheet = MakeImage(89, 22, 32);
    // Copied row by row through Row, so nothing depends on how the image lays out its rows in
    // memory.
    for (int y = 0; y < 22; ++y)
        std::copy_n(sheetBytes.data() + y * 89 * 4, 89 * 4, sheet->Row(y));
    FakeRegistry registry;
    // The registry gets a bare pointer; sheet keeps ownership and is declared first, so it
    // outlives both the registry and the font.
    registry.images[55] = sheet.get();
    CQGImageText builtin;
    builtin.images = &registry;
    ASSERT_TRUE(builtin.LoadBitmapFontResource(BuiltinFontMetrics().data(),
                                               BuiltinFontMetrics().size()));
    CQGImageText sansFont;
    ASSERT_TRUE(sansFont.CreateTrueTypeFont(false, "DejaVu Sans", 10, 0, false, false, 0x40E0FF, 1));

    auto target = MakeImage(kWidth, kHeight, 32);
    // A uniform background gives the soft glyph edges the same pixels to blend with on each run.
    target->Clear(0xFF402010);
    // The scope makes the image the font's target, which is why DrawText gets a null layer. Each
    // font needs a scope of its own.
    const CQGImageText::TargetScope sansInto(sansFont, target.get());
    sansFont.DrawText(nullptr, 2, 2, ALIGN_LEFT_TOP, "Qg 42, ok!", -1, 255);
    const CQGImageText::TargetScope builtinInto(builtin, target.get());
    builtin.DrawText(nullptr, 2, 26, ALIGN_LEFT_TOP, "10.5 v7.", -1, 255);

    const std::string picture = ToPam(*target);
    // Update mode ends in a skip, so a run that has just written the reference does not count as a
    // passed comparison.
    if (std::getenv("QG_UPDATE_TEXT_REFERENCE")) {
        std::ofstream(kReference, std::ios::binary) << picture;
        GTEST_SKIP() << "reference written to " << kReference;
    }
    const std::string reference = ReadAll(kReference);
    // A missing reference reads as empty and stops here. Equal sizes also let the loop below index
    // both strings.
    ASSERT_EQ(reference.size(), picture.size()) << kReference;
    const size_t header = PamHeader().size();
    int differing = 0;
    for (size_t i = header; i < picture.size(); ++i)
        differing += std::abs(int(uint8_t(picture[i])) - int(uint8_t(reference[i]))) > 2;
    EXPECT_EQ(differing, 0) << "channels differing from the reference by more than 2";
}

// The picture above would keep a glyph drawn at the wrong size once the reference holds it;
// this holds the glyph sheet itself to its shape: every digit spans the same ink rows.
TEST(TextReference, TheBuiltinDigitsStandEquallyTall)
{
    const std::string sheet = ReadAll(std::string(QG_BINARY_DIR) + "/game/resources/png55.bgra");
    ASSERT_EQ(sheet.size(), size_t(89 * 22 * 4)) << "the glyph sheet tool did not run";
    CQGImageText layout;
    ASSERT_TRUE(layout.LoadBitmapFontResource(BuiltinFontMetrics().data(), BuiltinFontMetrics().size()));
    CQGGlyphInfo zero{};
    ASSERT_TRUE(layout.glyphTable->FindGlyph('0', 0, zero));
    // Returns the first and last sheet row with alpha above 128 inside the glyph's cell, leaving
    // out the cellTrim columns at its right. A cell number selects a strip of lineHeight rows. The
    // rows count from the top of the sheet, so equal results also mean the digits share a cell.
    auto inkRows = [&](const CQGGlyphInfo& g) {
        int first = -1, last = -1;
        for (int y = g.cell * layout.lineHeight; y < (g.cell + 1) * layout.lineHeight; ++y)
            for (int x = g.x; x < g.x + g.width - layout.cellTrim; ++x)
                if (uint8_t(sheet[size_t(y * 89 + x) * 4 + 3]) > 128) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return std::pair{first, last};
    };
    const auto expected = inkRows(zero);
    // Asks for a span of at least six rows. A blank glyph gives -1 and -1, a difference of 0, so
    // ten blank digits can't pass by being equal.
    EXPECT_GE(expected.second - expected.first, 5);
    for (char digit = '1'; digit <= '9'; ++digit) {
        CQGGlyphInfo g{};
        ASSERT_TRUE(layout.glyphTable->FindGlyph(digit, 0, g));
        EXPECT_EQ(inkRows(g), expected) << digit;
    }
}

