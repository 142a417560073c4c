/*
 * Checks the pipe puzzle's pieces and board: which sides a piece opens at each rotation, how
 * current spreads between neighbours, and how a board is generated, solved and turned. Directions
 * are numbered 0 to 3, with 1 and 3 being right and left, and a rotation shifts each opening by
 * that many directions. A board depends on the random seed set before Generate, which leaves a
 * solution path and its rotations for ApplySolution to use. Whole boards are compared through
 * snapshots.
 */
#include "game/puzzles/CPipeBoard.h"

#include "engine/base/RandomNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Holds kind, rotation and both light flags for each cell. The defaulted comparison covers all
// four lists, so a change in any one of them makes two snapshots differ.
struct Snapshot {
    std::vector<int> kinds, rotations;
    std::vector<bool> fromStart, fromEnd;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const CPipeBoard& board)
{
    Snapshot s;
    for (int c = 0; c < CPipeBoard::kColumns; ++c) {
        for (int r = 0; r < CPipeBoard::kRows; ++r) {
            const CPipePiece& p = *board.GetPiece(c, r);
            s.kinds.push_back(p.m_kind);
            s.rotations.push_back(p.m_rotation);
            s.fromStart.push_back(p.m_litFromStart);
            s.fromEnd.push_back(p.m_litFromEnd);
        }
    }
    return s;
}

TEST(CPipePiece, OpeningsPerRotation)
{
    struct Case {
        int kind, rotation;
        std::vector<int> openings;
    };
    // Openings are those of rotation 0 plus the rotation, modulo 4. A corner opens 0 and 1, so at
    // rotation 3 it opens 3 and 4 % 4 = 0.
    const Case cases[] = {
        {PIPE_STRAIGHT, 0, {0, 2}}, {PIPE_STRAIGHT, 1, {1, 3}}, {PIPE_STRAIGHT, 2, {0, 2}},
        {PIPE_CORNER, 0, {0, 1}},   {PIPE_CORNER, 1, {1, 2}},   {PIPE_CORNER, 3, {0, 3}},
        {PIPE_TEE, 1, {1, 2, 0}},   {PIPE_CAP, 2, {2}},         {PIPE_BLOCKED, 1, {}},
    };
    for (const Case& c : cases) {
        CPipePiece piece;
        piece.m_kind = c.kind;
        piece.m_rotation = c.rotation;
        // Both lists are sorted because the order in which a piece reports its openings is not
        // part of the check.
        std::vector<int> got = piece.GetOpenings(), want = c.openings;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "kind " << c.kind << " rotation " << c.rotation;
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(piece.HasOpening(d), std::count(want.begin(), want.end(), d) == 1);
    }
}

TEST(CPipePiece, FitTurnJoinsBothSides)
{
    for (int in = 0; in < 4; ++in) {
        for (int out = 0; out < 4; ++out) {
            // A turn needs two different sides, which leaves 12 ordered pairs. Each is tried from
            // all four starting rotations, since the fit must not depend on how the piece stood
            // before.
            if (in == out)
                continue;
            for (int start = 0; start < 4; ++start) {
                CPipePiece piece;
                piece.m_rotation = start;
                piece.FitTurn(in, out);
                // Sides 0 and 2 face each other and need a straight piece; 0 and 1 are adjacent
                // and need a corner.
                EXPECT_EQ(piece.m_kind, OppositeDirection(in) == out ? PIPE_STRAIGHT : PIPE_CORNER);
                EXPECT_TRUE(piece.HasOpening(in) && piece.HasOpening(out)) << in << out << start;
            }
        }
    }
}

TEST(CPipePiece, FloodStopsWhereTheNeighbourDoesNotOpenBack)
{
    CPipePiece a, b, c;
    a.m_kind = b.m_kind = c.m_kind = PIPE_STRAIGHT;
    a.m_rotation = 1; // right-left
    b.m_rotation = 1;
    c.m_rotation = 0; // up-down: does not open back to the left
    // Links are set in both directions, so the flood has a way back from b to a and must still
    // come to an end.
    a.m_neighbours[1] = &b;
    b.m_neighbours[3] = &a;
    b.m_neighbours[1] = &c;
    c.m_neighbours[3] = &b;
    // The flag to set is passed as a pointer to member, so one routine serves both ends; the last
    // check makes sure the other flag stays clear.
    a.Flood(&CPipePiece::m_litFromStart);
    EXPECT_TRUE(a.m_litFromStart);
    EXPECT_TRUE(b.m_litFromStart);
    EXPECT_FALSE(c.m_litFromStart);
    EXPECT_FALSE(a.m_litFromEnd);
}

TEST(CPipeBoard, SameSeedSameBoard)
{
    SeedRandomNumbers(46);
    CPipeBoard first(0, 4, 8, 0);
    ASSERT_TRUE(first.Generate());
    // Seeded again with the same value, because generating the first board has moved the sequence
    // on.
    SeedRandomNumbers(46);
    CPipeBoard second(0, 4, 8, 0);
    ASSERT_TRUE(second.Generate());
    EXPECT_EQ(Take(first), Take(second));
    EXPECT_EQ(first.GetSolutionPath(), second.GetSolutionPath());
    EXPECT_EQ(first.GetSolutionRotations(), second.GetSolutionRotations());
}

TEST(CPipeBoard, SolutionLightsTheEndFromTheStart)
{
    for (uint32_t seed : {7u, 8u, 10u, 145u, 244u, 9999u}) {
        SCOPED_TRACE(seed);
        SeedRandomNumbers(seed);
        CPipeBoard board(0, 4, 8, 0);
        ASSERT_TRUE(board.Generate());
        const auto& path = board.GetSolutionPath();
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.front(), std::make_pair(0, 4));
        EXPECT_EQ(path.back(), std::make_pair(8, 0));
        // Column and row distance must add up to 1: (0, 4) to (1, 4) is a valid step, while a
        // diagonal one would give 2.
        for (size_t i = 1; i < path.size(); ++i)
            EXPECT_EQ(std::abs(path[i].first - path[i - 1].first) + std::abs(path[i].second - path[i - 1].second), 1);
        // No current at the beginning: the two ends are turned away from their sides.
        EXPECT_FALSE(board.GetPiece(0, 4)->HasOpening(CPipeBoard::kStartDirection));
        EXPECT_FALSE(board.GetPiece(8, 0)->HasOpening(CPipeBoard::kEndDirection));
        EXPECT_FALSE(board.GetPiece(8, 0)->m_litFromStart);
        board.ApplySolution();
        for (const auto& [c, r] : path)
            EXPECT_TRUE(board.GetPiece(c, r)->m_litFromStart) << c << "," << r;
        EXPECT_TRUE(board.GetPiece(8, 0)->HasOpening(CPipeBoard::kEndDirection));
    }
}

TEST(CPipeBoard, FourTurnsRestoreTheBoard)
{
    SeedRandomNumbers(60);
    CPipeBoard board(0, 4, 8, 0);
    ASSERT_TRUE(board.Generate());
    board.ApplySolution();
    const Snapshot before = Take(board);
    // Index 2 exists on any path between these corners: 8 columns and 4 rows apart means at least
    // 13 cells. The solution was applied first, so turning a path piece acts on a board that
    // carries current.
    const auto [c, r] = board.GetSolutionPath()[2];
    board.RotatePiece(c, r);
    EXPECT_NE(Take(board), before);
    // Three more turns make four, back to the old rotation. The light flags must come back too, so
    // they have to be worked out again after each turn.
    for (int i = 0; i < 3; ++i)
        board.RotatePiece(c, r);
    EXPECT_EQ(Take(board), before);
}

TEST(CPipeBoard, TurnsOutsideTheBoardChangeNothing)
{
    SeedRandomNumbers(3);
    CPipeBoard board(0, 4, 8, 0);
    ASSERT_TRUE(board.Generate());
    const Snapshot before = Take(board);
    // One point past each edge: left, right, bottom and top.
    for (auto [c, r] : {std::pair{-1, 0}, {9, 0}, {0, 5}, {0, -1}})
        board.RotatePiece(c, r);
    EXPECT_EQ(Take(board), before);
    EXPECT_EQ(board.GetPiece(9, 0), nullptr);
}

TEST(CPipeBoard, CanReachEndAvoidsMarkedCells)
{
    SeedRandomNumbers(1);
    CPipeBoard board(0, 4, 8, 0);
    // One mark for each of the 9 * 5 cells, at column + row * 9, so (4, 2) is entry 22. This runs
    // by rows, unlike the snapshots above. The board needs no Generate here, as the marks are
    // passed in.
    std::vector<bool> marked(45, false);
    EXPECT_TRUE(board.CanReachEnd(marked, 0, 4));
    EXPECT_TRUE(board.CanReachEnd(marked, 8, 0));
    EXPECT_FALSE(board.CanReachEnd(marked, 9, 0));
    // A wall down column 4 cuts the left half off.
    for (int r = 0; r < 5; ++r)
        marked[static_cast<size_t>(4 + r * 9)] = true;
    EXPECT_FALSE(board.CanReachEnd(marked, 0, 4));
    EXPECT_TRUE(board.CanReachEnd(marked, 5, 4));
}

} // namespace
