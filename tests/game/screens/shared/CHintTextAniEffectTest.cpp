#include "game/screens/shared/CHintTextAniEffect.h"

#include <gtest/gtest.h>

// The bubble's middle is repeated to the text's width, so its right cap always starts 10 pixels
// left of the text's right edge.
TEST(CHintTextAniEffect, MiddlePiecesFillTheTextWidth)
{
    struct Case {
        int w;
        int pieces;
        int lastWidth;
        int lastMove;
    };
    const Case cases[] = {
        {10, 0, 0, -10}, {20, 0, 0, 0}, {60, 1, 40, 40}, {122, 1, 102, 102},
        {123, 2, 1, 1},  {200, 2, 78, 78}, {400, 4, 74, 74},
    };
    for (const Case& c : cases) {
        CHintTextAniEffect::MiddlePiece pieces[8];
        int count = 0;
        const int move = CHintTextAniEffect::LayoutMiddle(c.w, pieces, 8, count);
        EXPECT_EQ(count, c.pieces) << c.w;
        EXPECT_EQ(move, c.lastMove) << c.w;
        int pen = 20;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(pieces[i].from, 20);
            if (i + 1 < count) {
                EXPECT_EQ(pieces[i].width, 102) << c.w;
                pen += pieces[i].width;
            }
        }
        if (count > 0) {
            EXPECT_EQ(pieces[count - 1].width, c.lastWidth) << c.w;
        }
        EXPECT_EQ(-10 + pen + move, c.w - 10) << c.w;
    }
}
