#pragma once
// How a player reads the two random layouts that need reading off the board: a placed word on
// the word-search grid, and the safe door's path from its labels. Shared by the tests that solve
// these puzzles through the mouse.
#include <vector>

#include "engine/base/CQGString.h"
#include "game/puzzles/CAddonSafecracker.h"
#include "game/puzzles/CWordGrid.h"

// Where a placed word lies on the grid, either way round: first and last cell.
inline bool FindWord(const CWordGrid& grid, const CQGString& word, int& c0, int& r0, int& c1, int& r1)
{
    const int n = word.GetLength();
    for (int c = 0; c < grid.GetColumns(); ++c)
        for (int r = 0; r < grid.GetRows(); ++r)
            for (int d = 0; d < 8; ++d) {
                const int dc = kWordSteps[d][0], dr = kWordSteps[d][1];
                const int ec = c + dc * (n - 1), er = r + dr * (n - 1);
                if (ec < 0 || er < 0 || ec >= grid.GetColumns() || er >= grid.GetRows())
                    continue;
                bool match = true;
                for (int i = 0; i < n && match; ++i)
                    match = grid.GetLetter(c + dc * i, r + dr * i) == word.c_str()[i];
                if (match) {
                    c0 = c, r0 = r, c1 = ec, r1 = er;
                    return true;
                }
            }
    return false;
}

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
