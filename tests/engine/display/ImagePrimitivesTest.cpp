// The vector code of the image primitives against their plain path: the same random pictures,
// matrices and alphas through both, every byte of the target (its padding included) compared.
#include "engine/display/ImagePrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// Restores the process's choice of code when a test ends.
class VectorCodeTest : public testing::Test {
protected:
    void SetUp() override
    {
        initial_ = imgprim::VectorCodeInUse();
        if (!imgprim::SetVectorCode(true)) {
            imgprim::SetVectorCode(initial_);
            GTEST_SKIP() << "this processor has no AVX2";
        }
    }
    void TearDown() override { imgprim::SetVectorCode(initial_); }

    bool initial_ = false;
};

struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    uint8_t* Data() { return bytes.data(); }
};

// Random pixels with stretches of opaque and of fully transparent ones (the vector code's own
// shortcuts), rows padded with random bytes that only a stray write would change.
Picture RandomPicture(std::mt19937& rng, int width, int height, bool premultiplied)
{
    Picture p{width, height, width * 4 + int(rng() % 3) * 4, {}};
    p.bytes.resize(size_t(p.stride) * height);
    for (uint8_t& b : p.bytes)
        b = uint8_t(rng());
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            const int kind = int(rng() % 4), run = 1 + int(rng() % 12);
            for (int i = 0; i < run && x < width; ++i, ++x) {
                uint8_t* px = p.Data() + size_t(y) * p.stride + size_t(x) * 4;
                const uint8_t alpha = kind == 0 ? 255 : kind == 1 ? 0 : uint8_t(rng());
                px[3] = alpha;
                for (int c = 0; c < 3; ++c)
                    px[c] = kind == 1 ? 0 : premultiplied ? uint8_t(alpha ? rng() % (alpha + 1u) : 0) : uint8_t(rng());
            }
        }
    }
    return p;
}

// Runs step on a copy of the target with the plain path and on another with the vector code.
void ExpectSameBytes(const Picture& target, const std::function<void(Picture&)>& step, const std::string& what)
{
    Picture plain = target, vector = target;
    imgprim::SetVectorCode(false);
    step(plain);
    imgprim::SetVectorCode(true);
    step(vector);
    ASSERT_EQ(plain.bytes.size(), vector.bytes.size());
    for (size_t i = 0; i < plain.bytes.size(); ++i)
        if (plain.bytes[i] != vector.bytes[i]) {
            ADD_FAILURE() << what << ": byte " << i << " (row " << i / target.stride << ", column "
                          << (i % target.stride) / 4 << ") plain " << int(plain.bytes[i]) << ", vector "
                          << int(vector.bytes[i]);
            return;
        }
}

TEST_F(VectorCodeTest, CompositingAndCopiesGiveThePlainPathsBytes)
{
    std::mt19937 rng(20240611);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + int(rng() % 70), rows = 1 + int(rng() % 5);
        const Picture source = RandomPicture(rng, width, rows, round % 2 == 0);
        const Picture target = RandomPicture(rng, width, rows, true);
        const int alpha = round % 7 == 0 ? 0 : round % 7 == 1 ? 255 : int(rng() % 256);
        const std::string where = "width " + std::to_string(width) + ", alpha " + std::to_string(alpha);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::OverPremultiplied(source.bytes.data(), source.stride, t.Data(), t.stride, width, rows);
        }, "Over, " + where);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::CopyColourChannels(source.bytes.data(), source.stride, t.Data(), t.stride, width, rows);
        }, "colour copy, " + where);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::MultiplyByAlpha(source.bytes.data(), source.stride, t.Data(), t.stride, width, rows, alpha);
        }, "alpha multiply, " + where);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::MultiplyByAlpha(t.Data(), t.stride, t.Data(), t.stride, width, rows, alpha);
        }, "alpha multiply in place, " + where);
        // Fills and dims: a colour with an alpha byte that must not reach the picture, black
        // (the fades' dim) and white (every channel saturating).
        const uint32_t colour = round % 3 == 0 ? 0 : round % 3 == 1 ? 0xFFFFFFFFu : uint32_t(rng());
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::FillColourChannels(t.Data(), t.stride, width, rows, colour);
        }, "colour fill, " + where);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::DimPixels(t.Data(), t.stride, width, rows, alpha, colour & 0xFFFFFF);
        }, "dim, " + where);
        ExpectSameBytes(source, [&](Picture& t) {
            imgprim::PremultiplyByOwnAlpha(t.Data(), t.stride, width, rows);
        }, "premultiply, " + where);
    }
}

// The dim is the alpha multiply of every channel followed by a saturated add to the colours.
TEST(ImagePrimitives, DimMultipliesEveryChannelThenAddsTheColourSaturated)
{
    for (const bool vector : {false, true}) {
        const bool initial = imgprim::VectorCodeInUse();
        if (vector && !imgprim::SetVectorCode(true))
            continue;
        if (!vector)
            imgprim::SetVectorCode(false);
        // Ten pixels, so the vector code's tail runs too.
        std::vector<uint8_t> pixels(40);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 200;     // blue: 200 x 128 / 255 = 100.4 -> 100, + 0x20
            pixels[i + 1] = 255; // green: 128, + 0xF0 saturates
            pixels[i + 2] = 1;   // red: 1 x 128 / 255 rounds to 0, + 0x01
            pixels[i + 3] = 77;  // alpha: multiplied only
        }
        imgprim::DimPixels(pixels.data(), 40, 10, 1, 128, 0x01F020);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            EXPECT_EQ(pixels[i], 100 + 0x20) << "vector " << vector;
            EXPECT_EQ(pixels[i + 1], 255) << "vector " << vector;
            EXPECT_EQ(pixels[i + 2], 1) << "vector " << vector;
            EXPECT_EQ(pixels[i + 3], 38) << "vector " << vector;
        }
        imgprim::SetVectorCode(initial);
    }
}

// The composed warp against what it stands for: the warp into a cleared buffer, the alpha
// multiply and Over, through the region of the target.
void ExpectComposedWarpIsItsSteps(const Picture& source, const Picture& target, const imgprim::AffineCoefficients& m,
                                  int rx, int ry, int rw, int rh, int alpha, const std::string& what)
{
    Picture steps = target, composed = target;
    const int stride = rw * 4;
    std::vector<uint8_t> cleared(size_t(stride) * rh, 0);
    imgprim::AffineCoefficients local = m; // the buffer's pixel 0, 0 is the region's corner
    local.tx -= rx;
    local.ty -= ry;
    imgprim::WarpAffineBilinear(source.bytes.data(), source.stride, source.width, source.height, cleared.data(), stride,
                                0, 0, rw, rh, local);
    if (alpha < 255)
        imgprim::MultiplyByAlpha(cleared.data(), stride, cleared.data(), stride, rw, rh, alpha);
    uint8_t* corner = steps.Data() + size_t(ry) * steps.stride + size_t(rx) * 4;
    imgprim::OverPremultiplied(cleared.data(), stride, corner, steps.stride, rw, rh);
    imgprim::WarpAffineBilinearOver(source.bytes.data(), source.stride, source.width, source.height,
                                    composed.Data() + size_t(ry) * composed.stride + size_t(rx) * 4, composed.stride,
                                    0, 0, rw, rh, local, alpha);
    for (size_t i = 0; i < steps.bytes.size(); ++i)
        if (steps.bytes[i] != composed.bytes[i]) {
            ADD_FAILURE() << what << ": byte " << i << " (row " << i / target.stride << ", column "
                          << (i % target.stride) / 4 << ") in steps " << int(steps.bytes[i]) << ", composed "
                          << int(composed.bytes[i]);
            return;
        }
}

// The warp's three vector forms: any turn or shear (a run of pixels whose texels all lie inside),
// scale only and translation only (rows blended once, then filtered). Matrices include mirrors,
// large enlargements, strong reductions, pictures of one texel and regions reaching past the
// picture on every side.
TEST_F(VectorCodeTest, WarpGivesThePlainPathsBytesForEveryKindOfMatrix)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> unit(0, 1);
    enum Kind { kTurned, kScaled, kTranslated, kSheared };
    for (int round = 0; round < 240; ++round) {
        const Kind kind = Kind(round % 4);
        const int sw = round % 23 == 0 ? 1 : 1 + int(rng() % 48), sh = round % 29 == 0 ? 1 : 1 + int(rng() % 48);
        const Picture source = RandomPicture(rng, sw, sh, true);
        const int tw = 8 + int(rng() % 90), th = 8 + int(rng() % 60);
        const Picture target = RandomPicture(rng, tw, th, true);
        const double scale = std::exp((unit(rng) - 0.5) * 4); // about 0.14 to 7.4
        const double sx = scale * (rng() % 5 == 0 ? -1 : 1), sy = scale * (0.6 + unit(rng)) * (rng() % 6 == 0 ? -1 : 1);
        const double angle = unit(rng) * 2 * M_PI;
        imgprim::AffineCoefficients m{};
        switch (kind) {
        case kTurned:
            m = {sx * std::cos(angle), -sy * std::sin(angle), 0, sx * std::sin(angle), sy * std::cos(angle), 0};
            break;
        case kScaled:
            m = {sx, 0, 0, 0, sy, 0};
            break;
        case kTranslated:
            m = {1, 0, 0, 0, 1, 0};
            break;
        case kSheared:
            m = {sx, sx * (unit(rng) - 0.5), 0, sy * (unit(rng) - 0.5), sy, 0};
            break;
        }
        m.tx = (unit(rng) - 0.3) * tw;
        m.ty = (unit(rng) - 0.3) * th;
        if (rng() % 3 == 0) { // whole-pixel placements too
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        const int rx = int(rng() % 6), ry = int(rng() % 6), rw = tw - rx - int(rng() % 3 == 0);
        const std::string what = "round " + std::to_string(round) + ", kind " + std::to_string(kind) + ", source " +
                                 std::to_string(sw) + " x " + std::to_string(sh);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::WarpAffineBilinear(source.bytes.data(), source.stride, sw, sh, t.Data(), t.stride, rx, ry, rw,
                                        th - ry, m);
        }, what);
        const int alpha = round % 5 == 0 ? 255 : round % 5 == 1 ? 0 : int(rng() % 256);
        ExpectSameBytes(target, [&](Picture& t) {
            imgprim::WarpAffineBilinearOver(source.bytes.data(), source.stride, sw, sh, t.Data(), t.stride, rx, ry,
                                            rw, th - ry, m, alpha);
        }, what + ", composed at alpha " + std::to_string(alpha));
        for (const bool vector : {false, true}) {
            imgprim::SetVectorCode(vector);
            ExpectComposedWarpIsItsSteps(source, target, m, rx, ry, rw, th - ry, alpha,
                                         what + (vector ? ", vector" : ", plain"));
        }
    }
}

// A sprite-sized picture filling its region, as the image draw warps it (most pixels inside), and
// a larger one: the composed warp copies small pictures inside a transparent border first.
TEST_F(VectorCodeTest, WarpOfASpriteMatchesAtEveryQuarterTurnAndScale)
{
    std::mt19937 rng(5);
    for (const int size : {96, 150}) {
        const Picture source = RandomPicture(rng, size, size, true);
        const Picture target = RandomPicture(rng, 160, 160, true);
        for (double degrees : {0.0, 90.0, 180.0, 270.0, 17.0, -33.5})
            for (double scale : {1.0, 0.8, 1.37}) {
                const double r = degrees * M_PI / 180;
                const imgprim::AffineCoefficients m{scale * std::cos(r), scale * std::sin(r), 80.25,
                                                    -scale * std::sin(r), scale * std::cos(r), 79.5};
                const std::string what = std::to_string(size) + " pixels, " + std::to_string(degrees) +
                                         " degrees, scale " + std::to_string(scale);
                ExpectSameBytes(target, [&](Picture& t) {
                    imgprim::WarpAffineBilinear(source.bytes.data(), source.stride, size, size, t.Data(), t.stride, 0,
                                                0, 160, 160, m);
                }, what);
                for (const int alpha : {255, 150})
                    ExpectSameBytes(target, [&](Picture& t) {
                        imgprim::WarpAffineBilinearOver(source.bytes.data(), source.stride, size, size, t.Data(),
                                                        t.stride, 0, 0, 160, 160, m, alpha);
                    }, what + ", composed at alpha " + std::to_string(alpha));
            }
    }
}

} // namespace
