/*
 * Checks the pixel effects on small pictures whose results can be worked out by hand or by a
 * slower, direct calculation. They cover gutter padding between frames, box blur and the glow
 * built on it, bevel shading, polygon and quad shapes, alpha masking and the ripple texture. Each
 * test fills a picture with known values, applies one effect and compares pixels, including those
 * that must stay untouched. Many effects accept just one pixel depth, so unsuitable pictures are
 * passed in as well.
 */
#include "engine/display/CQGImageEffects.h"

#include "engine/display/CQGImage.h"
#include "tests/engine/display/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Reads byte 3 of a four-byte pixel, so it suits 32-bit pictures only.
uint8_t Alpha(const CQGImage& image, int x, int y) { return image.Row(y)[x * 4 + 3]; }

TEST(ImageEffects, PadFrameGuttersCopiesFrameEdges)
{
    // Three 10-pixel frames side by side: columns 0-9, 12-21, 24-33.
    auto sheet = MakeImage(34, 3, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 34; ++x)
            SetPixel(*sheet, x, y, Bgra{uint8_t(x), uint8_t(y), 7, 255});
    // The arguments are one row and three columns of frames. Of the two gutter columns between
    // frames, the left one repeats the frame before it and the right one the frame after it:
    // column 10 takes 9 and column 11 takes 12.
    CQGImage::PadFrameGutters(1, sheet.get(), 3);
    const int expected[34] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  9,  12, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 21, 24, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 34; ++x)
            EXPECT_EQ(GetPixel(*sheet, x, y), (Bgra{uint8_t(expected[x]), uint8_t(y), 7, 255})) << x << "," << y;
    EXPECT_EQ(sheet->gutterPadded, 1);

    // Again: the flag stops it, and the result would be the same anyway.
    std::vector<Bgra> before;
    for (int x = 0; x < 34; ++x)
        before.push_back(GetPixel(*sheet, x, 1));
    // With the flag cleared the padding really runs again. It reads frame edges and writes
    // gutters, so a second run changes nothing.
    sheet->gutterPadded = 0;
    CQGImage::PadFrameGutters(1, sheet.get(), 3);
    for (int x = 0; x < 34; ++x)
        EXPECT_EQ(GetPixel(*sheet, x, 1), before[size_t(x)]);
    // The flag is set again by now, so the altered gutter pixel has to survive the call.
    SetPixel(*sheet, 10, 0, Bgra{99, 99, 99, 99});
    CQGImage::PadFrameGutters(1, sheet.get(), 3);
    EXPECT_EQ(GetPixel(*sheet, 10, 0), (Bgra{99, 99, 99, 99}));
}

TEST(ImageEffects, PadFrameGuttersFillsRowGuttersOf24BitSheets)
{
    // Two 4-row frames one below the other: rows 0-3, 6-9.
    auto sheet = MakeImage(3, 10, 24);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(*sheet, x, y, Bgra{uint8_t(y), uint8_t(x), 1, 0});
    // Two rows of frames and one column: (10 - 2) / 2 = 4 picture rows each. Row 4 repeats row 3
    // and row 5 repeats row 6.
    CQGImage::PadFrameGutters(2, sheet.get(), 1);
    EXPECT_EQ(GetPixel(*sheet, 1, 4), (Bgra{3, 1, 1, 0}));
    EXPECT_EQ(GetPixel(*sheet, 2, 5), (Bgra{6, 2, 1, 0}));
    EXPECT_EQ(GetPixel(*sheet, 0, 6), (Bgra{6, 0, 1, 0}));

    auto mask = MakeImage(10, 10, 8);
    mask->Row(0)[0] = 5;
    // An 8-bit sheet gets its flag set as well.
    CQGImage::PadFrameGutters(2, mask.get(), 2);
    EXPECT_EQ(mask->gutterPadded, 1);
    EXPECT_EQ(mask->Row(4)[0], 0);
}

// The blur against the two passes written out directly.
TEST(ImageEffects, BoxBlurMatchesTheTwoPasses)
{
    // Windows narrower and wider than the region, a radius past the region's height.
    for (auto [r, w] : {std::pair{1, 7}, {2, 7}, {3, 7}, {5, 7}, {9, 7}, {2, 1}, {4, 1}}) {
        const int h = 5;
        std::vector<uint8_t> source(size_t(9 * 8));
        // Since 97 is odd, the 72 bytes all differ, so reading a wrong row or column shows up in
        // the sums.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>((i * 97 + 13) % 256);
        const QGRect region{1, 2, 1 + w, 2 + h};
        // The blur spreads by the radius on every side. With r = 9 and w = 7 the target is 25 wide
        // and 23 high, and the window of 19 is wider than the region.
        const int tw = w + 2 * r, th = h + 2 * r;
        std::vector<uint8_t> target(size_t(tw * th), 0);
        BoxBlurAlpha(region, source.data(), 9, 1, target.data(), tw, 1, r);

        std::vector<int> pass(size_t(tw * th), 0);
        for (int y = 0; y < h; ++y)
            for (int k = 0; k < tw; ++k) {
                int sum = 0;
                // Target column k lies over source column k - r, so its window covers source
                // columns k - 2r to k. Columns outside the region add nothing, yet the divisor
                // stays 2r + 1, which makes the edges fade.
                for (int c = std::max(0, k - 2 * r); c <= std::min(k, w - 1); ++c)
                    sum += source[size_t((region.top + y) * 9 + region.left + c)];
                // The first pass is rounded down before the second one starts. Dividing once at
                // the end by the square of the window would give other values. Rows move down by r
                // to leave room for the vertical spread.
                pass[size_t((y + r) * tw + k)] = sum / (2 * r + 1);
            }
        for (int x = 0; x < tw; ++x)
            for (int l = 0; l < th; ++l) {
                int sum = 0;
                // The vertical window is clipped to the target; the rows above and below the
                // blurred region are zero.
                for (int row = std::max(0, l - r); row <= std::min(l + r, th - 1); ++row)
                    sum += pass[size_t(row * tw + x)];
                EXPECT_EQ(target[size_t(l * tw + x)], sum / (2 * r + 1)) << r << " " << w << ": " << x << "," << l;
            }
    }
}

TEST(ImageEffects, GlowStrengthAndKnockOut)
{
    auto source = MakeImage(3, 1, 32);
    SetPixel(*source, 0, 0, Bgra{0, 0, 0, 100});
    SetPixel(*source, 1, 0, Bgra{0, 0, 0, 120});
    SetPixel(*source, 2, 0, Bgra{0, 0, 0, 0});
    const struct {
        int strength;
        uint8_t a0, a1;
    } cases[] = {{2, 100, 120}, {5, 250, 255}, {1, 50, 60}};
    // Alpha is multiplied by strength / 2 and capped: at strength 5, 100 becomes 250 and 120 would
    // be 300, so it stops at 255. The target's colour is kept and just its alpha is written.
    for (const auto& c : cases) {
        auto target = MakeImage(3, 1, 32);
        FillImage(*target, Bgra{10, 20, 30, 0});
        // Radius 0: the blur is a plain copy, so only the scaling shows.
        BuildGlowImage(source.get(), target.get(), {0, 0, 3, 1}, 0, c.strength, 0);
        EXPECT_EQ(GetPixel(*target, 0, 0), (Bgra{10, 20, 30, c.a0})) << c.strength;
        EXPECT_EQ(Alpha(*target, 1, 0), c.a1) << c.strength;
        EXPECT_EQ(Alpha(*target, 2, 0), 0) << c.strength;
    }
    // Knock-out: g (255 - s) / 255 + k s / 255, each rounded: 200 under s = 128 with k = 50.
    auto knock = MakeImage(1, 1, 32);
    SetPixel(*knock, 0, 0, Bgra{0, 0, 0, 128});
    auto target = MakeImage(3, 3, 32);
    // The target is larger by the radius on each side, so the source pixel falls on (1, 1). There
    // the glow of 14 shrinks to 1905 / 255 = 7 and the knock-out part adds 6527 / 255 = 25, which
    // makes 32. At the corner the source is transparent and the full 14 remains.
    BuildGlowImage(knock.get(), target.get(), {0, 0, 1, 1}, 1, 2, 50);
    EXPECT_EQ(Alpha(*target, 0, 0), 14);                                  // 128 / 3 / 3
    EXPECT_EQ(Alpha(*target, 1, 1), (14 * 127 + 127) / 255 + (50 * 128 + 127) / 255);
    // A target too small for the blurred region is left alone.
    auto small = MakeImage(2, 2, 32);
    // A 1 by 1 region with radius 1 needs 3 by 3 pixels.
    BuildGlowImage(knock.get(), small.get(), {0, 0, 1, 1}, 1, 5, 0);
    EXPECT_EQ(Alpha(*small, 0, 0), 0);
}

TEST(ImageEffects, BevelShadesTheEdges)
{
    auto image = MakeImage(10, 10, 32);
    FillImage(*image, Bgra{128, 128, 128, 255});
    // The hole sits on the top edge, out of reach of the blur windows behind the corner and centre
    // values checked below.
    SetPixel(*image, 5, 0, Bgra{128, 128, 128, 0});
    image->Bevel(1);
    // Up-left corner: highlight from the blur of the inverted alpha centred on (-1, -1):
    // rows of 255, 255 and (255 + 255 + 0) / 3 = 170 give (255 + 255 + 170) / 3 = 226.
    EXPECT_EQ(GetPixel(*image, 0, 0), (Bgra{239, 239, 239, 255}));
    // Down-right corner: shadow from the blur centred on (10, 10), the same 226.
    EXPECT_EQ(GetPixel(*image, 9, 9), (Bgra{14, 14, 14, 255}));
    // All pixels near the middle are opaque, so the blurred inverted alpha is 0 there and no
    // shading is added.
    EXPECT_EQ(GetPixel(*image, 5, 5), (Bgra{128, 128, 128, 255}));
    // Transparent pixels are not shaded; alpha never changes.
    EXPECT_EQ(GetPixel(*image, 5, 0), (Bgra{128, 128, 128, 0}));
    // A 24-bit picture has no alpha to derive edges from and is left as it was.
    auto rgb = MakeImage(4, 4, 24);
    FillImage(*rgb, Bgra{1, 2, 3, 0});
    rgb->Bevel(1);
    EXPECT_EQ(GetPixel(*rgb, 0, 0), (Bgra{1, 2, 3, 0}));
}

TEST(ImageEffects, FillPolygonMaskSquareWindingAndHalfPixels)
{
    struct Case {
        const char* name;
        std::vector<CQGVector2> points;
        bool fill;
        uint8_t edge;     // columns 10 and 20 (half covered) or 10..19 (full)
        uint8_t interior; // columns 11..19
        bool halfPixel;
    } cases[] = {
        {"right side first, fill", {{20, 10}, {20, 20}, {10, 20}, {10, 10}}, true, 255, 255, false},
        {"left side first, fill", {{10, 10}, {10, 20}, {20, 20}, {20, 10}}, true, 0, 0, false},
        {"right side first, clear", {{20, 10}, {20, 20}, {10, 20}, {10, 10}}, false, 0, 0, false},
        {"half pixel, fill", {{20.5f, 10}, {20.5f, 20}, {10.5f, 20}, {10.5f, 10}}, true, 126, 255, true},
        {"half pixel, clear", {{20.5f, 10}, {20.5f, 20}, {10.5f, 20}, {10.5f, 10}}, false, 129, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mask = MakeImage(32, 32, 8);
        // 77 is a value that no case writes, so a pixel outside the shape that was touched by
        // mistake is noticed.
        for (int y = 0; y < 32; ++y)
            std::memset(mask->Row(y), 77, 32);
        // FillPolygonMask depends on the direction of the points: going down the right side first,
        // fill writes 255, while the same square taken down its left side first writes 0 even with
        // fill set.
        mask->FillPolygonMask(c.points.data(), int(c.points.size()), c.fill);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool rowInside = y >= 10 && y < 20;
                uint8_t expected = 77;
                // The square from 10.5 to 20.5 covers columns 11 to 19 fully and columns 10 and 20
                // by half. Squares on whole pixels have no partial column, and their columns 10 to
                // 19 are compared with the edge value.
                if (rowInside && c.halfPixel && (x == 10 || x == 20))
                    expected = c.edge;
                else if (rowInside && x >= (c.halfPixel ? 11 : 10) && x < 20)
                    expected = c.halfPixel ? c.interior : c.edge;
                ASSERT_EQ(mask->Row(y)[x], expected) << x << "," << y;
            }
    }
}

namespace {

// Whether (x, y) lies inside the polygon, and its distance to the nearest edge.
bool InsidePolygon(const std::vector<CQGVector2>& p, float x, float y, float& distance)
{
    // Each edge crossed by a ray from the point towards larger x flips the result, so an odd
    // number of crossings means inside, whichever way the points run.
    bool inside = false;
    distance = 1e9f;
    // Starting j at the last point brings in the edge that closes the polygon.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The first condition lets through only edges whose ends lie on different sides of y.
        // Horizontal edges fail it, so the division behind it never has a zero divisor.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
        const float dx = p[j].x - p[i].x, dy = p[j].y - p[i].y;
        // Projects the point onto the edge and clamps to its two ends. Neighbouring points must
        // differ, since an edge of no length would divide by zero.
        const float t = std::clamp(((x - p[i].x) * dx + (y - p[i].y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        distance = std::min(distance, std::hypot(p[i].x + t * dx - x, p[i].y + t * dy - y));
    }
    return inside;
}

} // namespace

TEST(ImageEffects, ClearAlphaInPolygonFillsTheInsideWhateverTheOrderOfThePoints)
{
    // A square, a triangle whose every edge slopes the same way, and the pie of a recharging
    // button (top centre, clockwise round the border to an edge point, then the centre).
    const std::vector<std::vector<CQGVector2>> shapes = {
        {{20, 10}, {20, 20}, {10, 20}, {10, 10}},
        {{2, 2}, {12, 12}, {22, 2}},
        {{16, 0}, {32, 0}, {32, 32}, {0, 32}, {0, 0}, {0, 9.5f}, {16, 16}},
        {{16, 0}, {32, 0}, {32, 20.25f}, {16, 16}},
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
        for (bool reversed : {false, true}) {
            // Every shape is tried in both directions and from each of its points. Unlike
            // FillPolygonMask, ClearAlphaInPolygon must give the same area each time.
            for (size_t start = 0; start < shapes[s].size(); ++start) {
                std::vector<CQGVector2> points = shapes[s];
                if (reversed)
                    std::reverse(points.begin(), points.end());
                std::rotate(points.begin(), points.begin() + ptrdiff_t(start), points.end());
                for (bool fill : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "shape " << s << (reversed ? " reversed" : "") << " from "
                                                    << start << (fill ? " fill" : " clear"));
                    auto mask = MakeImage(32, 32, 8);
                    for (int y = 0; y < 32; ++y)
                        std::memset(mask->Row(y), 77, 32);
                    mask->ClearAlphaInPolygon(points.data(), int(points.size()), fill);
                    for (int y = 0; y < 32; ++y)
                        for (int x = 0; x < 32; ++x) {
                            float distance = 0;
                            // Pixels are judged at their centres, half a pixel in from the corner.
                            const bool inside = InsidePolygon(points, x + 0.5f, y + 0.5f, distance);
                            if (distance < 1.5f)
                                continue; // anti-aliased edge
                            // Inside, fill writes 255 and clear writes 0; outside, the background
                            // of 77 must remain.
                            ASSERT_EQ(mask->Row(y)[x], inside ? (fill ? 255 : 0) : 77) << x << "," << y;
                        }
                }
            }
        }
    }
}

TEST(ImageEffects, FillPolygonMaskStaysInsideThePicture)
{
    auto mask = MakeImage(8, 8, 8);
    // A triangle reaching far outside on every side, and a degenerate one.
    const CQGVector2 big[] = {{-50, -40}, {60, 3.5f}, {-10, 70}};
    // The corners lie far outside the 8 by 8 picture, so rows and columns have to be clipped
    // before anything is written, while the part that overlaps still gets drawn.
    mask->FillPolygonMask(big, 3, true);
    int nonZero = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            nonZero += mask->Row(y)[x] != 0;
    EXPECT_GT(nonZero, 0);
    // Two points enclose no area, and the next polygon contains a coordinate that is not a number.
    // The calls have to return without a crash; no pixels are compared after them.
    const CQGVector2 line[] = {{1, 1}, {5, 5}};
    mask->FillPolygonMask(line, 2, true);
    const CQGVector2 bad[] = {{1, 1}, {NAN, 5}, {3, 3}};
    mask->FillPolygonMask(bad, 3, true);
    // Only 8-bit pictures are drawn into.
    auto colour = MakeImage(8, 8, 32);
    mask = nullptr;
    const CQGVector2 square[] = {{6, 1}, {6, 6}, {1, 6}, {1, 1}};
    colour->FillPolygonMask(square, 4, true);
    EXPECT_EQ(GetPixel(*colour, 3, 3), (Bgra{0, 0, 0, 0}));
}

TEST(ImageEffects, ClearAlphaInQuad)
{
    auto image = MakeImage(10, 10, 32);
    FillImage(*image, Bgra{1, 2, 3, 255});
    image->ClearAlphaInQuad({2, 2, 6, 5}, CQGMatrix());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The right and bottom edges belong to the cleared area, unlike a usual half-open
            // rectangle: columns 2 to 6 and rows 2 to 5 make 5 * 4 = 20 pixels.
            const bool cleared = x >= 2 && x <= 6 && y >= 2 && y <= 5;
            EXPECT_EQ(Alpha(*image, x, y), cleared ? 0 : 255) << x << "," << y;
            EXPECT_EQ(image->Row(y)[4 * x], 1);
        }

    // A square turned by 45 degrees about its centre clears a diamond.
    auto turned = MakeImage(20, 20, 32);
    FillImage(*turned, Bgra{0, 0, 0, 255});
    CQGMatrix m;
    // The steps apply in the order written: the square's centre moves to the origin, is turned
    // there and then goes to (10, 10). Turning first would swing the square around its corner.
    m.Translate(-5, -5);
    m.Rotate(float(M_PI / 4));
    m.Translate(10, 10);
    turned->ClearAlphaInQuad({0, 0, 10, 10}, m);
    // The diamond reaches 5 * sqrt(2), about 7.07, from its centre. (10, 4) is 6 away along an
    // axis and is cleared, while (4, 4) has offsets of 6 and 6, whose sum of 12 puts it outside.
    EXPECT_EQ(Alpha(*turned, 10, 10), 0);
    EXPECT_EQ(Alpha(*turned, 10, 4), 0);
    EXPECT_EQ(Alpha(*turned, 4, 10), 0);
    EXPECT_EQ(Alpha(*turned, 4, 4), 255);
    EXPECT_EQ(Alpha(*turned, 16, 16), 255);
    EXPECT_EQ(Alpha(*turned, 10, 0), 255);
    // A quad off the picture changes nothing.
    CQGMatrix away;
    away.Translate(-100, 30);
    turned->ClearAlphaInQuad({0, 0, 10, 10}, away);
    EXPECT_EQ(Alpha(*turned, 4, 4), 255);
}

TEST(ImageEffects, ApplyAlphaMask)
{
    auto mask = MakeImage(3, 2, 8);
    const uint8_t values[6] = {0, 255, 128, 51, 255, 0};
    for (int i = 0; i < 6; ++i)
        mask->Row(i / 3)[i % 3] = values[i];
    auto target = MakeImage(3, 2, 32);
    FillImage(*target, Bgra{9, 9, 9, 200});
    ASSERT_TRUE(ApplyAlphaMask({0, 0, 3, 2}, mask.get(), target.get(), CQGMatrix()));
    // Each alpha is multiplied by the mask and divided by 255, rounded down: 200 * 128 / 255 gives
    // 100 and 200 * 51 / 255 gives 40.
    const uint8_t expected[6] = {0, 200, 100, 40, 200, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Alpha(*target, i % 3, i / 3), expected[i]) << i;
    EXPECT_EQ(GetPixel(*target, 1, 0)[0], 9);

    // Moved up and left by one: what is cut off moves the read position.
    FillImage(*target, Bgra{9, 9, 9, 200});
    CQGMatrix shift;
    shift.Translate(-1, -1);
    ASSERT_TRUE(ApplyAlphaMask({0, 0, 3, 2}, mask.get(), target.get(), shift));
    EXPECT_EQ(Alpha(*target, 0, 0), 200); // mask (1, 1)
    EXPECT_EQ(Alpha(*target, 1, 0), 0);   // mask (2, 1)
    // This pixel and the next would read column 3 and row 2, outside the mask, so their alpha
    // stays at 200.
    EXPECT_EQ(Alpha(*target, 2, 0), 200);
    EXPECT_EQ(Alpha(*target, 0, 1), 200);

    // Scaled: the warped mask of an all-255 picture keeps the interior.
    auto full = MakeImage(4, 4, 8);
    for (int y = 0; y < 4; ++y)
        std::memset(full->Row(y), 255, 4);
    auto big = MakeImage(8, 8, 32);
    FillImage(*big, Bgra{0, 0, 0, 100});
    CQGMatrix scale;
    scale.Scale(2, 2);
    ASSERT_TRUE(ApplyAlphaMask({0, 0, 4, 4}, full.get(), big.get(), scale));
    EXPECT_EQ(Alpha(*big, 4, 4), 100);

    // False is returned when the mask is not an 8-bit picture, when the moved mask misses the
    // target, and when the source rectangle lies outside the mask.
    EXPECT_FALSE(ApplyAlphaMask({0, 0, 3, 2}, target.get(), target.get(), CQGMatrix()));
    CQGMatrix far;
    far.Translate(50, 50);
    EXPECT_FALSE(ApplyAlphaMask({0, 0, 3, 2}, mask.get(), target.get(), far));
    EXPECT_FALSE(ApplyAlphaMask({5, 5, 9, 9}, mask.get(), target.get(), CQGMatrix()));
}

TEST(ImageEffects, BumpTextureIsRippleData)
{
    CQGImage image;
    image.width = 100;
    image.height = 50;
    CQGTextureFormat device;
    // Without a 3D device no texture is made.
    EXPECT_FALSE(image.CreateBumpTexture(device));
    device.direct3D = true;
    ASSERT_TRUE(image.CreateBumpTexture(device));
    ASSERT_NE(image.bumpTexture, nullptr);
    EXPECT_EQ(image.bumpTexture->width, 512);
    // At the centre d = 0: du = 45, dv = 0.
    EXPECT_EQ(int8_t(image.bumpTexture->Row(256)[512]), 45);
    EXPECT_EQ(int8_t(image.bumpTexture->Row(256)[513]), 0);
    // The corner is sqrt(0.5), about 0.707, from the centre. The wave has faded to roughly -0.45
    // there, and the conversion to int cuts it to 0.
    const double u = 0 / 512.0 - 0.5, v = 0 / 512.0 - 0.5, d = std::sqrt(u * u + v * v);
    EXPECT_EQ(int8_t(image.bumpTexture->Row(0)[0]), int(std::cos(175 * d) * 45 * std::exp(-5 * d)));
    // The 100 by 50 picture uses the full width of the square texture and half its height,
    // centred: (1 - 50 / 100) / 2 = 0.25 up to 0.75.
    EXPECT_FLOAT_EQ(image.bumpV0, 0.25f);
    EXPECT_FLOAT_EQ(image.bumpV1, 0.75f);
    EXPECT_FLOAT_EQ(image.bumpU0, 0.0f);
}

} // namespace
