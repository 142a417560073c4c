#include "engine/display/AlphaMaskOps.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AlphaMaskOps, BoxBlurOfOnePixelSpreadsEvenly)
{
    // One opaque pixel, radius 1: the horizontal pass gives 85 in three columns, the vertical
    // pass 28 over the 3 x 3 square; only the last byte of each pixel is touched.
    const uint8_t source[4] = {9, 9, 9, 255};
    std::vector<uint8_t> target(3 * 3 * 4, 7);
    for (size_t i = 3; i < target.size(); i += 4)
        target[i] = 0;
    BoxBlurAlpha(QGRect{0, 0, 1, 1}, source, 4, 4, target.data(), 12, 4, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(target[size_t(y * 12 + x * 4 + 3)], 28) << x << ',' << y;
            EXPECT_EQ(target[size_t(y * 12 + x * 4)], 7);
        }
}

TEST(AlphaMaskOps, BoxBlurOfARowKeepsItsSumAndCentre)
{
    // A 5 x 1 region of 8-bit alpha 90, radius 2, into a 9 x 5 target.
    const uint8_t source[5] = {90, 90, 90, 90, 90};
    std::vector<uint8_t> target(9 * 5, 0);
    BoxBlurAlpha(QGRect{0, 0, 5, 1}, source, 5, 1, target.data(), 9, 1, 2);
    // Horizontal: columns 0..8 get 18, 36, 54, 72, 90, 72, 54, 36, 18; vertical divides by 5.
    const int expected[9] = {3, 7, 10, 14, 18, 14, 10, 7, 3};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(target[size_t(y * 9 + x)], expected[x]) << x << ',' << y;
}

TEST(AlphaMaskOps, StampWritesAlphaAndColourUnderTheMaskClippedToTheTarget)
{
    auto image = MakeImage(4, 3, 32);
    FillImage(*image, {1, 2, 3, 4});
    const uint8_t mask[2 * 4] = {0, 200, 9, 9, 255, 0, 9, 9}; // 2 x 2 in rows of 4
    CQGAlphaStamp stamp;
    stamp.x = 3;
    stamp.y = 1;
    stamp.mask = mask;
    stamp.maskStride = 4;
    stamp.height = 2;
    stamp.colour = 0x302010; // red 0x10, green 0x20, blue 0x30
    stamp.setColour = true;
    StampAlphaMask(stamp, 2, image.get());
    EXPECT_EQ(GetPixel(*image, 3, 1), (Bgra{1, 2, 3, 0}));
    EXPECT_EQ(GetPixel(*image, 3, 2), (Bgra{0x30, 0x20, 0x10, 255}));
    EXPECT_EQ(GetPixel(*image, 2, 1), (Bgra{1, 2, 3, 4})) << "left of the stamp";
    stamp.x = -1;
    stamp.y = -1;
    stamp.setColour = false;
    StampAlphaMask(stamp, 2, image.get());
    EXPECT_EQ(GetPixel(*image, 0, 0), (Bgra{1, 2, 3, 0}));
    auto grey = MakeImage(4, 3, 8);
    StampAlphaMask(stamp, 2, grey.get()); // other depths are left alone
    EXPECT_EQ(GetPixel(*grey, 0, 0)[0], 0);
}
