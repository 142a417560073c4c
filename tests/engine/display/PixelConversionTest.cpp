/*
 * Checks the pixel converters on small in-memory buffers with expected values worked out by hand.
 * Tables of cases drive most tests: a converter runs on one row or a full screen, and the result
 * is compared as bytes or as a little-endian word. Narrowing goes by top bits without rounding,
 * and widening leaves the new low bits zero. Padding, guard bytes and filled buffers show that
 * strides, pixel counts and refused formats leave other memory as it was. The tests share no state
 * beyond the two small helpers at the top.
 */
#include "engine/display/PixelConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Stores the pixel low byte first, so 0xAARRGGBB lies in memory as blue, green, red, alpha, the
// order the converters read.
std::vector<uint8_t> ScreenOf(uint32_t pixel)
{
    std::vector<uint8_t> buffer(size_t(kScreenWidth) * kScreenHeight * 4);
    for (size_t i = 0; i < buffer.size(); i += 4) {
        buffer[i] = uint8_t(pixel);
        buffer[i + 1] = uint8_t(pixel >> 8);
        buffer[i + 2] = uint8_t(pixel >> 16);
        buffer[i + 3] = uint8_t(pixel >> 24);
    }
    return buffer;
}

// The index counts 16-bit units, not bytes. A row start can therefore be given as pitch / 2 * y,
// which is exact only for an even pitch.
uint16_t At16(const std::vector<uint8_t>& b, size_t index)
{
    return uint16_t(b[2 * index] | b[2 * index + 1] << 8);
}

struct ScreenCase {
    uint32_t pixel;
    uint16_t as565;
    uint16_t as555;
};

TEST(PixelConversion, ScreenConvertersNarrowByTopBits)
{
    // For 0x00808080 in 565, red and blue give 0x80 >> 3 = 16 and green gives 0x80 >> 2 = 32, so
    // 16 << 11 | 32 << 5 | 16 = 0x8410. In the last row green 4 survives six bits (4 >> 2 = 1) but
    // not five (4 >> 3 = 0), hence 0x0821 against 0x0401.
    const ScreenCase cases[] = {
        {0xFFFFFFFF, 0xFFFF, 0x7FFF},
        {0x00808080, 0x8410, 0x4210},
        {0x00FF0000, 0xF800, 0x7C00},
        {0x0000FF00, 0x07E0, 0x03E0},
        {0x000000FF, 0x001F, 0x001F},
        {0xAA070307, 0x0000, 0x0000}, // below every channel's kept bits; alpha ignored
        {0x00080408, 0x0821, 0x0401},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.pixel);
        const std::vector<uint8_t> screen = ScreenOf(c.pixel);
        const int pitch = kScreenWidth * 2 + 6; // a pitch wider than the row
        std::vector<uint8_t> target(size_t(pitch) * kScreenHeight, 0xEE);
        ConvertScreen565(screen.data(), kScreenWidth * 4, target.data(), pitch);
        EXPECT_EQ(At16(target, 0), c.as565);
        // The last pixel of a 1024 x 768 screen. With a pitch of 2054 bytes a row start moves by
        // 1027 words, so the value lands here only if the converter steps the target by pitch and
        // not by row width.
        EXPECT_EQ(At16(target, size_t(pitch / 2) * 767 + 1023), c.as565);
        // Pixels of the first row end at byte 2047, so 2048 is the first of the six padding bytes.
        EXPECT_EQ(target[2048], 0xEE) << "bytes past the row are left alone";
        ConvertScreen555(screen.data(), kScreenWidth * 4, target.data(), pitch);
        EXPECT_EQ(At16(target, 0), c.as555);
        EXPECT_EQ(At16(target, size_t(pitch / 2) * 767 + 1023), c.as555);

        ScreenFormatShifts f565, f555;
        // The generic path gets the same two layouts as masks, so it must agree with the dedicated
        // converters.
        DeriveScreenFormatShifts(f565, 16, 0xF800, 0x7E0, 0x1F, 0);
        DeriveScreenFormatShifts(f555, 16, 0x7C00, 0x3E0, 0x1F, 0);
        ConvertScreenGeneric(f565, screen.data(), kScreenWidth * 4, target.data(), pitch);
        EXPECT_EQ(At16(target, 5), c.as565);
        ConvertScreenGeneric(f555, screen.data(), kScreenWidth * 4, target.data(), pitch);
        EXPECT_EQ(At16(target, 5), c.as555);
    }
}

TEST(PixelConversion, ShiftsFromMasks)
{
    struct Case {
        uint32_t mask;
        int right;
        int left;
    };
    // A channel is placed as (value >> right) << left. For 0x7E0, six bits starting at bit 5,
    // right is 8 - 6 = 2 and left is 5. A zero mask gets right 8, which shifts an 8-bit value out
    // completely. The ten-bit mask starts at bit 20, so left is 20 + 10 - 8 = 22.
    const Case cases[] = {
        {0xF800, 3, 11}, {0x7E0, 2, 5},         {0x1F, 3, 0},
        {0x00FF0000, 0, 16}, {0, 8, 0},         {0xE0, 5, 5},
        {0x3FF00000, 0, 22}, // ten bits: the 8-bit value goes to the top, no negative shift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ScreenFormatShifts f;
        // Only the red mask is given; the zero green and blue masks must not pick up anything from
        // it.
        DeriveScreenFormatShifts(f, 32, c.mask, 0, 0, 0);
        EXPECT_EQ(f.redRight, c.right);
        EXPECT_EQ(f.redLeft, c.left);
        EXPECT_EQ(f.greenRight, 8);
        EXPECT_EQ(f.greenLeft, 0);
    }
}

TEST(PixelConversion, GenericRowBySize)
{
    // Two pixels whose fourth bytes, 0x99 and 0x00, must not show up in the results below; output
    // alpha comes from the format's alpha mask.
    const uint8_t bgrx[8] = {0x10, 0x20, 0x30, 0x99, 0xFF, 0xFF, 0xFF, 0x00};
    {
        ScreenFormatShifts f; // 24-bit BGR
        DeriveScreenFormatShifts(f, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        uint8_t out[7] = {};
        // Guard byte directly after two 3-byte pixels, to catch a converter that stores four bytes
        // per pixel.
        out[6] = 0x5A;
        ConvertRowGeneric(f, bgrx, out, 2);
        const uint8_t expected[7] = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0x5A};
        EXPECT_EQ(0, memcmp(out, expected, 7));
    }
    {
        ScreenFormatShifts f; // 32-bit RGBX in memory order R, G, B, A with the alpha set
        DeriveScreenFormatShifts(f, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        uint8_t out[8] = {};
        ConvertRowGeneric(f, bgrx, out, 2);
        const uint8_t expected[8] = {0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(0, memcmp(out, expected, 8));
    }
    {
        ScreenFormatShifts f; // 2:10:10:10, wide channels keep the value in their top bits
        DeriveScreenFormatShifts(f, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000);
        uint8_t out[4] = {};
        ConvertRowGeneric(f, bgrx, out, 1);
        const uint32_t v = out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24;
        // Ten-bit red starts at bit 20, so its 8-bit value goes in at 20 + 2 = 22; green and blue
        // likewise go in at 12 and 2. The two low bits of each wide channel stay zero.
        EXPECT_EQ(v, 0xC0000000u | 0x30u << 22 | 0x20u << 12 | 0x10u << 2);
    }
    {
        ScreenFormatShifts f; // one byte per pixel is not served
        DeriveScreenFormatShifts(f, 8, 0xE0, 0x1C, 0x3, 0);
        uint8_t out[4] = {1, 2, 3, 4};
        ConvertRowGeneric(f, bgrx, out, 2);
        const uint8_t expected[4] = {1, 2, 3, 4};
        EXPECT_EQ(0, memcmp(out, expected, 4));
    }
}

TEST(PixelConversion, TexelTable)
{
    struct Case {
        std::array<uint8_t, 4> bgra;
        uint16_t bgr4444;
        uint16_t bgra4444;
        uint16_t rgb565;
    };
    // In the last row the nibbles of red 0x56, green 0x34 and blue 0x12 give 0x531 under an alpha
    // nibble of F or E. In 565 they become 10, 13 and 2, and 10 << 11 | 13 << 5 | 2 = 0x51A2.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFF, 0xFFFF},
        {{0x80, 0x80, 0x80, 0x00}, 0xF888, 0x0888, 0x8410},
        {{0x00, 0x00, 0xFF, 0x7F}, 0xFF00, 0x7F00, 0xF800},
        {{0x0F, 0xF0, 0x00, 0x10}, 0xF0F0, 0x10F0, 0x0781},
        {{0x12, 0x34, 0x56, 0xEF}, 0xF531, 0xE531, 0x51A2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bgra));
        uint16_t texel = 0;
        // The BGR converters take three bytes per pixel, so with a count of one the alpha byte is
        // not part of the pixel and the 4444 result is opaque.
        ConvertRowBgrToArgb4444(c.bgra.data(), &texel, 1);
        EXPECT_EQ(texel, c.bgr4444);
        ConvertRowBgraToArgb4444(c.bgra.data(), &texel, 1);
        EXPECT_EQ(texel, c.bgra4444);
        ConvertRowBgrToRgb565(c.bgra.data(), &texel, 1);
        EXPECT_EQ(texel, c.rgb565);
    }
}

TEST(PixelConversion, KeyedTexelsAreTransparent)
{
    // The middle pixel has blue 0xFE, which narrows to the same nibble F as the key's 0xFF. It
    // stays opaque only because the key is compared at eight bits, before narrowing.
    const uint8_t bgr[9] = {0xFF, 0x00, 0xFF, 0xFE, 0x00, 0xFF, 0xFF, 0x00, 0xFF};
    uint16_t texels[3] = {};
    ConvertRowBgrToArgb4444Keyed(bgr, texels, 3, 0xFF00FF);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[1], 0xFF0F) << "a near miss of the key stays opaque";
    EXPECT_EQ(texels[2], 0);
}

TEST(PixelConversion, ReadBackFormats)
{
    struct Case {
        int bitCount;
        uint32_t r, g, b;
        std::array<uint8_t, 3> pixel; // first bytes of the surface
        uint32_t expected;            // 0xAARRGGBB
    };
    // Widening shifts back up without repeating the top bits: full 565 white gives 31 << 3 = 0xF8
    // and 63 << 2 = 0xFC, not 0xFF. Alpha reads as 0xFF in each case.
    const Case cases[] = {
        {16, 0xF800, 0x7E0, 0x1F, {0xFF, 0xFF, 0}, 0xFFF8FCF8},
        {16, 0xF800, 0x7E0, 0x1F, {0x10, 0x84, 0}, 0xFF808080},
        {16, 0x7C00, 0x3E0, 0x1F, {0xFF, 0x7F, 0}, 0xFFF8F8F8},
        {16, 0x7C00, 0x3E0, 0x1F, {0x10, 0x42, 0}, 0xFF808080},
        {24, 0xFF0000, 0xFF00, 0xFF, {0x01, 0x02, 0x03}, 0xFF030201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const int bytes = c.bitCount / 8;
        // Eight zero bytes pad each row; reading rows as if packed would pull them into the
        // picture.
        const int pitch = 64 * bytes + 8;
        std::vector<uint8_t> surface(size_t(pitch) * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int k = 0; k < bytes; ++k)
                    surface[size_t(y) * pitch + x * bytes + k] = c.pixel[k];
        LockedSurface s{surface.data(), pitch, c.bitCount, c.r, c.g, c.b};
        std::vector<uint8_t> out(64 * 64 * 4);
        ReadBack64(out.data(), 64 * 4, s);
        for (size_t i : {size_t(0), out.size() - 4}) {
            const uint32_t v = out[i] | out[i + 1] << 8 | out[i + 2] << 16 | uint32_t(out[i + 3]) << 24;
            EXPECT_EQ(v, c.expected);
        }
    }
}

TEST(PixelConversion, ReadBackOf555KeepsLowBitsClear)
{
    std::vector<uint8_t> surface(64 * 2 * 64);
    for (size_t i = 0; i < surface.size(); ++i)
        surface[i] = uint8_t(i * 37 + 11);
    // Clears bit 15 of each little-endian pixel, the one bit that 555 does not use.
    for (size_t i = 1; i < surface.size(); i += 2)
        surface[i] &= 0x7F;
    LockedSurface s{surface.data(), 128, 16, 0x7C00, 0x3E0, 0x1F};
    std::vector<uint8_t> out(64 * 64 * 4);
    ReadBack64(out.data(), 256, s);
    for (size_t i = 0; i < out.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(out[i + c] & 7, 0) << i;
}

TEST(PixelConversion, ReadBackOfOtherDepthsWritesNothing)
{
    std::vector<uint8_t> surface(64 * 64 * 4, 0x55);
    std::vector<uint8_t> out(64 * 64 * 4, 0xAB);
    // A 32-bit surface is not read back, so the output keeps its fill.
    ReadBack64(out.data(), 256, LockedSurface{surface.data(), 256, 32, 0xFF0000, 0xFF00, 0xFF});
    EXPECT_EQ(out, std::vector<uint8_t>(64 * 64 * 4, 0xAB));
}

TEST(PixelConversion, RowCopies)
{
    // Two rows of two 32-bit pixels, strides with padding.
    const uint8_t source[2 * 12] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0,
                                    9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0};
    uint8_t bgr[2 * 8] = {};
    // Strides are 12 bytes in and 8 out: the fourth byte of each pixel is dropped, and two padding
    // bytes end each target row.
    CopyRowsBgr(2, 12, 8, source, bgr, 2);
    const uint8_t expectedBgr[16] = {1, 2, 3, 5, 6, 7, 0, 0, 9, 10, 11, 13, 14, 15, 0, 0};
    EXPECT_EQ(0, memcmp(bgr, expectedBgr, 16));

    uint8_t flipped[3 * 6] = {};
    const uint8_t three[3 * 6] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    // Three rows of six bytes come out in reverse order, with the pixels inside a row left in
    // place.
    CopyRowsFlipped(2, three, 3, flipped, 6, 6);
    const uint8_t expectedFlip[18] = {5, 5, 5, 6, 6, 6, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(0, memcmp(flipped, expectedFlip, 18));
}

TEST(PixelConversion, BlendRowOverCases)
{
    struct Case {
        std::array<uint8_t, 4> source; // b, g, r, a
        std::array<uint8_t, 4> target;
        std::array<uint8_t, 4> expected;
    };
    // Colours are not premultiplied. In the last case the source weighs 128 and the target the
    // remaining 63 of 191, so blue is 200 * 128 / 191 = 134 and red 200 * 63 / 191 = 66.
    const Case cases[] = {
        // red at alpha 128 over opaque blue
        {{0, 0, 255, 128}, {255, 0, 0, 255}, {127, 0, 128, 255}},
        {{10, 20, 30, 255}, {1, 2, 3, 4}, {10, 20, 30, 255}},   // opaque source copies
        {{10, 20, 30, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},          // transparent source leaves
        {{10, 20, 30, 40}, {1, 2, 3, 0}, {10, 20, 30, 40}},     // empty target takes the pixel
        // both half transparent: a = 128 + 127 * 128 / 255 = 191
        {{200, 100, 0, 128}, {0, 100, 200, 128}, {134, 100, 66, 191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.source) + " over " + testing::PrintToString(c.target));
        std::array<uint8_t, 8> target{};
        std::array<uint8_t, 8> source{};
        std::copy(c.target.begin(), c.target.end(), target.begin());
        std::copy(c.source.begin(), c.source.end(), source.begin());
        target[4] = 77; // a second pixel proves n is honoured
        BlendRowOver(source.data(), target.data(), 1);
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<uint8_t, 4>{target[0], target[1], target[2], target[3]}), c.expected);
        EXPECT_EQ(target[4], 77);
    }
}

} // namespace
