/*
 * Checks the pixel buffer of CQGImage, the two forms derived from it (a premultiplied software
 * copy and a list of texture tiles), and the operations that fill, copy and hit-test it. Most
 * tests walk a table of cases on images from MakeImage, with colours written as blue, green, red,
 * alpha in memory order. Making one derived form drops the other unless keepBothForms is set, so
 * the order of the Create calls matters. Copies between images find their source by id through the
 * display pointer, which a FakeRegistry fills here.
 */
#include "engine/display/CQGImage.h"

#include "ImageFixtures.h"
#include "engine/display/ImagePrimitives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One conversion of a single colour. For 16-bit targets alphaFormat chooses between 4444 when true
// and 565 when false. The length of expected also tells the test how many bytes a target pixel
// takes.
struct ConvertCase {
    const char* name;
    int sourceDepth;
    int targetBits;
    bool alphaFormat;
    bool keyed;
    Bgra source;
    std::vector<uint8_t> expected; // one target pixel
};

TEST(CQGImage, ConvertPixelRowsTable)
{
    const uint32_t key = 0x563412; // blue 0x12, green 0x34, red 0x56
    // The 16-bit results are stored low byte first. For 565, red 0x56 >> 3 = 10, green 0x34 >> 2 =
    // 13 and blue 0x12 >> 3 = 2 pack to 0x51A2, stored as A2 51. For 4444 the top four bits of
    // each channel give 0xE531, stored as 31 E5. A 24-bit source has no alpha, so its top digit is
    // F, or the whole texel is 0 on the key.
    const ConvertCase cases[] = {
        {"32 to 32 copies", 32, 32, true, false, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"24 to 32 opaque", 24, 32, true, false, {10, 20, 30, 0}, {10, 20, 30, 255}},
        {"24 to 32 other than key", 24, 32, true, true, {0x12, 0x34, 0x57, 0}, {0x12, 0x34, 0x57, 255}},
        {"24 to 32 key", 24, 32, true, true, {0x12, 0x34, 0x56, 0}, {0, 0, 0, 0}},
        {"24 to 565", 24, 16, false, false, {0x12, 0x34, 0x56, 0}, {0xA2, 0x51}},
        {"24 to 565 ignores the key", 24, 16, false, true, {0x12, 0x34, 0x56, 0}, {0xA2, 0x51}},
        {"32 to 4444", 32, 16, true, false, {0x12, 0x34, 0x56, 0xEF}, {0x31, 0xE5}},
        {"24 to 4444", 24, 16, true, false, {0x12, 0x34, 0x56, 0}, {0x31, 0xF5}},
        {"24 to 4444 key", 24, 16, true, true, {0x12, 0x34, 0x56, 0}, {0, 0}},
        {"8 converts nothing", 8, 32, true, false, {9, 0, 0, 0}, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQGImage image; // supplies the key only
        image.hasColourKey = c.keyed;
        image.colourKey = key;
        // Two equal pixels placed side by side at the source depth. The second one shows that
        // source and target both advance by the right number of bytes.
        uint8_t source[2 * 4] = {};
        std::memcpy(source, c.source.data(), size_t(c.sourceDepth / 8));
        std::memcpy(source + c.sourceDepth / 8, c.source.data(), size_t(c.sourceDepth / 8));
        // The filler makes untouched bytes visible, which is also how the 8-bit case proves that
        // nothing was written.
        std::vector<uint8_t> target(16, 0xEE);
        ConvertPixelRows(c.sourceDepth, c.targetBits, target.data(), &image, source, 8, 8, 2, 1,
                         c.alphaFormat);
        const size_t bytes = c.expected.size();
        EXPECT_EQ(std::vector<uint8_t>(target.begin(), target.begin() + bytes), c.expected);
        EXPECT_EQ(std::vector<uint8_t>(target.begin() + bytes, target.begin() + 2 * bytes), c.expected)
            << "second pixel";
        // Even the widest row, two 32-bit pixels, ends at byte 8 of the 16.
        EXPECT_EQ(target[15], 0xEE) << "nothing past the row";
    }
}

// The software copy holds colour already multiplied by alpha, while the image's own pixels keep
// the plain colour.
TEST(CQGImage, SoftwareCopyIsPremultiplied)
{
    struct Case {
        uint8_t alpha;
        Bgra expected; // of source colour blue 255, green 100, red 1
    };
    // At alpha 128, 255 becomes 128, 100 * 128 / 255 = 50.2 becomes 50, and 1 * 128 / 255 = 0.5
    // becomes 0, so fractions are dropped. Alpha 0 clears the colour too, and 255 leaves it
    // unchanged.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {128, {128, 50, 0, 128}},
        {255, {255, 100, 1, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        auto image = MakeImage(3, 2, 32);
        FillImage(*image, {255, 100, 1, c.alpha});
        ASSERT_TRUE(image->CreateSoftwareCopy());
        EXPECT_EQ(CopyPixel(*image, 0, 0), c.expected);
        // The last pixel of the last row, so the whole width and every row must have been
        // converted.
        EXPECT_EQ(CopyPixel(*image, 2, 1), c.expected);
        EXPECT_EQ(GetPixel(*image, 2, 1), (Bgra{255, 100, 1, c.alpha})) << "pixels stay straight";
    }
}

// A 24-bit image has no alpha of its own, so the copy takes it from the colour key: a matching
// pixel becomes fully zero and the other becomes opaque.
TEST(CQGImage, SoftwareCopyOfKeyedBgr)
{
    auto image = MakeImage(2, 1, 24);
    image->hasColourKey = 1;
    image->colourKey = 0xFF00FF;
    SetPixel(*image, 0, 0, {0xFF, 0x00, 0xFF, 0});
    SetPixel(*image, 1, 0, {0x10, 0x20, 0x30, 0});
    ASSERT_TRUE(image->CreateSoftwareCopy());
    EXPECT_EQ(CopyPixel(*image, 0, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(CopyPixel(*image, 1, 0), (Bgra{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(image->softwareCopyValid, 1);
    // Despite its name this also frees the software copy and clears its valid flag.
    image->ReleaseTextures();
    EXPECT_EQ(image->softwareCopy, nullptr);
    EXPECT_EQ(image->softwareCopyValid, 0);
}

TEST(CQGImage, BuffersAre32ByteAligned)
{
    for (int bits : {8, 24, 32})
        for (int width : {1, 7, 8, 11, 33, 600}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
            auto image = MakeImage(width, 3, bits);
            ASSERT_NE(image->pixels, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(image->pixels) % 32, 0u);
            // The row's bytes rounded up to a multiple of 32. A width of 11 at 24 bits needs 33
            // bytes, so the stride is 64, and code that walks rows must use the stride, not the
            // width.
            EXPECT_EQ(image->stride, (width * bits / 8 + 31) / 32 * 32);
            EXPECT_EQ(image->ownsPixels, 1);
            ASSERT_TRUE(image->CreateSoftwareCopy());
            EXPECT_EQ(reinterpret_cast<uintptr_t>(image->softwareCopy) % 32, 0u);
            EXPECT_EQ(image->softwareCopyStride % 32, 0);
            // The copy takes four bytes per pixel whatever the depth of the image, so its stride
            // can be larger than the image's own.
            EXPECT_GE(image->softwareCopyStride, width * 4);
        }
    auto odd = MakeImage(4, 4, 16);
    EXPECT_EQ(odd->pixels, nullptr) << "only 8, 24 and 32 bits are allocated";
}

// The rectangle is the part of the image that a tile covers, in image pixels. The texture can be
// larger, since its sides are rounded up.
struct TileExpectation {
    QGRect rect;
    int textureWidth;
    int textureHeight;
};

// New tiles are put at the head of the image's list. Inserting each at the front of the vector
// reverses that, so the tables can list tiles in the order they were made.
std::vector<TileExpectation> TilesOf(const CQGImage& image)
{
    std::vector<TileExpectation> out;
    for (const CQGImageTextures* t = image.tiles; t; t = t->next)
        out.insert(out.begin(), {t->rect, t->textureWidth, t->textureHeight}); // oldest first
    return out;
}

TEST(CQGImage, TileLayout)
{
    struct Case {
        const char* name;
        int width, height;
        bool squareOnly;
        std::vector<TileExpectation> tiles;
    };
    // Tiles cover at most 512 pixels each way, and texture sides round up to powers of two: 600
    // splits into 512 and 88, and 88 takes a texture 128 wide. A square-only device raises the
    // shorter side to the longer, so 32 x 64 becomes 64 x 64. In the last case the lower tile
    // covers only 40 x 88 but keeps its column's width of 512, so its height becomes 512 too.
    const Case cases[] = {
        {"600 x 300", 600, 300, false, {{{0, 0, 512, 300}, 512, 512}, {{512, 0, 600, 300}, 128, 512}}},
        {"600 x 300 square", 600, 300, true, {{{0, 0, 512, 300}, 512, 512}, {{512, 0, 600, 300}, 512, 512}}},
        {"small", 20, 40, false, {{{0, 0, 20, 40}, 32, 64}}},
        {"small square", 20, 40, true, {{{0, 0, 20, 40}, 64, 64}}},
        {"two rows", 100, 700, false, {{{0, 0, 100, 512}, 128, 512}, {{0, 512, 100, 700}, 128, 256}}},
        // a square tile widens its column: the next column starts after it
        {"square widens the column", 40, 600, true,
         {{{0, 0, 40, 512}, 512, 512}, {{0, 512, 40, 600}, 512, 512}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(c.width, c.height, 32);
        CQGTextureFormat device;
        device.squareOnly = c.squareOnly;
        ASSERT_TRUE(image->CreateTextures(device));
        EXPECT_EQ(image->texturesValid, 1);
        const std::vector<TileExpectation> tiles = TilesOf(*image);
        // Stops here when the counts differ, since the loop below indexes both lists.
        ASSERT_EQ(tiles.size(), c.tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tiles[i].rect.left, c.tiles[i].rect.left);
            EXPECT_EQ(tiles[i].rect.top, c.tiles[i].rect.top);
            EXPECT_EQ(tiles[i].rect.right, c.tiles[i].rect.right);
            EXPECT_EQ(tiles[i].rect.bottom, c.tiles[i].rect.bottom);
            EXPECT_EQ(tiles[i].textureWidth, c.tiles[i].textureWidth);
            EXPECT_EQ(tiles[i].textureHeight, c.tiles[i].textureHeight);
        }
    }
}

// A device with 8888 gets it for any of these images. Without it, an opaque 24-bit image takes 565
// if there is one, and 4444 serves the rest: keyed images, 32-bit images, and devices that lack
// 565.
TEST(CQGImage, TextureFormatChoice)
{
    struct Case {
        const char* name;
        int bits;
        bool keyed;
        bool has8888;
        bool has565;
        CQGTexelFormat expected;
    };
    const Case cases[] = {
        {"8888 device", 24, false, true, true, CQGTexelFormat::Argb8888},
        {"opaque on 4444 device", 24, false, false, true, CQGTexelFormat::Rgb565},
        {"keyed on 4444 device", 24, true, false, true, CQGTexelFormat::Argb4444},
        {"32-bit on 4444 device", 32, false, false, true, CQGTexelFormat::Argb4444},
        {"no 565 at all", 24, false, false, false, CQGTexelFormat::Argb4444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(4, 4, c.bits);
        image->hasColourKey = c.keyed;
        image->colourKey = 0;
        CQGTextureFormat device;
        device.hasArgb8888 = c.has8888;
        device.hasRgb565 = c.has565;
        ASSERT_TRUE(image->CreateTextures(device));
        ASSERT_NE(image->tiles, nullptr);
        EXPECT_EQ(image->tiles->surface.format, c.expected);
        // The key pixels (all zero here) come out transparent in the alpha formats.
        if (c.keyed) {
            // The one keyed case ends up as 4444, so these two bytes are one whole texel.
            const uint8_t* texel = image->tiles->surface.Row(0);
            EXPECT_EQ(texel[0] | texel[1], 0);
        }
    }
}

// The right tile covers 88 x 300 pixels of a larger texture. The last column and row are repeated
// once beyond that area, so linear filtering at the edge blends with the edge colour instead of
// clear texels.
TEST(CQGImage, EdgeTexelsRepeat)
{
    for (bool has8888 : {true, false}) {
        SCOPED_TRACE(has8888 ? "8888" : "4444");
        auto image = MakeImage(600, 300, 32);
        // Blue changes by 16 per column, so neighbours still differ once 4444 keeps only four
        // bits. The alpha is not zero, so covered texels can't be mistaken for clear ones.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x)
                SetPixel(*image, x, y, {uint8_t(x * 16), uint8_t(y), uint8_t(x >> 4), 0xF0});
        CQGTextureFormat device;
        device.hasArgb8888 = has8888;
        ASSERT_TRUE(image->CreateTextures(device));
        const CQGImageTextures* right = image->tiles; // newest: the column at 512
        ASSERT_EQ(right->rect.left, 512);
        const CQGTextureSurface& s = right->surface;
        const int bytes = TexelBits(s.format) / 8;
        // Copies two or four bytes into a zeroed value, so one comparison serves both formats.
        auto texel = [&](int x, int y) {
            uint32_t v = 0;
            std::memcpy(&v, s.Row(y) + x * bytes, size_t(bytes));
            return v;
        };
        // Proves that neighbouring columns differ, without which the equality checks below would
        // pass on a flat picture.
        EXPECT_NE(texel(87, 299), texel(86, 299));
        for (int y : {0, 150, 299})
            EXPECT_EQ(texel(88, y), texel(87, y)) << "column right of the covered area, row " << y;
        for (int x : {0, 40, 87})
            EXPECT_EQ(texel(x, 300), texel(x, 299)) << "row below the covered area, column " << x;
        EXPECT_EQ(texel(89, 10), 0u) << "beyond the repeated edge stays clear";
        EXPECT_EQ(texel(10, 301), 0u);
    }
}

// By default an image holds one derived form at a time, and making either one frees the other and
// clears its flag.
TEST(CQGImage, DerivedFormsDropEachOtherUnlessKept)
{
    auto image = MakeImage(8, 8, 32);
    CQGTextureFormat device;
    ASSERT_TRUE(image->CreateSoftwareCopy());
    ASSERT_TRUE(image->CreateTextures(device));
    EXPECT_EQ(image->softwareCopy, nullptr);
    EXPECT_EQ(image->softwareCopyValid, 0);
    ASSERT_TRUE(image->CreateSoftwareCopy());
    EXPECT_EQ(image->tiles, nullptr);
    EXPECT_EQ(image->texturesValid, 0);

    // From here each Create call must leave the other form valid.
    image->keepBothForms = 1;
    ASSERT_TRUE(image->CreateTextures(device));
    EXPECT_EQ(image->softwareCopyValid, 1);
    ASSERT_TRUE(image->CreateSoftwareCopy());
    EXPECT_EQ(image->texturesValid, 1);

    // An image without pixels has nothing to derive from, so both calls report failure.
    CQGImage empty;
    EXPECT_FALSE(empty.CreateTextures(device));
    EXPECT_FALSE(empty.CreateSoftwareCopy());
}

// A hit needs an alpha strictly above the threshold. A radius widens the test from one pixel to a
// square that includes x - radius but not x + radius, while the clip includes its right and bottom
// edges.
TEST(CQGImage, HitTestTable)
{
    auto image = MakeImage(20, 20, 32);
    SetPixel(*image, 8, 8, {0, 0, 0, 200});   // inside the radius-2 square of 10, 10
    SetPixel(*image, 12, 10, {0, 0, 0, 200}); // just outside it (x < 12)
    SetPixel(*image, 0, 0, {0, 0, 0, 101});
    SetPixel(*image, 19, 19, {0, 0, 0, 100});
    struct Case {
        const char* name;
        int x, y, threshold, radius;
        const QGRect* clip;
        bool expected;
    };
    const QGRect clipAt8{8, 8, 9, 9};     // inclusive bounds take 8, 8
    const QGRect clipPast8{9, 9, 15, 15}; // excludes 8, 8 and 12, 10 is outside the square
    // Around 10, 10 a radius of 2 covers 8 to 11, which takes in 8, 8. Around 6, 6 it covers 4 to
    // 7 and just misses it. Around 1, 1 it reaches -1, and the part inside the image still finds
    // the 101 at 0, 0. Threshold 200 fails against an alpha of exactly 200.
    const Case cases[] = {
        {"pixel above threshold", 8, 8, 100, 0, nullptr, true},
        {"pixel at threshold", 19, 19, 100, 0, nullptr, false},
        {"pixel just above", 0, 0, 100, 0, nullptr, true},
        {"outside the image", -1, 0, 0, 0, nullptr, false},
        {"outside the image right", 20, 0, 0, 0, nullptr, false},
        {"radius 2 finds 8, 8", 10, 10, 100, 2, nullptr, true},
        {"half-open square misses x + radius", 6, 6, 100, 2, nullptr, false},
        {"nothing near 14, 14", 14, 14, 100, 2, nullptr, false},
        {"12, 10 inside radius 2 of 13, 10", 13, 10, 100, 2, nullptr, true},
        {"inclusive clip keeps 8, 8", 10, 10, 100, 2, &clipAt8, true},
        {"clip drops 8, 8", 10, 10, 100, 2, &clipPast8, false},
        {"square reaching outside the image", 1, 1, 100, 2, nullptr, true},
        {"high threshold", 10, 10, 200, 2, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(image->HitTest(c.x, c.y, c.threshold, c.radius, c.clip), c.expected);
    }
    auto bgr = MakeImage(4, 4, 24);
    // The point lies far outside the 4 x 4 image, yet it hits: the answer for other depths doesn't
    // depend on the position or the threshold.
    EXPECT_TRUE(bgr->HitTest(100, 100, 255, 0, nullptr)) << "not 32-bit counts as solid";
    CQGImage empty;
    EXPECT_TRUE(empty.HitTest(0, 0, 255, 2, nullptr)) << "no pixels counts as solid";
}

// The two calls take their colour in different byte orders. Clear reads alpha, red, green, blue
// from the top byte down, and FillRect reads blue, green, red, alpha, so the same colour is
// 0x44332211 for one and 0x33221144 for the other.
TEST(CQGImage, FillRectByteOrderAgainstClear)
{
    auto cleared = MakeImage(4, 4, 32);
    cleared->Clear(0x44332211); // red 0x11, green 0x22, blue 0x33, alpha 0x44
    EXPECT_EQ(GetPixel(*cleared, 3, 3), (Bgra{0x33, 0x22, 0x11, 0x44}));

    auto filled = MakeImage(4, 4, 32);
    filled->FillRect({0, 0, 4, 4}, 0x33221144); // memory bytes from the top byte down
    EXPECT_EQ(GetPixel(*filled, 3, 3), GetPixel(*cleared, 3, 3));

    auto mask = MakeImage(4, 4, 8);
    mask->Clear(0x7F000000);
    EXPECT_EQ(mask->Row(3)[3], 0x7F) << "an 8-bit image takes the alpha";
}

TEST(CQGImage, FillRectClipsToTheImage)
{
    struct Case {
        QGRect rect;
        int filled; // pixels changed
    };
    // Right and bottom are exclusive. From 8, 8 only 2 x 2 pixels remain in the 10 x 10 image. A
    // left edge of 10 or a width of zero fills nothing, and -10 to 1 on row 2 leaves just column
    // 0.
    const Case cases[] = {
        {{-5, -5, 100, 100}, 100},
        {{8, 8, 2000, 2000}, 4},
        {{10, 0, 20, 10}, 0},
        {{3, 3, 3, 9}, 0},
        {{-10, 2, 1, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top);
        auto image = MakeImage(10, 10, 32);
        image->FillRect(c.rect, 0xFFFFFFFF);
        int changed = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                changed += GetPixel(*image, x, y)[0] == 0xFF;
        EXPECT_EQ(changed, c.filled);
    }
    // Larger than the 1024 x 768 logical screen, so the image's own bounds would allow the whole
    // rectangle and only the screen limit can cut it.
    auto big = MakeImage(1100, 800, 32);
    big->FillRect({1000, 700, 1100, 800}, 0xFFFFFFFF);
    EXPECT_EQ(GetPixel(*big, 1023, 767)[0], 0xFF);
    EXPECT_EQ(GetPixel(*big, 1024, 767)[0], 0) << "still limited to the logical screen";
    EXPECT_EQ(GetPixel(*big, 1023, 768)[0], 0);
}

TEST(CQGImage, ClearAlphaAndBgrBuffer)
{
    const uint8_t rows[2 * 6] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (bool topDown : {true, false}) {
        auto image = MakeImage(2, 2, 32);
        image->CopyFrom24BitBuffer(rows, 6, topDown);
        // A bottom-up buffer starts with the lowest row, so its first pixel lands in row 1 of this
        // two-row image and its last in row 0. The copy sets alpha to 255, and ClearAlpha then
        // zeroes that byte alone.
        const int first = topDown ? 0 : 1;
        EXPECT_EQ(GetPixel(*image, 0, first), (Bgra{1, 2, 3, 255}));
        EXPECT_EQ(GetPixel(*image, 1, 1 - first), (Bgra{10, 11, 12, 255}));
        image->ClearAlpha();
        EXPECT_EQ(GetPixel(*image, 1, 1 - first), (Bgra{10, 11, 12, 0}));
    }
}

// The coordinates name the source pixel that lands on the target's top left corner. Target pixels
// with no source pixel behind them keep what they had.
TEST(CQGImage, CopyFromImageAtStaysInsideTheSource)
{
    FakeRegistry registry;
    auto source = MakeImage(4, 3, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(*source, x, y, {uint8_t(10 * y + x), 0, 0, 255});
    registry.images[7] = source.get();
    struct Case {
        int x, y;
        std::vector<int> expected; // blue of the 3 x 2 target, -1 untouched
    };
    // Each blue value is 10 * y + x of its source pixel. At 2, 2 only 22 and 23 exist, so the
    // third column and the second row stay untouched. At -1, -1 source pixel 0, 0 lands on target
    // 1, 1, and its neighbour 1 follows.
    const Case cases[] = {
        {0, 0, {0, 1, 2, 10, 11, 12}},
        {1, 1, {11, 12, 13, 21, 22, 23}},
        {2, 2, {22, 23, -1, -1, -1, -1}},
        {-1, -1, {-1, -1, -1, -1, 0, 1}},
        {9, 0, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto target = MakeImage(3, 2, 32);
        target->display = &registry;
        // The source's blue values go no higher than 23, so 0xEE can only mean an untouched pixel.
        FillImage(*target, {0xEE, 0, 0, 0});
        target->CopyFromImageAt(7, c.x, c.y);
        for (int i = 0; i < 6; ++i) {
            const int blue = GetPixel(*target, i % 3, i / 3)[0];
            EXPECT_EQ(blue, c.expected[i] < 0 ? 0xEE : c.expected[i]) << i;
        }
        target->display = nullptr;
    }
    auto target = MakeImage(4, 3, 32);
    target->display = &registry;
    target->CopyFromImage(7);
    EXPECT_EQ(GetPixel(*target, 3, 2), GetPixel(*source, 3, 2));
    target->CopyFromImage(99); // unknown id: nothing happens
    target->display = nullptr;
}

TEST(CQGImage, CopyFromImageTransformed)
{
    FakeRegistry registry;
    auto source = MakeImage(2, 1, 32);
    SetPixel(*source, 0, 0, {100, 50, 200, 77});
    SetPixel(*source, 1, 0, {255, 255, 255, 0});
    auto bgr = MakeImage(2, 1, 24);
    SetPixel(*bgr, 0, 0, {100, 50, 200, 0});
    auto small = MakeImage(1, 1, 32);
    registry.images = {{1, source.get()}, {2, bgr.get()}, {3, small.get()}};
    // blue = red, green = grey mean, red = 2 x blue - 10
    const float m[3][4] = {{0, 0, 1, 0}, {1 / 3.f, 1 / 3.f, 1 / 3.f, 0}, {2, 0, 0, -10}};

    auto target = MakeImage(2, 1, 32);
    target->display = &registry;
    target->CopyFromImageTransformed(1, m);
    // From blue 100, green 50, red 200: blue is 200, green is 350 / 3 = 116.7 and rounds to 117,
    // and red is 2 * 100 - 10 = 190. Alpha 77 passes through. For the white pixel red would be 500
    // and is held at 255.
    EXPECT_EQ(GetPixel(*target, 0, 0), (Bgra{200, 117, 190, 77}));
    EXPECT_EQ(GetPixel(*target, 1, 0), (Bgra{255, 255, 255, 0})) << "saturated, alpha copied";
    target->CopyFromImageTransformed(2, m);
    EXPECT_EQ(GetPixel(*target, 0, 0), (Bgra{200, 117, 190, 255})) << "a 24-bit source is opaque";
    // A known colour, so a refused copy can be told from one that wrote something.
    FillImage(*target, {1, 2, 3, 4});
    target->CopyFromImageTransformed(3, m);
    EXPECT_EQ(GetPixel(*target, 0, 0), (Bgra{1, 2, 3, 4})) << "sizes differ: nothing is read";
    target->display = nullptr;
}

TEST(CQGImage, ReleaseLeavesTheDisplayAndFreesDerivedForms)
{
    FakeRegistry registry;
    auto image = MakeImage(8, 8, 32);
    image->display = &registry;
    image->offscreen = 1;
    CQGTextureFormat device;
    image->keepBothForms = 1;
    ASSERT_TRUE(image->CreateTextures(device));
    ASSERT_TRUE(image->CreateSoftwareCopy());
    // Turning bump on invalidates the textures made just before, so they would have to be created
    // again before use.
    image->EnableBump();
    EXPECT_EQ(image->bumpEnabled, 1u);
    EXPECT_EQ(image->texturesValid, 0);
    image->Release();
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(image->tiles, nullptr);
    EXPECT_EQ(image->softwareCopy, nullptr);
    EXPECT_EQ(image->bumpEnabled, 0u);
    // The image reports itself to the display exactly once and then forgets it.
    EXPECT_EQ(registry.removed, std::vector<CQGImage*>{image.get()});
    EXPECT_EQ(image->display, nullptr);

    // Pixels lent by someone else stay theirs; the derived forms are still freed at the end.
    std::vector<uint8_t> lent(64 * 4, 0x80);
    // Set up by hand around the lent memory, with a stride of 8 pixels * 4 bytes. The vector is
    // declared first, so it outlives the image that points into it.
    CQGImage borrowed;
    borrowed.width = borrowed.height = 8;
    borrowed.bitsPerPixel = 32;
    borrowed.stride = 32;
    borrowed.pixels = lent.data();
    // Release is not called here, so freeing this copy is left to the end of the image's life.
    ASSERT_TRUE(borrowed.CreateSoftwareCopy());
}

} // namespace
