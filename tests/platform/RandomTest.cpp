/*
 * Checks the replacements for three Windows and C run time helpers: the seeded random sequence,
 * MulDiv and the string table. The generator's state and the current string table are shared by
 * the process, so each test seeds or sets its own before use.
 */
#include "platform/MulDiv.h"
#include "platform/Random.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

using namespace qg::platform;

TEST(Random, FollowsTheRunTimeSequence)
{
    // The C run time's rand() seeded with 1 starts 41, 18467, 6334.
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
}

TEST(Random, RangeIsHalfOpenAndDegenerateRangeGivesItsStart)
{
    SeedRandom(7);
    // The range holds seven values, -3 to 3, so a thousand draws should reach both ends.
    for (int i = 0; i < 1000; ++i) {
        int v = RandomRange(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
    EXPECT_EQ(RandomRange(5, 5), 5);
}

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    struct Case { int a, b, c, expected; };
    // Overflow and division by zero both give -1: 0x40000000 * 4 / 2 is 2147483648, one more than
    // an int can hold. The last row's product needs 64 bits although its result fits.
    const Case cases[] = {
        {10, 3, 4, 8},       // 7.5 -> 8
        {-10, 3, 4, -8},     // -7.5 -> -8
        {10, -3, -4, 8},
        {7, 1, 2, 4},        // 3.5 -> 4
        {5, 1, 3, 2},        // 1.67 -> 2
        {1024, 768, 1024, 768},
        {0x40000000, 4, 2, -1}, // does not fit
        {1, 1, 0, -1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(StringTable, CopiesLikeLoadStringAndTruncates)
{
    static const StringTableEntry table[] = {{64, "Mossbrook"}, {70, ""}};
    SetStringTable(table, 2);
    // Room for four characters and the terminator; the returned length leaves the terminator out.
    char buf[5];
    EXPECT_EQ(LoadString(64, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Moss");
    EXPECT_EQ(LoadString(70, buf, sizeof buf), 0);
    EXPECT_EQ(LoadString(99, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    SetStringTable(nullptr, 0);
}
