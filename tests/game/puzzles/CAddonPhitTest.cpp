#include "game/puzzles/CAddonPhit.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Box(int p) { return "PCC_BOX" + std::to_string(p + 1); }
std::string Locked(int p) { return "PCC_PIECE" + std::to_string(p + 1) + "_LOCKED"; }

// Where the demo's pieces wait beside the tray: each picture 50 px a cell plus 14 wide.
const QGRect kWaiting[CAddonPhit::kPieces] = {
    {10, 390, 124, 490}, {10, 60, 124, 210}, {10, 330, 174, 380}, {184, 330, 248, 380}, {184, 220, 248, 320},
    {134, 390, 198, 440}, {134, 60, 248, 210}, {884, 60, 998, 160}, {760, 220, 924, 270}, {760, 280, 874, 330},
    {884, 280, 948, 380}, {760, 60, 874, 210}, {10, 220, 174, 320},
};

class Phit : public testing::Test {
protected:
    void SetUp() override
    {
        for (int p = 0; p < CAddonPhit::kPieces; ++p) {
            host.AddObject(Box(p).c_str(), ACTIVE_POSITION).m_rect = kWaiting[p];
            host.SetStateByName(Locked(p).c_str(), STATE_FALSE);
        }
    }
    CAdventureObject& Object(int p) { return *host.FindObject(GetResourceId(Box(p).c_str())); }
    // As the scene layer drags: picked up, dropped with the offset, the offset it hands back
    // stored. Returns that offset.
    CQGConditionPosition Drop(int p, int32_t x, int32_t y)
    {
        const int32_t id = Object(p).m_id;
        puzzle.OnDragStart(id);
        puzzle.OnObjectMoved(id, x, y);
        host.SetPosition(id, {x, y});
        Object(p).m_position = {x, y};
        return {x, y};
    }
    // Dropped so that its reference point lies (dx, dy) from the top left corner of the cell.
    CQGConditionPosition DropNear(int p, int column, int row, int dx = 1, int dy = 1)
    {
        const QGRect& r = Object(p).m_rect;
        // The puzzle moves the piece 7 px left, then looks 10 px right of its picture.
        return Drop(p, 295 + 50 * column + dx - r.left - 3, 250 + 50 * row + dy - r.top);
    }
    // The offset of a piece whose top left cell is (column, row).
    CQGConditionPosition InCell(int p, int column, int row)
    {
        const QGRect& r = Object(p).m_rect;
        return {295 + 50 * column - 7 - r.left, 250 + 50 * row - r.top};
    }
    int Covered() const
    {
        int n = 0;
        for (int i = 0; i < CAddonPhit::kColumns; ++i)
            for (int j = 0; j < CAddonPhit::kRows; ++j)
                n += puzzle.IsOccupied(i, j) ? 1 : 0;
        return n;
    }
    int Completions() const { return host.CountEvents("PCC_PHITPUZZLE_COMPLETED"); }

    PuzzleTestHost host;
    CAddonPhit puzzle;
};

TEST(PhitCandidates, NearestCornerFirstWithTiesInListOrder)
{
    CGrid grid;
    grid.m_columns = 9;
    grid.m_rows = 5;
    grid.m_cellWidth = grid.m_cellHeight = 50.0f;
    grid.m_left = 295;
    grid.m_top = 250;
    const struct {
        int x, y;
        int order[4][2];
    } cases[] = {
        {296, 251, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},       // by the top left corner
        {340, 255, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},       // by the top right; top left and bottom right tie
        {344, 298, {{1, 1}, {1, 0}, {0, 1}, {0, 0}}},       // by the bottom right
        {320, 275, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},       // the middle: all tie, the list stays
        {290, 245, {{0, 0}, {0, -1}, {-1, 0}, {-1, -1}}},   // above and left of the tray
    };
    for (const auto& c : cases) {
        int cells[4][2];
        CAddonPhit::OrderCandidates(grid, c.x, c.y, cells);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(cells[n][0], c.order[n][0]) << c.x << "," << c.y << " #" << n;
            EXPECT_EQ(cells[n][1], c.order[n][1]) << c.x << "," << c.y << " #" << n;
        }
    }
}

TEST_F(Phit, APieceSnapsToItsFirstCandidateAndLocks)
{
    host.Attach(puzzle);
    const CQGConditionPosition stored = DropNear(1, 3, 2);
    EXPECT_EQ(stored, InCell(1, 3, 2));
    EXPECT_EQ(host.GetPosition(Object(1).m_id), InCell(1, 3, 2));
    EXPECT_EQ(host.State(Locked(1).c_str()), STATE_TRUE);
    for (int i = 0; i < CAddonPhit::kColumns; ++i)
        for (int j = 0; j < CAddonPhit::kRows; ++j)
            EXPECT_EQ(puzzle.IsOccupied(i, j), (i == 3 || i == 4) && j >= 2) << i << "," << j;
    EXPECT_EQ(host.m_sounds, std::vector<int32_t>{GetResourceId("IDR_OGG_PUZZLE_DROP")});
}

TEST_F(Phit, APiecePartlyOutsideSnapsToTheNearestPlaceItFits)
{
    host.Attach(puzzle);
    // By the top right corner of cell (7, 0): (8, 0) would stick out, (7, 0) is next.
    EXPECT_EQ(DropNear(0, 7, 0, 45, 5), InCell(0, 7, 0));
    EXPECT_EQ(host.State(Locked(0).c_str()), STATE_TRUE);
    EXPECT_EQ(Covered(), 4);
    // Three wide at the last column: none of the four fits; it stays where it was dropped.
    const QGRect& r = Object(12).m_rect;
    const int32_t x = 295 + 400 + 1 - r.left - 3, y = 250 + 150 + 1 - r.top;
    EXPECT_EQ(Drop(12, x, y), (CQGConditionPosition{x, y}));
    EXPECT_EQ(host.State(Locked(12).c_str()), STATE_FALSE);
    EXPECT_EQ(Covered(), 4);
    EXPECT_EQ(host.m_sounds.size(), 2u);
}

TEST_F(Phit, APieceCannotLieOnAnother)
{
    host.Attach(puzzle);
    DropNear(0, 5, 3); // 2 x 2 over (5..6, 3..4)
    // A single cell dropped by (5, 3): every candidate is covered.
    const CQGConditionPosition stored = DropNear(3, 5, 3);
    EXPECT_NE(stored, InCell(3, 5, 3));
    EXPECT_EQ(host.State(Locked(3).c_str()), STATE_FALSE);
    EXPECT_EQ(Covered(), 4);
    // Beside it there is room.
    EXPECT_EQ(DropNear(3, 4, 3), InCell(3, 4, 3));
    EXPECT_EQ(Covered(), 5);
}

TEST_F(Phit, ADropIsKeptOnTheScreen)
{
    host.Attach(puzzle);
    const QGRect& r = Object(8).m_rect;
    EXPECT_EQ(Drop(8, 5000, 5000), (CQGConditionPosition{1024 - r.right, 660 - r.bottom}));
    EXPECT_EQ(Drop(8, -5000, -5000), (CQGConditionPosition{-r.left, -r.top}));
    EXPECT_EQ(host.State(Locked(8).c_str()), STATE_FALSE);
}

TEST_F(Phit, PickingUpALockedPieceFreesItsCellsAndPutsItOnTop)
{
    host.Attach(puzzle);
    DropNear(12, 0, 3);
    DropNear(2, 5, 2);
    ASSERT_EQ(Covered(), 9);
    puzzle.OnDragStart(Object(12).m_id);
    EXPECT_EQ(host.State(Locked(12).c_str()), STATE_FALSE);
    EXPECT_EQ(Covered(), 3);
    EXPECT_EQ(puzzle.GetStacking().back(), 12);
    // Dropped back onto its own place.
    EXPECT_EQ(DropNear(12, 0, 3), InCell(12, 0, 3));
    EXPECT_EQ(host.State(Locked(12).c_str()), STATE_TRUE);
    EXPECT_EQ(Covered(), 9);
}

TEST_F(Phit, AllThirteenLockedComplete)
{
    host.Attach(puzzle);
    for (int p = 0; p < CAddonPhit::kPieces; ++p) {
        EXPECT_EQ(Completions(), 0) << p;
        EXPECT_EQ(DropNear(p, CAddonPhit::kSolved[p][0], CAddonPhit::kSolved[p][1]),
                  InCell(p, CAddonPhit::kSolved[p][0], CAddonPhit::kSolved[p][1]))
            << p + 1;
    }
    EXPECT_EQ(Covered(), 45);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(Phit, TheTrayIsRebuiltFromTheLockedStates)
{
    // Piece 5 locked in the tray; piece 2 stored as locked beside it, piece 13 as locked half
    // over the edge: both count as loose and mark nothing.
    Object(4).m_position = InCell(4, 6, 0);
    host.SetStateByName(Locked(4).c_str(), STATE_TRUE);
    host.SetStateByName(Locked(1).c_str(), STATE_TRUE);
    Object(12).m_position = InCell(12, 7, 4);
    host.SetStateByName(Locked(12).c_str(), STATE_TRUE);
    host.Attach(puzzle);
    EXPECT_EQ(Covered(), 2);
    EXPECT_TRUE(puzzle.IsOccupied(6, 0));
    EXPECT_TRUE(puzzle.IsOccupied(6, 1));
    EXPECT_EQ(host.State(Locked(4).c_str()), STATE_TRUE);
    EXPECT_EQ(host.State(Locked(1).c_str()), STATE_FALSE);
    EXPECT_EQ(host.State(Locked(12).c_str()), STATE_FALSE);
    // The locked piece lies at the bottom of the drawing order; attach raises nothing.
    EXPECT_EQ(puzzle.GetStacking().front(), 4);
    EXPECT_EQ(puzzle.GetStacking().size(), 13u);
    EXPECT_EQ(Completions(), 0);
    // The pieces are claimed for drawing, other objects not.
    EXPECT_TRUE(puzzle.DrawObject(0, 0, Object(3).m_id, false));
    EXPECT_FALSE(puzzle.DrawObject(0, 0, GetResourceId("PCC_WATCH"), false));
}

TEST_F(Phit, SkipFillsTheTray)
{
    host.Attach(puzzle);
    DropNear(0, 0, 0);
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(Covered(), 45);
    for (int p = 0; p < CAddonPhit::kPieces; ++p) {
        EXPECT_EQ(host.GetPosition(Object(p).m_id), InCell(p, CAddonPhit::kSolved[p][0], CAddonPhit::kSolved[p][1]));
        EXPECT_EQ(host.State(Locked(p).c_str()), STATE_TRUE);
    }
    EXPECT_EQ(Completions(), 1);
}

TEST(PhitContent, MissingPiecesAreSkippedOver)
{
    PuzzleTestHost host;
    host.AddObject("PCC_BOX4", ACTIVE_POSITION).m_rect = QGRect{200, 190, 264, 240};
    host.SetStateByName("PCC_PIECE4_LOCKED", STATE_TRUE); // beside the tray
    CAddonPhit puzzle;
    host.Attach(puzzle);
    EXPECT_EQ(host.State("PCC_PIECE4_LOCKED"), STATE_FALSE);
    int32_t x = 5, y = 6;
    puzzle.OnObjectMoved(GetResourceId("PCC_BOX1"), x, y);
    EXPECT_EQ(x, 5);
    puzzle.OnDragStart(GetResourceId("PCC_BOX1"));
    EXPECT_EQ(puzzle.HitTest(230, 210), nullptr);
    EXPECT_FALSE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("PCC_PHITPUZZLE_COMPLETED"), 0);
    puzzle.Draw();
    puzzle.OnClose();
}

} // namespace
