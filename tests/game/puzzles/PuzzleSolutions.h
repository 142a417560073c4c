#pragma once
// How a player reads the safe door's path off its labels. Shared by the tests that solve the
// safe through the mouse.
#include <vector>

#include "game/puzzles/CAddonSafecracker.h"

// The order of the safe's buttons as a player reads it off the labels: from the one no label
// points at, each label to the next.
inline std::vector<int> ReadTheDoor(const CAddonSafecracker& safe)
{
    const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    int target[20];
    bool pointedAt[20] = {};
    for (int b = 0; b < 19; ++b) {
        const int d = safe.GetDirection(b), n = safe.GetDistance(b);
        target[b] = (b % 4 + steps[d][0] * n) + 4 * (b / 4 + steps[d][1] * n);
        pointedAt[target[b]] = true;
    }
    std::vector<int> order;
    for (int b = 0; b < 19 && order.empty(); ++b)
        if (!pointedAt[b])
            order.push_back(b);
    while (!order.empty() && order.size() < 20 && order.back() != CAddonSafecracker::kOpenButton)
        order.push_back(target[order.back()]);
    return order;
}
