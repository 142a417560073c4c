/*
 * Checks masks that hold one bit per pixel: how they are filled from alpha and how two of them are
 * compared at an offset. Columns are grouped in strips of 32, and a strip stores one word per row,
 * so pixel (x, y) is bit x % 32 of word (x / 32) * height + y. MaskOf builds small masks from
 * pixel lists, and BruteOverlaps gives the slow reference answer for the sweep over many sizes and
 * offsets.
 */
#include "engine/display/CQGBitMask.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A mask from a list of set pixels, through Build over an alpha picture.
std::unique_ptr<CQGBitMask> MaskOf(int width, int height, const std::vector<std::pair<int, int>>& set)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    // Just the alpha byte is set, and 255 is above the threshold of 100. A pixel listed twice
    // makes no difference.
    for (auto [x, y] : set)
        pixels[(size_t(y) * width + x) * 4 + 3] = 255;
    auto mask = std::make_unique<CQGBitMask>();
    CQGBitMask::Build(width, height, mask.get(), pixels.data(), width * 4, 100);
    return mask;
}

// Pixel (x, y) of a lies on (x + dx, y + dy) of b. The range tests come before b.Bit, so no bit
// outside b is read.
bool BruteOverlaps(int dx, int dy, const CQGBitMask& a, const CQGBitMask& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const int bx = x + dx, by = y + dy;
            if (a.Bit(x, y) && bx >= 0 && bx < b.width && by >= 0 && by < b.height && b.Bit(bx, by))
                return true;
        }
    return false;
}

TEST(CQGBitMask, StripLayout)
{
    auto mask = MaskOf(33, 3, {{32, 1}, {0, 2}, {31, 0}});
    ASSERT_EQ(mask->width, 33);
    ASSERT_EQ(mask->height, 3);
    // 33 columns need a second strip for the last one.
    EXPECT_EQ(mask->Strips(), 2);
    // word index = strip x height + row
    EXPECT_EQ(mask->words[0 * 3 + 0], 0x80000000u);
    EXPECT_EQ(mask->words[0 * 3 + 2], 1u);
    EXPECT_EQ(mask->words[1 * 3 + 1], 1u) << "column 32 is bit 0 of the second strip";
    EXPECT_EQ(mask->words[1 * 3 + 0], 0u);
    EXPECT_EQ(mask->words[1 * 3 + 2], 0u);
}

TEST(CQGBitMask, ThresholdIsExclusive)
{
    const uint8_t pixels[4 * 4] = {0, 0, 0, 100, 0, 0, 0, 101, 0, 0, 0, 255, 0, 0, 0, 0};
    CQGBitMask mask;
    CQGBitMask::Build(4, 1, &mask, pixels, 16, 100);
    // Alpha 100 equals the threshold and stays clear; 101 and 255 set bits 1 and 2, since the
    // leftmost column is the lowest bit.
    EXPECT_EQ(mask.words[0], 0b0110u);
}

TEST(CQGBitMask, AllocateRefusesBadSizes)
{
    CQGBitMask mask;
    // The pairs are width and height, while Allocate takes the height first. 32768 is one more
    // than a signed 16-bit number holds.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 5}, {32768, 1}, {1, 32768}}) {
        EXPECT_FALSE(CQGBitMask::Allocate(h, &mask, w));
        EXPECT_EQ(mask.width, 0);
        EXPECT_EQ(mask.height, 0);
    }
    // 40 columns by 2 rows give two strips of two words, so words 2 and 3 belong to the last
    // strip.
    EXPECT_TRUE(CQGBitMask::Allocate(2, &mask, 40));
    EXPECT_EQ(mask.words[2], 0u) << "the last strip starts clear";
    EXPECT_EQ(mask.words[3], 0u);
    CQGBitMask empty;
    EXPECT_FALSE(CQGBitMask::Overlaps(0, 0, empty, mask));
    EXPECT_FALSE(CQGBitMask::Overlaps(0, 0, mask, empty));
}

TEST(CQGBitMask, OverlapCases)
{
    auto a = MaskOf(10, 1, {{9, 0}});
    auto b = MaskOf(12, 1, {{10, 0}});
    EXPECT_FALSE(CQGBitMask::Overlaps(0, 0, *a, *b)) << "edge contact is no overlap";
    // Bit 9 moved by 1 lands on bit 10.
    EXPECT_TRUE(CQGBitMask::Overlaps(1, 0, *a, *b));
    EXPECT_TRUE(b->Overlaps(1, 0, *a)) << "the other mask placed over this one";
    // Here b is placed over a, so bit 10 moves to 11 and misses bit 9.
    EXPECT_FALSE(a->Overlaps(1, 0, *b));

    auto wide = MaskOf(70, 2, {{40, 1}});
    auto dot = MaskOf(10, 2, {{8, 1}});
    // Pixel (8, 1) moves to (40, 1), the one set in wide.
    EXPECT_TRUE(CQGBitMask::Overlaps(32, 0, *dot, *wide)) << "whole-strip offset";
    // Row 1 moves to row 2, below the two rows of wide.
    EXPECT_FALSE(CQGBitMask::Overlaps(32, 1, *dot, *wide));
    EXPECT_TRUE(CQGBitMask::Overlaps(-32, 0, *wide, *dot));
}

// Offsets of both signs, not multiples of 32, against a brute-force reference.
TEST(CQGBitMask, OverlapsMatchesBruteForce)
{
    // The fixed seed makes a failing offset repeatable.
    std::mt19937 random(12345);
    // The widths lie on and around multiples of 32, where a row starts to need another strip.
    const int sizes[][2] = {{1, 1}, {5, 3}, {31, 4}, {32, 2}, {33, 5}, {64, 3}, {70, 6}, {97, 2}};
    int overlapping = 0, total = 0;
    for (const auto& sa : sizes)
        for (const auto& sb : sizes) {
            // Sparse masks, so that the answer depends on the exact offset.
            std::vector<std::pair<int, int>> pa, pb;
            for (int k = 0; k < 3; ++k) {
                pa.push_back({int(random() % sa[0]), int(random() % sa[1])});
                pb.push_back({int(random() % sb[0]), int(random() % sb[1])});
            }
            auto a = MaskOf(sa[0], sa[1], pa);
            auto b = MaskOf(sb[0], sb[1], pb);
            // The offsets run past contact on each side, so fully separate positions are compared
            // as well.
            for (int dy = -sa[1] - 1; dy <= sb[1] + 1; ++dy)
                for (int dx = -sa[0] - 2; dx <= sb[0] + 2; ++dx) {
                    const bool expected = BruteOverlaps(dx, dy, *a, *b);
                    ASSERT_EQ(CQGBitMask::Overlaps(dx, dy, *a, *b), expected)
                        << sa[0] << "x" << sa[1] << " over " << sb[0] << "x" << sb[1] << " at "
                        << dx << "," << dy;
                    overlapping += expected;
                    ++total;
                }
        }
    // Both answers have to occur, otherwise the sweep would prove little.
    EXPECT_GT(overlapping, 0);
    EXPECT_LT(overlapping, total);
}

TEST(CQGBitMask, HitMaskOfAnImage)
{
    auto image = MakeImage(40, 6, 32);
    SetPixel(*image, 0, 0, {0, 0, 0, 101});
    SetPixel(*image, 35, 5, {0, 0, 0, 255});
    SetPixel(*image, 2, 2, {0, 0, 0, 100});

    // A null rectangle means the whole image. The caller owns the returned mask.
    std::unique_ptr<CQGBitMask> whole(image->BuildHitMask(nullptr, 100));
    ASSERT_EQ(whole->width, 40);
    ASSERT_EQ(whole->height, 6);
    EXPECT_TRUE(whole->Bit(0, 0));
    EXPECT_TRUE(whole->Bit(35, 5));
    EXPECT_FALSE(whole->Bit(2, 2));

    // Columns 30 to 40 and rows 4 to 6 remain, giving 10 x 2, and pixel (35, 5) becomes (5, 1).
    const QGRect beyond{30, 4, 90, 90}; // cut to the image
    std::unique_ptr<CQGBitMask> part(image->BuildHitMask(&beyond, 100));
    ASSERT_EQ(part->width, 10);
    ASSERT_EQ(part->height, 2);
    EXPECT_TRUE(part->Bit(5, 1));

    // The rectangle starts right of the 40 columns; the result is an empty mask, not null.
    const QGRect outside{50, 0, 60, 6};
    std::unique_ptr<CQGBitMask> none(image->BuildHitMask(&outside, 100));
    EXPECT_EQ(none->width, 0);

    auto bgr = MakeImage(8, 8, 24);
    std::unique_ptr<CQGBitMask> refused(bgr->BuildHitMask(nullptr, 0));
    EXPECT_EQ(refused->width, 0) << "only 32-bit images have alpha to mask";
    EXPECT_EQ(refused->words, nullptr);

    CQGMatrix moved;
    moved.Translate(7.5f, -3);
    std::unique_ptr<CQGBitMask> translated(image->BuildHitMaskTransformed(nullptr, moved, 100));
    ASSERT_EQ(translated->width, 40) << "a translation does not enter the mask";
    EXPECT_TRUE(translated->Bit(35, 5));
}

TEST(CQGBitMask, TransformedHitMask)
{
    // Left half opaque, right half clear; scaled by 2 the mask is 8 x 8 with the edge between
    // columns 3 and 4 smoothed.
    auto image = MakeImage(4, 4, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            SetPixel(*image, x, y, {0, 0, 0, 255});
    CQGMatrix m;
    m.Scale(2, 2);
    std::unique_ptr<CQGBitMask> mask(image->BuildHitMaskTransformed(nullptr, m, 100));
    ASSERT_EQ(mask->width, 8);
    ASSERT_EQ(mask->height, 8);
    // Scaling by 2 turns the two opaque columns into columns 0 to 3.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(mask->Bit(x, y), x <= 3) << x << "," << y;
    // Columns 0 and 3 sit on the picture's smoothed edge: above 100 only by coverage.
    std::unique_ptr<CQGBitMask> strict(image->BuildHitMaskTransformed(nullptr, m, 200));
    EXPECT_FALSE(strict->Bit(0, 3));
    EXPECT_TRUE(strict->Bit(1, 3));
}

} // namespace
