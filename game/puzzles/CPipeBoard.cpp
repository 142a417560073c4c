/*
 * Builds a board of turnable pipe pieces, hides a solution in it and tracks which pieces are
 * joined to either end. Generate walks a random path from the start cell to the end cell, with
 * CanReachEnd keeping it off dead ends, then shapes the pieces along it, records their fitting
 * rotations and turns them away. RotatePiece and ApplySolution change rotations and finish with
 * UpdateFlow, which brings the lit flags up to date. Code that turns a piece directly has to call
 * UpdateFlow itself.
 */
#include "game/puzzles/CPipeBoard.h"

#include "engine/base/RandomNumbers.h"
#include "game/puzzles/AddonHelpers.h"

CPipeBoard::CPipeBoard(int startColumn, int startRow, int endColumn, int endRow)
    : m_startColumn(startColumn), m_startRow(startRow), m_endColumn(endColumn), m_endRow(endRow)
{
    m_pieces.resize(static_cast<size_t>(m_columns * m_rows));
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            auto piece = std::make_unique<CPipePiece>();
            piece->m_column = c;
            piece->m_row = r;
            // Slots run row by row, column + row * 9: cell (2, 3) lands in slot 29.
            m_pieces[static_cast<size_t>(Index(c, r))] = std::move(piece);
        }
    }
    RandomizePieces();
    static constexpr int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // Linked in a second pass, once all the pieces exist; a link made earlier would be null for
    // slots not yet filled. The steps follow the direction numbers, so m_neighbours[1] is the
    // piece to the right.
    for (auto& piece : m_pieces) {
        for (int d = 0; d < 4; ++d)
            piece->m_neighbours[d] = GetPiece(piece->m_column + kSteps[d][0], piece->m_row + kSteps[d][1]);
    }
}

void CPipeBoard::RandomizePieces()
{
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            CPipePiece& piece = *m_pieces[static_cast<size_t>(Index(c, r))];
            // Two draws for each piece, kind before rotation; another order would change the board
            // a seed gives.
            piece.m_kind = RandomNumber() % 2;
            piece.m_rotation = RandomNumber() % 4;
        }
    }
}

CPipePiece* CPipeBoard::GetPiece(int column, int row) const
{
    return IsInside(column, row) ? m_pieces[static_cast<size_t>(Index(column, row))].get() : nullptr;
}

bool CPipeBoard::Generate()
{
    m_solutionPath.clear();
    m_solutionRotations.clear();
    RandomizePieces();

    std::vector<bool> marked(m_pieces.size(), false);
    for (const auto& piece : m_pieces) {
        if (piece->m_kind == PIPE_BLOCKED)
            marked[static_cast<size_t>(Index(piece->m_column, piece->m_row))] = true;
    }
    marked[static_cast<size_t>(Index(m_startColumn, m_startRow))] = true;
    std::vector<std::pair<int, int>> walk{{m_startColumn, m_startRow}};
    int column = m_startColumn;
    int row = m_startRow;
    // The walk never enters a marked cell, so it cannot cross itself. When start and end are the
    // same cell, the loop does not run and the walk stays one cell long.
    while (!marked[static_cast<size_t>(Index(m_endColumn, m_endRow))]) {
        std::vector<std::pair<int, int>> next{{column + 1, row}, {column - 1, row}, {column, row + 1}, {column, row - 1}};
        ShuffleWithRandomNumbers(next);
        bool moved = false;
        for (const auto& [c, r] : next) {
            if (CanReachEnd(marked, c, r)) {
                marked[static_cast<size_t>(Index(c, r))] = true;
                walk.emplace_back(c, r);
                column = c;
                row = r;
                moved = true;
                break;
            }
        }
        // Every chosen cell can still reach the end, so a dead end means a blocked board.
        if (!moved || walk.size() > kMaxWalk)
            return false;
    }

    int in = m_startDirection;
    for (size_t i = 0; i + 1 < walk.size(); ++i) {
        const auto [c, r] = walk[i];
        const auto [nc, nr] = walk[i + 1];
        // The side that faces the next cell: from (2, 2) to (3, 2) it is 1, and the next piece is
        // then entered from side 3.
        const int out = nc > c ? 1 : nc < c ? 3 : nr > r ? 2 : 0;
        CPipePiece& piece = *GetPiece(c, r);
        piece.FitTurn(in, out);
        m_solutionPath.emplace_back(c, r);
        m_solutionRotations.push_back(piece.m_rotation);
        // One or two quarter turns away from the stored rotation. A straight piece turned twice
        // opens the same ways as before, so this alone may leave the path joined; the two loops
        // further down close its ends.
        piece.m_rotation = (piece.m_rotation + RandomNumber() % 2 + 1) % 4;
        in = OppositeDirection(out);
    }
    CPipePiece& end = *GetPiece(walk.back().first, walk.back().second);
    // The last cell has no next cell to face, so its exit is the board's end side.
    end.FitTurn(in, m_endDirection);
    m_solutionPath.push_back(walk.back());
    m_solutionRotations.push_back(end.m_rotation);

    CPipePiece& start = *GetPiece(m_startColumn, m_startRow);
    // FitTurn left a straight or a corner here, with two openings, so some rotation closes this
    // side and the loop ends.
    while (start.HasOpening(m_startDirection))
        start.m_rotation = (start.m_rotation + 1) % 4;
    while (end.HasOpening(m_endDirection))
        end.m_rotation = (end.m_rotation + 1) % 4;
    UpdateFlow();
    return true;
}

void CPipeBoard::UpdateFlow()
{
    // Flood stops at a piece whose flag is already set, so flags left from before would cut the
    // spread short.
    for (auto& piece : m_pieces) {
        piece->m_litFromStart = false;
        piece->m_litFromEnd = false;
    }
    CPipePiece* start = GetPiece(m_startColumn, m_startRow);
    if (start && start->HasOpening(m_startDirection))
        start->Flood(&CPipePiece::m_litFromStart);
    CPipePiece* end = GetPiece(m_endColumn, m_endRow);
    if (end && end->HasOpening(m_endDirection))
        end->Flood(&CPipePiece::m_litFromEnd);
}

void CPipeBoard::RotatePiece(int column, int row)
{
    CPipePiece* piece = GetPiece(column, row);
    if (!piece)
        return;
    piece->m_rotation = (piece->m_rotation + 1) % 4;
    UpdateFlow();
}

bool CPipeBoard::CanReachEnd(const std::vector<bool>& marked, int column, int row) const
{
    if (!IsInside(column, row))
        return false;
    // Tested before the marks, so the end counts as reached whether or not it is marked.
    if (column == m_endColumn && row == m_endRow)
        return true;
    if (marked[static_cast<size_t>(Index(column, row))])
        return false;
    std::vector<bool> seen(marked);
    std::vector<std::pair<int, int>> open{{column, row}};
    seen[static_cast<size_t>(Index(column, row))] = true;
    while (!open.empty()) {
        const auto [c, r] = open.back();
        open.pop_back();
        const std::pair<int, int> sides[4] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& [nc, nr] : sides) {
            if (!IsInside(nc, nr))
                continue;
            if (nc == m_endColumn && nr == m_endRow)
                return true;
            const size_t i = static_cast<size_t>(Index(nc, nr));
            if (!seen[i]) {
                // Marked when pushed, not when popped, so no cell enters the stack twice.
                seen[i] = true;
                open.emplace_back(nc, nr);
            }
        }
    }
    return false;
}

void CPipeBoard::ApplySolution()
{
    // Restores rotations only; the kinds are still those FitTurn chose in Generate. With an empty
    // path just the flow is worked out again.
    for (size_t i = 0; i < m_solutionPath.size(); ++i)
        GetPiece(m_solutionPath[i].first, m_solutionPath[i].second)->m_rotation = m_solutionRotations[i];
    UpdateFlow();
}
