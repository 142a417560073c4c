#pragma once
// Where the word search's words lie on its board, for tests that mark them as a player does.
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "game/puzzles/CAddonHieroglyph.h"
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

// The middle of a cell of the board on the screen.
inline QGPoint Cell(int column, int row)
{
    return QGPoint{CAddonHieroglyph::kBoardX + CAddonHieroglyph::kCellWidth * column + 25,
                   CAddonHieroglyph::kBoardY + CAddonHieroglyph::kCellHeight * row + 27};
}
