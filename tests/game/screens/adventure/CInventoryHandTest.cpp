/*
 * Checks that the hand's smoothing, applied step by step to one axis, ends exactly on its target.
 */
#include "game/screens/adventure/CInventoryHand.h"

#include <gtest/gtest.h>

TEST(InventoryHand, SmoothingReachesTheTargetFromEitherSide)
{
    const int targets[] = {-37, -1, 0, 250};
    for (int target : targets) {
        for (int start : {-300, 0, 300}) {
            float accumulator = static_cast<float>(start);
            int position = start;
            int steps = 0;
            // The limit of 100 steps turns a value that never settles into a failed check instead
            // of an endless loop.
            while (position != target && steps < 100) {
                CInventoryHand::StepHandAxis(accumulator, position, target);
                ++steps;
            }
            EXPECT_EQ(position, target) << start << " -> " << target;
            EXPECT_FLOAT_EQ(accumulator, static_cast<float>(target));
        }
    }
}
