#include "game/puzzles/CGrid.h"

#include <gtest/gtest.h>

namespace {

CGrid MakeGrid(int columns, int rows, float w, float h, int left, int top)
{
    CGrid grid;
    grid.m_columns = columns;
    grid.m_rows = rows;
    grid.m_cellWidth = w;
    grid.m_cellHeight = h;
    grid.m_left = left;
    grid.m_top = top;
    return grid;
}

TEST(CGrid, EdgesAndCells)
{
    const CGrid wire = MakeGrid(9, 5, 82, 82, 86, 187);
    struct Case {
        int x, y;
        bool inside;
        int column, row;
    };
    const Case cases[] = {
        {86, 187, true, 0, 0},              // left and top edge are inside
        {86 + 738 - 1, 187, true, 8, 0},    // last pixel column
        {86 + 738, 187, false, 9, 0},       // left + W is outside
        {86, 187 + 410, false, 0, 5},       // top + H is outside
        {85, 186, false, -1, -1},           // one pixel left and above: floor, not truncation
        {86 + 81, 187 + 82, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(wire.Contains(c.x, c.y), c.inside);
        int column = 0, row = 0;
        wire.CellAt(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

TEST(CGrid, WordSearchRowsOf54)
{
    const CGrid words = MakeGrid(9, 9, 50, 54, 0, 0);
    int column = 0, row = 0;
    words.CellAt(10, 53, column, row);
    EXPECT_EQ(row, 0);
    words.CellAt(10, 54, column, row);
    EXPECT_EQ(row, 1);
}

TEST(CGrid, FractionalCellsTruncateTheExtent)
{
    // 3 x 46.3 = 138.9 wide: x = 138 is the last pixel inside.
    const CGrid grid = MakeGrid(3, 1, 46.3f, 10, 0, 0);
    EXPECT_TRUE(grid.Contains(137, 0));
    EXPECT_FALSE(grid.Contains(138, 0));
}

} // namespace
