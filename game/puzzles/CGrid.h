#pragma once
// A puzzle's playing field laid out as equal cells on the screen: whether a point is on it and
// which cell it is in.
#include <cstdint>

class CGrid {
public:
    // Left <= x < left + W and top <= y < top + H, W and H the cell size times the count,
    // each truncated to an integer: the right and bottom edges are outside.
    bool Contains(int x, int y) const;
    // The cell under the point by floored float quotients: negative left of or above the grid,
    // at least the count beyond it.
    void CellAt(int x, int y, int& column, int& row) const;

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    float m_cellWidth = 0;
    float m_cellHeight = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
};
