/*
 * Maps screen points to the cells of a regular grid.
 */
#include "game/puzzles/CGrid.h"

#include <cmath>

// The far edges are excluded: nine columns of 82 from 86 cover x from 86 to 823.
bool CGrid::Contains(int x, int y) const
{
    const int width = static_cast<int>(m_cellWidth * static_cast<float>(m_columns));
    const int height = static_cast<int>(static_cast<float>(m_rows) * m_cellHeight);
    return x >= m_left && x < m_left + width && y >= m_top && y < m_top + height;
}

// Rounding down puts points left of or above the grid at negative indices, not in cell 0.
void CGrid::CellAt(int x, int y, int& column, int& row) const
{
    const float cx = static_cast<float>(x - m_left) / m_cellWidth;
    const float cy = static_cast<float>(y - m_top) / m_cellHeight;
    column = static_cast<int>(std::floor(cx));
    row = static_cast<int>(std::floor(cy));
}
