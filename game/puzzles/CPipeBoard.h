#pragma once
// The wire puzzle's playing field: 9 x 5 pieces that turn a quarter at a time. Current enters
// the start cell from one side and must leave the end cell on another. Generate makes a
// solvable layout from the process-wide generator, so a seed repeats it, and keeps the
// solution; every turn works out again which pieces carry current from either end.
#include "game/puzzles/CPipePiece.h"

#include <memory>
#include <utility>
#include <vector>

class CPipeBoard {
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 5;
    static constexpr int kStartDirection = 3; // current enters from the left
    static constexpr int kEndDirection = 1;   // and leaves to the right
    static constexpr size_t kMaxWalk = 100;

    // Random kinds (straight or corner) and rotations, column by column, each piece linked to
    // its neighbours.
    CPipeBoard(int startColumn, int startRow, int endColumn, int endRow);

    // A new layout whose solution runs from the start to the end; false only when the walk
    // grows beyond 100 cells. No current flows at the beginning.
    bool Generate();
    // Both lit flags from scratch: flooded from the start piece when it opens towards the
    // start side, and from the end piece when it opens towards the end side.
    void UpdateFlow();
    // A quarter turn clockwise, then UpdateFlow; ignored outside the board.
    void RotatePiece(int column, int row);
    // Whether a flood over unmarked cells from (column, row) reaches the end cell.
    bool CanReachEnd(const std::vector<bool>& marked, int column, int row) const;
    // Every piece of the solution path to its solution rotation, then UpdateFlow.
    void ApplySolution();

    CPipePiece* GetPiece(int column, int row) const;
    bool IsInside(int column, int row) const { return column >= 0 && column < m_columns && row >= 0 && row < m_rows; }
    int GetStartColumn() const { return m_startColumn; }
    int GetStartRow() const { return m_startRow; }
    int GetEndColumn() const { return m_endColumn; }
    int GetEndRow() const { return m_endRow; }
    const std::vector<std::pair<int, int>>& GetSolutionPath() const { return m_solutionPath; }
    const std::vector<int32_t>& GetSolutionRotations() const { return m_solutionRotations; }

private:
    int Index(int column, int row) const { return column + row * m_columns; }
    void RandomizePieces();

    int32_t m_columns = kColumns;
    int32_t m_rows = kRows;
    std::vector<std::unique_ptr<CPipePiece>> m_pieces;
    int32_t m_startColumn;
    int32_t m_startRow;
    int32_t m_startDirection = kStartDirection;
    int32_t m_endColumn;
    int32_t m_endRow;
    int32_t m_endDirection = kEndDirection;
    std::vector<std::pair<int, int>> m_solutionPath;
    std::vector<int32_t> m_solutionRotations;
};
