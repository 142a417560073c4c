/*
 * Checks software drawing pixel by pixel: how a source image, a matrix, a clip and an alpha value
 * are composed onto a 32-bit target. BlitImage takes bare target memory, and tests that call it
 * directly first create the source's software copy, once its pixels are set; CQGImage::DrawImage
 * takes whole images instead. Whole-pixel shifts go a 1:1 way and other matrices through a
 * bilinear warp, and results are held against hand-computed values, a floating-point reference or
 * each other. The last tests cover the shared scratch buffer and the row loops.
 */
#include "engine/display/CQGSoftwareDraw.h"

#include "ImageFixtures.h"
#include "engine/display/ImagePrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bytes run blue, green, red, alpha. An alpha of 200 tells the routes apart: one that keeps it
// leaves 200, one that overwrites it gives 255 and one that blends it gives another value.
const Bgra kTarget{10, 20, 240, 200};
const Bgra kColour{200, 100, 50, 128}; // straight; 24-bit sources take blue, green, red

// One way of drawing kColour over kTarget and the pixel it must give inside the picture. Depth,
// key, kind of matrix, alpha and raw together decide the route that the name describes.
struct CompositionCase {
    const char* name;
    int depth;
    bool keyed;
    bool translationOnly;
    int alpha;
    // Passed on as the last argument of BlitImage: true blends the straight colours of the source,
    // false the premultiplied ones.
    bool raw;
    Bgra expected;
};

// Two pictures of a 2 x 2 source in a 6 x 6 target: a translation by 1, 1 or a scale by 2.
// Under the scale, target pixels 1..2 lie wholly inside the picture.
TEST(SoftwareDraw, CompositionTable)
{
    // Premultiplied blue at half alpha is 200 x 128 / 255 + 10 x 127 / 255 = 105, with alpha 128 +
    // 200 x 127 / 255 = 228. The raw route weights each colour by its alpha and divides by the
    // combined alpha: (200 x 128 + 10 x 99.6) / 227.6 = 117. A 32-bit source drawn at 128 has both
    // alphas multiplied, 128 x 128 / 255 = 64, so blue becomes 50 + 7 = 57.
    const CompositionCase cases[] = {
        {"bgr, constant-alpha Over keeps target alpha", 24, false, true, 128, false, {105, 60, 145, 200}},
        {"bgr keyed at full alpha: keyed copy", 24, true, true, 255, false, {200, 100, 50, 255}},
        {"bgr at full alpha: colour copy", 24, false, true, 255, false, {200, 100, 50, 200}},
        {"bgr keyed below full alpha: multiply then Over", 24, true, true, 128, false, {105, 60, 145, 228}},
        {"bgra premultiplied Over", 32, false, true, 255, false, {105, 60, 145, 228}},
        {"bgra raw: straight Over", 32, false, true, 255, true, {117, 65, 133, 227}},
        {"bgra below full alpha: multiply then Over", 32, false, true, 128, false, {57, 40, 192, 214}},
        {"bgra raw below full alpha: alpha faded, straight Over", 32, false, true, 128, true, {67, 44, 183, 213}},
        {"bgr warp straight into the target", 24, false, false, 255, false, {200, 100, 50, 255}},
        {"bgr keyed warp through the scratch", 24, true, false, 255, false, {200, 100, 50, 255}},
        {"bgr warp below full alpha", 24, false, false, 128, false, {105, 60, 145, 228}},
        {"bgra warp", 32, false, false, 255, false, {105, 60, 145, 228}},
        {"bgra warp below full alpha", 32, false, false, 128, false, {57, 40, 192, 214}},
    };
    for (const CompositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = MakeImage(2, 2, c.depth);
        FillImage(*source, kColour);
        // The flag alone selects the keyed route, so these cases test how that route composes and
        // not what it cuts out.
        source->hasColourKey = c.keyed;
        source->colourKey = 0x010203; // matches no pixel here
        ASSERT_TRUE(source->CreateSoftwareCopy());
        auto target = MakeImage(6, 6, 32);
        FillImage(*target, kTarget);
        CQGMatrix m;
        if (c.translationOnly)
            m.Translate(1, 1);
        else
            m.Scale(2, 2);
        ASSERT_TRUE(BlitImage(source.get(), {0, 0, 2, 2}, &m, c.alpha, nullptr, target->pixels,
                              target->stride, c.raw));
        // Under the scale, the centre of target pixel 1 falls at source position 1.5 / 2 - 0.5 =
        // 0.25, between two texels of the picture, so no edge weight mixes in the target.
        EXPECT_EQ(GetPixel(*target, 1, 1), c.expected);
        EXPECT_EQ(GetPixel(*target, 2, 2), c.expected);
        EXPECT_EQ(GetPixel(*target, 5, 5), kTarget) << "outside the picture";
        EXPECT_EQ(GetPixel(*target, 5, 0), kTarget);
    }
}

TEST(SoftwareDraw, KeyPixelsLeaveTheTargetAlone)
{
    // Full alpha takes the keyed copy and 128 the multiply and blend; both have to skip the key
    // pixel.
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(alpha);
        auto source = MakeImage(2, 1, 24);
        source->hasColourKey = 1;
        // Blue and red are equal in this key, so it matches the pixel below in either channel
        // order.
        source->colourKey = 0xFF00FF;
        SetPixel(*source, 0, 0, {0xFF, 0x00, 0xFF, 0});
        SetPixel(*source, 1, 0, {1, 2, 3, 0});
        auto target = MakeImage(4, 4, 32);
        FillImage(*target, kTarget);
        CQGMatrix m;
        m.Translate(1, 1);
        ASSERT_TRUE(CQGImage::DrawImage(target.get(), source.get(), {0, 0, 2, 1}, &m, alpha));
        EXPECT_EQ(GetPixel(*target, 1, 1), kTarget);
        EXPECT_NE(GetPixel(*target, 2, 1), kTarget);
        // No CreateSoftwareCopy comes before the draw here; DrawImage itself leaves this flag set
        // on the source.
        EXPECT_EQ(source->keepBothForms, 1);
    }
}

// A raw (straight-alpha) source drawn at half alpha must not come out darker than the same
// picture drawn from its premultiplied copy.
TEST(SoftwareDraw, RawSourceAtPartialAlphaKeepsItsColour)
{
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "premultiplied copy");
        auto source = MakeImage(1, 1, 32);
        FillImage(*source, {255, 255, 255, 255});
        auto target = MakeImage(1, 1, 32);
        FillImage(*target, {0, 0, 0, 255});
        // For DrawImage the raw choice is a setting of the target, whereas BlitImage takes it as
        // an argument.
        target->SetUseRawSource(raw);
        ASSERT_TRUE(CQGImage::DrawImage(target.get(), source.get(), {0, 0, 1, 1}, nullptr, 128));
        // White at 128 over black is 255 x 128 / 255 = 128. Fading the colour of a straight source
        // as well as its alpha would apply the factor twice and give about 64.
        EXPECT_EQ(GetPixel(*target, 0, 0), (Bgra{128, 128, 128, 255}));
    }
}

TEST(SoftwareDraw, AlphaZeroLeavesTheTarget)
{
    auto source = MakeImage(3, 3, 32);
    FillImage(*source, {255, 255, 255, 255});
    auto target = MakeImage(4, 4, 32);
    FillImage(*target, kTarget);
    // Alpha 0 still counts as a successful draw, unlike a picture that lies wholly outside the
    // clip, so true does not mean that a pixel changed.
    ASSERT_TRUE(CQGImage::DrawImage(target.get(), source.get(), {0, 0, 3, 3}, nullptr, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(*target, x, y), kTarget);
}

TEST(SoftwareDraw, FullyClippedDrawGivesFalse)
{
    auto source = MakeImage(4, 4, 32);
    FillImage(*source, {255, 255, 255, 255});
    ASSERT_TRUE(source->CreateSoftwareCopy());
    auto target = MakeImage(8, 8, 32);
    const QGRect clip{2, 2, 6, 6};
    struct Case {
        float x, y;
        bool rotate;
    };
    // Right and bottom of the clip are exclusive, so a picture placed at x = 6 or y = 6 starts
    // just past its last pixel, 5. At -4 the 4-pixel picture ends before 0. The rotated case
    // checks the same answer for the warp.
    const Case cases[] = {{-4, 0, false}, {6, 3, false}, {3, -4, false}, {3, 6, false}, {20, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CQGMatrix m;
        if (c.rotate)
            m.Rotate(0.3f);
        m.Translate(c.x, c.y);
        EXPECT_FALSE(BlitImage(source.get(), {0, 0, 4, 4}, &m, 255, &clip, target->pixels,
                               target->stride, false));
    }
    // The target was never filled and starts at zero, so any write by a refused draw would show
    // here.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(GetPixel(*target, x, y), (Bgra{0, 0, 0, 0}));
    // An image made by default has no pixels to draw, and the call answers false.
    CQGImage empty;
    EXPECT_FALSE(CQGImage::DrawImage(target.get(), &empty, {0, 0, 1, 1}, nullptr, 255));
    auto bgrTarget = MakeImage(8, 8, 24);
    EXPECT_FALSE(CQGImage::DrawImage(bgrTarget.get(), source.get(), {0, 0, 4, 4}, nullptr, 255))
        << "drawing writes 4-byte pixels";
}

// 1:1 draws of a 4 x 3 picture with distinct pixels crossing each edge of the clip, against
// a per-pixel expectation.
TEST(SoftwareDraw, TranslationClipsAtEveryEdge)
{
    auto source = MakeImage(5, 4, 32);
    // Blue is 1 + x + 10 y, different for every pixel and never 0, so an error of a single pixel
    // shows. Alpha 255 turns the blend into a plain copy.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            SetPixel(*source, x, y, {uint8_t(1 + x + 10 * y), uint8_t(y), uint8_t(x), 255});
    ASSERT_TRUE(source->CreateSoftwareCopy());
    const QGRect sourceRect{1, 1, 5, 4}; // 4 x 3, starting at source pixel 1, 1
    const QGRect clip{3, 2, 9, 7};
    // The first four offsets cross the left, right, top and bottom edge in turn. At 0, 0 the
    // picture covers x 0 to 3 and y 0 to 2, so just its corner pixel 3, 2 is inside the clip; 7, 6
    // and 2, 1 cross two edges as well, and 4, 3 lies fully inside.
    const int offsets[][2] = {{1, 3}, {7, 3}, {4, 0}, {4, 6}, {0, 0}, {7, 6}, {4, 3}, {2, 1}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(testing::Message() << "at " << o[0] << "," << o[1]);
        auto target = MakeImage(12, 10, 32);
        CQGMatrix m;
        m.Translate(float(o[0]), float(o[1]));
        ASSERT_TRUE(BlitImage(source.get(), sourceRect, &m, 255, &clip, target->pixels,
                              target->stride, false));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                // The corner of the source rectangle, not that of the image, lands on the offset.
                // With the offset 1, 3, target pixel 3, 3 shows source pixel 3 - 1 + 1 = 3, 3 - 3
                // + 1 = 1.
                const int sx = x - o[0] + sourceRect.left, sy = y - o[1] + sourceRect.top;
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                const bool inSource = sx >= sourceRect.left && sx < sourceRect.right &&
                                      sy >= sourceRect.top && sy < sourceRect.bottom;
                const Bgra expected = inClip && inSource ? GetPixel(*source, sx, sy) : Bgra{0, 0, 0, 0};
                ASSERT_EQ(GetPixel(*target, x, y), expected) << x << "," << y;
            }
    }
}

TEST(SoftwareDraw, SourceRectOutsideTheImageIsCut)
{
    auto source = MakeImage(2, 2, 32);
    FillImage(*source, {9, 9, 9, 255});
    ASSERT_TRUE(source->CreateSoftwareCopy());
    auto target = MakeImage(6, 6, 32);
    CQGMatrix m;
    m.Translate(1, 1);
    // The rectangle begins one pixel before the image and its corner goes to 1, 1, so source pixel
    // 0, 0 belongs on 2, 2. Cutting the rectangle without moving the destination along would put
    // it on 1, 1.
    ASSERT_TRUE(BlitImage(source.get(), {-1, -1, 40, 40}, &m, 255, nullptr, target->pixels,
                          target->stride, false));
    EXPECT_EQ(GetPixel(*target, 1, 1), (Bgra{0, 0, 0, 0})) << "the picture keeps its place";
    EXPECT_EQ(GetPixel(*target, 2, 2), (Bgra{9, 9, 9, 255}));
    EXPECT_EQ(GetPixel(*target, 3, 3), (Bgra{9, 9, 9, 255}));
    EXPECT_EQ(GetPixel(*target, 4, 4), (Bgra{0, 0, 0, 0}));
}

// The warp of a whole-pixel translation must give what the 1:1 path gives.
TEST(SoftwareDraw, OneToOneMatchesWarpOnWholePixels)
{
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        auto source = MakeImage(5, 4, depth);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                SetPixel(*source, x, y, {uint8_t(40 * x), uint8_t(60 * y), uint8_t(7 * x * y), uint8_t(50 * x + 30)});
        ASSERT_TRUE(source->CreateSoftwareCopy());
        auto direct = MakeImage(10, 8, 32);
        auto warped = MakeImage(10, 8, 32);
        // In the 32-bit round the source alpha is 50 x + 30, at most 230, so this background takes
        // part in every blended pixel of the picture.
        FillImage(*direct, {0, 0, 0, 255});
        FillImage(*warped, {0, 0, 0, 255});
        CQGMatrix m;
        m.Translate(3, 2);
        ASSERT_TRUE(BlitImage(source.get(), {0, 0, 5, 4}, &m, 255, nullptr, direct->pixels,
                              direct->stride, false));
        // Into a cleared buffer, then composed: what the scratch path does.
        std::vector<uint8_t> scratch(10 * 8 * 4, 0);
        // The coefficients read a, b, tx, c, d, ty, so this is a shift by 3, 2. The stride of 40
        // is 10 pixels of 4 bytes.
        imgprim::WarpAffineBilinear(source->softwareCopy, source->softwareCopyStride, 5, 4,
                                    scratch.data(), 40, 0, 0, 10, 8, {1, 0, 3, 0, 1, 2});
        // Scratch pixels that the warp did not reach have alpha 0 and leave the background as it
        // is. Without the clearing, old contents would be blended in.
        imgprim::OverPremultiplied(scratch.data(), 40, warped->pixels, warped->stride, 10, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(GetPixel(*direct, x, y), GetPixel(*warped, x, y)) << x << "," << y;
    }
}

// A 2 x 1 picture, black then white, stretched to 4 x 1 over a grey target: centres fall at
// texel positions -0.25, 0.25, 0.75, 1.25, 1.75 and 2.25.
TEST(SoftwareDraw, BilinearWarpByHand)
{
    const uint8_t source[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    uint8_t target[6 * 4];
    for (int i = 0; i < 24; ++i)
        target[i] = 100;
    // Weight that falls outside the picture goes to what the target already holds. Pixel 0 has
    // 0.75 on black and 0.25 outside, giving colour 0.25 x 100 = 25 and alpha 0.75 x 255 + 25 =
    // 216. Pixel 4 has 0.25 on white: 64 + 75 = 139.
    imgprim::WarpAffineBilinear(source, 8, 2, 1, target, 24, 0, 0, 6, 1, {2, 0, 0, 0, 1, 0});
    const Bgra expected[6] = {
        {25, 25, 25, 216},    // 3/4 of black over 1/4 target
        {64, 64, 64, 255},    // 0.75 black + 0.25 white
        {191, 191, 191, 255}, // 0.25 black + 0.75 white
        {216, 216, 216, 216}, // 3/4 white over 1/4 target
        {139, 139, 139, 139}, // 1/4 white over 3/4 target: the smoothed edge
        {100, 100, 100, 100}, // beyond the picture
    };
    for (int x = 0; x < 6; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ((Bgra{target[4 * x], target[4 * x + 1], target[4 * x + 2], target[4 * x + 3]}),
                  expected[x]);
    }
}

// Rotated and scaled warps against a double-precision bilinear reference of the same
// sampling rule, within 2 levels per channel (the weights are kept to 1/256).
TEST(SoftwareDraw, WarpMatchesReference)
{
    const int sw = 23, sh = 17, tw = 40, th = 36;
    std::vector<uint8_t> source(sw * sh * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            uint8_t* p = &source[(y * sw + x) * 4];
            // The pixels are premultiplied: each colour is scaled by alpha and so never exceeds
            // it. Alpha falls from 255 to 255 - 9 x 22 = 57 across the picture.
            const uint8_t a = uint8_t(255 - 9 * x);
            p[3] = a;
            p[0] = uint8_t(((x * 37 + y * 11) % 256) * a / 255);
            p[1] = uint8_t(((x * y * 5) % 256) * a / 255);
            p[2] = uint8_t((y * 15) * a / 255);
        }
    struct Case {
        double angle, scale, tx, ty;
    };
    const Case cases[] = {{17, 0.8, 12.3, 3.1}, {-40, 1.5, 9, 14}, {90, 1, 20, 2}, {3, 2.2, -5.5, -4.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double r = c.angle * M_PI / 180;
        // The mapping is x' = a x + b y + tx and y' = c x + d y + ty. The reference goes backwards
        // from target to source, dividing by the determinant, which for a rotation with uniform
        // scale is the scale squared and so never 0 here.
        const imgprim::AffineCoefficients m{c.scale * std::cos(r), -c.scale * std::sin(r), c.tx,
                                            c.scale * std::sin(r), c.scale * std::cos(r), c.ty};
        std::vector<uint8_t> target(tw * th * 4, 50);
        imgprim::WarpAffineBilinear(source.data(), sw * 4, sw, sh, target.data(), tw * 4, 0, 0, tw,
                                    th, m);
        const double det = m.a * m.d - m.b * m.c;
        int maxError = 0;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Pixel centres are what gets mapped, so 0.5 is added before the inverse and taken
                // off after it; whole numbers then stand for texel centres.
                const double ox = x + 0.5 - m.tx, oy = y + 0.5 - m.ty;
                const double sx = (m.d * ox - m.b * oy) / det - 0.5;
                const double sy = (-m.c * ox + m.a * oy) / det - 0.5;
                // Positions left of or above the picture are negative, so this needs floor and not
                // a cast: -0.25 must give -1, where a cast would give 0 and wrong weights.
                const double fx = std::floor(sx), fy = std::floor(sy);
                double sum[4] = {}, covered = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const int px = int(fx) + i, py = int(fy) + j;
                        if (px < 0 || px >= sw || py < 0 || py >= sh)
                            continue;
                        const double w = (i ? sx - fx : 1 - (sx - fx)) * (j ? sy - fy : 1 - (sy - fy));
                        for (int k = 0; k < 4; ++k)
                            sum[k] += w * source[(py * sw + px) * 4 + k];
                        covered += w;
                    }
                for (int k = 0; k < 4; ++k) {
                    // Texels outside the picture were skipped, so the sum is short by their
                    // weight; the initial 50 of the target fills that share, as in the warp
                    // itself.
                    const double expected = covered > 0 ? sum[k] + 50 * (1 - covered) : 50;
                    const int error = std::abs(target[(y * tw + x) * 4 + k] - int(std::lround(expected)));
                    maxError = std::max(maxError, error);
                }
            }
        EXPECT_LE(maxError, 2);
    }
}

// Whatever the matrix, a draw writes only inside its clip (and the buffer: ASan watches).
TEST(SoftwareDraw, WritesStayInsideTheClip)
{
    uint32_t seed = 99;
    // Takes bits 16 to 30 of a linear congruential generator and reduces them to 0 .. n - 1. The
    // state is unsigned, so its overflow wraps by definition, and the fixed seed lets a failing
    // round come up again on the next run.
    auto next = [&](int n) {
        seed = seed * 214013 + 2531011;
        return int((seed >> 16) & 0x7FFF) % n;
    };
    for (int round = 0; round < 300; ++round) {
        const int depth = next(2) ? 32 : 24;
        auto source = MakeImage(1 + next(12), 1 + next(12), depth);
        FillImage(*source, {200, 150, 100, uint8_t(next(256))});
        source->hasColourKey = next(2);
        auto target = MakeImage(30, 20, 32);
        FillImage(*target, {1, 2, 3, 4});
        target->SetUseRawSource(next(2));
        // Right is at least 15 and bottom at least 10, above the largest left (14) and top (9), so
        // the clip is never empty and stays within the 30 x 20 target.
        const QGRect clip{next(15), next(10), 15 + next(16), 10 + next(11)};
        CQGMatrix m;
        if (next(2))
            m.Scale(0.2f + next(30) / 10.f, 0.2f + next(30) / 10.f);
        if (next(2))
            m.Rotate(next(628) / 100.f);
        m.Translate(float(next(50) - 15) + next(4) / 4.f, float(next(40) - 10));
        // Each edge is off by -1, 0 or 1, so the rectangle can reach outside the image or, for a
        // source one pixel wide, come out empty or reversed.
        const QGRect rect{next(3) - 1, next(3) - 1, source->width + next(3) - 1, source->height + next(3) - 1};
        ASSERT_TRUE(source->CreateSoftwareCopy());
        // The result is not checked, because a round may place the picture wholly outside the
        // clip, where false is the right answer.
        BlitImage(source.get(), rect, &m, next(2) ? 255 : next(256), &clip, target->pixels,
                  target->stride, target->useRawSource);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
                    continue;
                ASSERT_EQ(GetPixel(*target, x, y), (Bgra{1, 2, 3, 4}))
                    << "round " << round << " at " << x << "," << y;
            }
    }
}

TEST(SoftwareDraw, ScratchBufferGrowsAndNeverShrinks)
{
    CQGScratchBuffer& s = SoftwareScratch();
    // The buffer is shared and keeps its size between tests, so it is freed first to make the
    // sizes below independent of what ran before.
    s.Free();
    // The arguments are the clear flag, the height and then the width. A new buffer is at least
    // 512 each way, however small the request.
    ASSERT_TRUE(EnsureScratchBuffer(false, 14, 14));
    EXPECT_EQ(s.width, 512);
    EXPECT_EQ(s.height, 512);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s.pixels) % 32, 0u);
    EXPECT_EQ(s.pixels[4 * 511 + 3], 0) << "a new buffer starts clear";
    s.pixels[0] = 7;
    s.pixels[size_t(s.stride) * 30] = 7; // beyond the 18 x 18 area a clear reaches
    // Clearing covers the requested size plus 4 each way and not the whole buffer, so a user of it
    // may rely on zeros only within the area asked for.
    ASSERT_TRUE(EnsureScratchBuffer(true, 14, 14));
    EXPECT_EQ(s.pixels[0], 0);
    EXPECT_EQ(s.pixels[size_t(s.stride) * 30], 7);
    ASSERT_TRUE(EnsureScratchBuffer(false, 10, 700));
    // 700 + 4 = 704, while the height asked for, 10, leaves 512 as it is.
    EXPECT_EQ(s.width, 704);
    EXPECT_EQ(s.height, 512);
    ASSERT_TRUE(EnsureScratchBuffer(false, 600, 10));
    // Each side keeps its own maximum: the narrow request leaves the width at 704 while the height
    // grows to 600 + 4 = 604.
    EXPECT_EQ(s.width, 704);
    EXPECT_EQ(s.height, 604);
}

TEST(SoftwareDraw, RowLoops)
{
    const uint8_t source[8] = {1, 2, 3, 0, 4, 5, 6, 9};
    uint8_t target[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // Alpha works as a switch here: 0 leaves the target pixel alone, while the 9 of the second
    // pixel is enough to copy its colour and is itself written as 255.
    CopyKeyedPixels(target, source, 8, 8, 2, 1);
    const uint8_t keyed[8] = {7, 7, 7, 7, 4, 5, 6, 255};
    EXPECT_EQ(0, std::memcmp(target, keyed, 8));

    uint8_t two[16] = {0, 0, 0, 0, 0, 0, 0, 0, 50, 50, 50, 100, 0, 0, 0, 0};
    const uint8_t from[16] = {10, 20, 30, 255, 0, 0, 0, 0, 200, 200, 200, 0, 0, 0, 0, 0};
    // An opaque source over an empty target gives the source unchanged. At byte 8 the source has
    // colour 200 but alpha 0, and none of that colour may reach the target.
    BlendStraightRows(2, two, from, 8, 8, 1);
    EXPECT_EQ((Bgra{two[0], two[1], two[2], two[3]}), (Bgra{10, 20, 30, 255}));
    EXPECT_EQ((Bgra{two[8], two[9], two[10], two[11]}), (Bgra{50, 50, 50, 100}));
}

} // namespace
