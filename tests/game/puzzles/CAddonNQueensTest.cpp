#include "game/puzzles/CAddonNQueens.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Stamp(int k) { return "SPD_STAMP0" + std::to_string(k + 1); }

// The demo's board: cells of 64 px from (352, 184); 56 px stamps waiting in a column beside it.
class NQueens : public testing::Test {
protected:
    void SetUp() override
    {
        host.m_rects[GetResourceId("SPD_RECT_GRID")] = QGRect{352, 184, 672, 504};
        host.m_points[GetResourceId("SPD_POINT_STAMP_OFFSET")] = QGPoint{4, 4};
        host.m_points[GetResourceId("SPD_POINT_SHADOW_OFFSET")] = QGPoint{6, 6};
        for (int k = 0; k < CAddonNQueens::kStamps; ++k) {
            CAdventureObject& stamp = host.AddObject(Stamp(k).c_str(), ACTIVE_POSITION);
            stamp.m_rect = QGRect{760, 100 + 100 * k, 816, 156 + 100 * k};
        }
        host.AddObject("SPD_GREENBORDER");
        host.AddObject("SPD_REDBORDER");
        host.AddObject("SPD_STAMPSHADOW");
    }
    CAdventureObject& Object(int k) { return *host.FindObject(GetResourceId(Stamp(k).c_str())); }
    // The offset that puts the stamp's centre at the point.
    CQGConditionPosition OffsetFor(int k, int x, int y)
    {
        const QGRect& r = Object(k).m_rect;
        return {x - (r.left + r.right) / 2, y - (r.top + r.bottom) / 2};
    }
    // As the scene layer drags: picked up, dropped with its centre at the point, the final offset
    // stored.
    void DropAt(int k, int x, int y)
    {
        const int32_t id = GetResourceId(Stamp(k).c_str());
        puzzle.OnDragStart(id);
        CQGConditionPosition offset = OffsetFor(k, x, y);
        puzzle.OnObjectMoved(id, offset.first, offset.second);
        host.SetPosition(id, offset);
        Object(k).m_position = offset;
    }
    void DropInCell(int k, int column, int row) { DropAt(k, 352 + 64 * column + 32, 184 + 64 * row + 32); }
    CQGConditionPosition CellOffset(int k, int column, int row)
    {
        const QGRect& r = Object(k).m_rect;
        return {352 + 64 * column + 4 - r.left, 184 + 64 * row + 4 - r.top};
    }
    int Completions() const { return host.CountEvents("SPD_NQUEENSPUZZLE_COMPLETED"); }

    PuzzleTestHost host;
    CAddonNQueens puzzle;
};

TEST_F(NQueens, FivePlacedWithoutConflictComplete)
{
    host.Attach(puzzle);
    for (int k = 0; k < CAddonNQueens::kStamps; ++k) {
        EXPECT_EQ(Completions(), 0) << "after " << k << " stamps";
        DropInCell(k, CAddonNQueens::kSolved[k][0], CAddonNQueens::kSolved[k][1]);
        EXPECT_EQ(puzzle.GetCell(CAddonNQueens::kSolved[k][0], CAddonNQueens::kSolved[k][1]), k);
        // Snapped: the stamp's corner lies at the cell's corner plus the stamp offset.
        EXPECT_EQ(Object(k).m_position, CellOffset(k, CAddonNQueens::kSolved[k][0], CAddonNQueens::kSolved[k][1]));
        EXPECT_EQ(host.GetPosition(Object(k).m_id), Object(k).m_position);
    }
    EXPECT_EQ(Completions(), 1);
    for (int k = 0; k < CAddonNQueens::kStamps; ++k)
        EXPECT_FALSE(puzzle.HasConflict(k)) << k;
    EXPECT_EQ(host.m_sounds.size(), 5u);
    EXPECT_EQ(host.m_sounds.front(), GetResourceId("IDR_OGG_PUZZLE_DROP"));
    // Every evaluation of a solved board raises it again: picking one up and putting it back.
    DropInCell(4, 3, 0);
    EXPECT_EQ(Completions(), 2);
}

TEST_F(NQueens, StampsInLineConflictUntilOneMovesAway)
{
    host.Attach(puzzle);
    const struct {
        const char* what;
        int a[2], b[2];
        bool conflict;
    } cases[] = {
        {"row", {0, 2}, {4, 2}, true},          {"column", {3, 0}, {3, 4}, true},
        {"diagonal", {0, 0}, {4, 4}, true},     {"other diagonal", {1, 3}, {3, 1}, true},
        {"knight's move", {0, 0}, {1, 2}, false}, {"far apart", {0, 4}, {4, 3}, false},
    };
    for (const auto& c : cases) {
        PuzzleTestHost fresh;
        fresh.m_rects = host.m_rects;
        fresh.m_points = host.m_points;
        for (int k = 0; k < CAddonNQueens::kStamps; ++k)
            fresh.AddObject(Stamp(k).c_str(), ACTIVE_POSITION).m_rect = Object(k).m_rect;
        CAddonNQueens board;
        fresh.Attach(board);
        for (int k : {0, 1}) {
            const int* cell = k == 0 ? c.a : c.b;
            const int32_t id = GetResourceId(Stamp(k).c_str());
            const QGRect& r = fresh.FindObject(id)->m_rect;
            int32_t x = 352 + 64 * cell[0] + 32 - (r.left + r.right) / 2;
            int32_t y = 184 + 64 * cell[1] + 32 - (r.top + r.bottom) / 2;
            board.OnDragStart(id);
            board.OnObjectMoved(id, x, y);
        }
        EXPECT_EQ(board.HasConflict(0), c.conflict) << c.what;
        EXPECT_EQ(board.HasConflict(1), c.conflict) << c.what;
    }
    // Two on a diagonal, then one moved off it: both turn green.
    DropInCell(0, 1, 1);
    DropInCell(1, 3, 3);
    EXPECT_TRUE(puzzle.HasConflict(0));
    EXPECT_TRUE(puzzle.HasConflict(1));
    DropInCell(1, 3, 2);
    EXPECT_FALSE(puzzle.HasConflict(0));
    EXPECT_FALSE(puzzle.HasConflict(1));
}

TEST_F(NQueens, ADropThatCannotSnapGoesBack)
{
    host.Attach(puzzle);
    DropInCell(0, 2, 2);
    DropInCell(1, 4, 0);
    const CQGConditionPosition inCell = CellOffset(1, 4, 0);

    // Onto the other stamp's cell: back to its own.
    DropInCell(1, 2, 2);
    EXPECT_EQ(Object(1).m_position, inCell);
    EXPECT_EQ(puzzle.GetCell(4, 0), 1);
    EXPECT_EQ(puzzle.GetCell(2, 2), 0);
    // Onto its own cell: it stays.
    DropAt(1, 352 + 64 * 4 + 10, 184 + 10);
    EXPECT_EQ(Object(1).m_position, inCell);
    EXPECT_EQ(puzzle.GetCell(4, 0), 1);
    // Off the board, one pixel past the right edge: back to its cell.
    DropAt(1, 672, 300);
    EXPECT_EQ(Object(1).m_position, inCell);
    EXPECT_EQ(puzzle.GetCell(4, 0), 1);

    // A stamp that came from beside the board goes back to where it waited.
    DropAt(2, 700, 300);
    EXPECT_EQ(Object(2).m_position, (CQGConditionPosition{0, 0}));
    DropInCell(2, 2, 2);
    EXPECT_EQ(Object(2).m_position, (CQGConditionPosition{0, 0}));
    EXPECT_EQ(host.GetPosition(Object(2).m_id), (CQGConditionPosition{0, 0}));
    EXPECT_EQ(puzzle.GetCell(2, 2), 0);
}

TEST_F(NQueens, TheDraggedStampAndItsCellCountAsEmpty)
{
    host.Attach(puzzle);
    for (int k = 0; k < CAddonNQueens::kStamps; ++k)
        DropInCell(k, CAddonNQueens::kSolved[k][0], CAddonNQueens::kSolved[k][1]);
    ASSERT_EQ(Completions(), 1);
    // Stamp 1 moved into stamp 2's row and picked up again: nobody conflicts while it is held,
    // and the held board is not solved, though its cell stays taken.
    DropInCell(0, 0, 3);
    EXPECT_TRUE(puzzle.HasConflict(0));
    EXPECT_TRUE(puzzle.HasConflict(1));
    puzzle.OnDragStart(Object(0).m_id);
    EXPECT_EQ(puzzle.GetDraggedStamp(), 0);
    EXPECT_FALSE(puzzle.HasConflict(0));
    EXPECT_FALSE(puzzle.HasConflict(1));
    EXPECT_EQ(puzzle.GetCell(0, 3), 0);
    EXPECT_EQ(Completions(), 1);
    // Only a stamp is claimed for drawing, and only while it is dragged.
    EXPECT_TRUE(puzzle.DrawObject(10, 20, Object(0).m_id, true));
    EXPECT_FALSE(puzzle.DrawObject(10, 20, Object(1).m_id, false));
    EXPECT_FALSE(puzzle.DrawObject(10, 20, GetResourceId("SPD_KEY"), true));
}

TEST_F(NQueens, TheBoardIsRebuiltFromTheStoredStamps)
{
    // Stamp 1 in (1, 1), stamp 2 stored in the same cell, stamp 3 off the board, stamp 4 in (3, 4)
    // but no longer movable.
    Object(0).m_position = CellOffset(0, 1, 1);
    Object(1).m_position = CellOffset(1, 1, 1);
    Object(2).m_position = {300, 0};
    Object(3).m_position = CellOffset(3, 3, 4);
    host.SetStateByName(Stamp(3).c_str(), VISIBLE_POSITION);
    Object(3).m_state = VISIBLE_POSITION;
    host.Attach(puzzle);
    EXPECT_EQ(puzzle.GetCell(1, 1), 0);
    EXPECT_EQ(Object(1).m_position, (CQGConditionPosition{0, 0}));
    EXPECT_EQ(Object(2).m_position, (CQGConditionPosition{0, 0}));
    EXPECT_EQ(puzzle.GetCell(3, 4), -1);
    EXPECT_EQ(Object(3).m_position, CellOffset(3, 3, 4));
    EXPECT_EQ(Completions(), 0);
}

TEST_F(NQueens, SkipLaysTheSolvedBoard)
{
    host.Attach(puzzle);
    DropInCell(0, 2, 2);
    EXPECT_TRUE(puzzle.Skip());
    for (int k = 0; k < CAddonNQueens::kStamps; ++k) {
        const int column = CAddonNQueens::kSolved[k][0], row = CAddonNQueens::kSolved[k][1];
        EXPECT_EQ(puzzle.GetCell(column, row), k);
        EXPECT_EQ(host.GetPosition(Object(k).m_id), CellOffset(k, column, row));
        EXPECT_FALSE(puzzle.HasConflict(k));
    }
    EXPECT_EQ(puzzle.GetCell(2, 2), -1);
    EXPECT_EQ(Completions(), 1);
}

TEST(NQueensContent, MissingObjectsAreSkippedOver)
{
    PuzzleTestHost host;
    host.AddObject("SPD_STAMP02", ACTIVE_POSITION).m_rect = QGRect{0, 0, 56, 56};
    CAddonNQueens puzzle;
    host.Attach(puzzle);
    int32_t x = 5, y = 6;
    puzzle.OnObjectMoved(GetResourceId("SPD_STAMP01"), x, y);
    EXPECT_EQ(x, 5);
    puzzle.OnDragStart(GetResourceId("SPD_STAMP01"));
    // Without its stamps the board cannot be solved: the scene's own skip runs.
    EXPECT_FALSE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("SPD_NQUEENSPUZZLE_COMPLETED"), 0);
    puzzle.Draw();
    puzzle.OnClose();
}

} // namespace
