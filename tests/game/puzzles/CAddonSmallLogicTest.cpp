#include "game/puzzles/CAddonSmallLogic.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLeft = 422;
constexpr int kTop = 254;

class SmallLogic : public testing::Test {
protected:
    void SetUp() override
    {
        host.AddObject("SYD_LETTER", VISIBLE);
        host.AddObject("SYD_NEWSPAPER", VISIBLE);
        host.m_points[GetResourceId("SYD_POINT_GRID")] = QGPoint{kLeft, kTop};
    }
    void Attach(CAddonSmallLogic& which) { host.Attach(which); }
    bool Press(int column, int row) { return puzzle.OnLButtonDown(0, kLeft + 20 * column + 10, kTop + 20 * row + 10); }
    void Solve()
    {
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column)
                for (int i = 0; i < CAddonSmallLogic::SolutionMark(column, row); ++i)
                    EXPECT_TRUE(Press(column, row)) << column << "," << row;
    }

    PuzzleTestHost host;
    CAddonSmallLogic puzzle;
};

TEST(SmallLogicLayout, CellsAreNumberedRowByRowOverThePlayableL)
{
    const struct {
        int column, row, number;
    } cases[] = {{0, 0, 0}, {8, 0, 8}, {0, 1, 9}, {0, 3, 27}, {5, 5, 44}, {0, 6, 45}, {2, 8, 53},
                 {6, 3, -1}, {3, 6, -1}, {8, 8, -1}, {-1, 0, -1}, {9, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CAddonSmallLogic::CellNumber(c.column, c.row), c.number) << c.column << "," << c.row;
}

TEST(SmallLogicLayout, EntriesUnpackToMarksInRange)
{
    const struct {
        int32_t value, even, odd;
    } cases[] = {{0, 0, 0}, {5, 1, 2}, {8, 2, 2}, {9, 0, 0}, {100, 0, 1}, {-1, 0, 2}, {-4, 0, 2}};
    for (const auto& c : cases) {
        int32_t even = -9, odd = -9;
        CAddonSmallLogic::UnpackEntry(c.value, even, odd);
        EXPECT_EQ(even, c.even) << c.value;
        EXPECT_EQ(odd, c.odd) << c.value;
    }
}

TEST_F(SmallLogic, MarksArePackedTwoToAnEntryAndReadBack)
{
    Attach(puzzle);
    EXPECT_TRUE(Press(0, 0)); // cell 0, even: a check
    EXPECT_EQ(host.State("SYD_00"), 3);
    EXPECT_TRUE(Press(1, 0)); // cell 1, odd: a check, then a cross
    EXPECT_TRUE(Press(1, 0));
    EXPECT_EQ(host.State("SYD_00"), 5);
    EXPECT_TRUE(Press(2, 8)); // cell 53, the odd half of the last entry
    EXPECT_EQ(host.State("SYD_26"), 1);
    EXPECT_EQ(host.m_sounds.size(), 4u);

    CAddonSmallLogic again;
    Attach(again);
    EXPECT_EQ(again.GetMark(0, 0), CAddonSmallLogic::MARK_CHECK);
    EXPECT_EQ(again.GetMark(1, 0), CAddonSmallLogic::MARK_CROSS);
    EXPECT_EQ(again.GetMark(2, 8), CAddonSmallLogic::MARK_CHECK);
    EXPECT_EQ(again.GetMark(2, 0), CAddonSmallLogic::MARK_NONE);
}

TEST_F(SmallLogic, ThreeClicksClearACellAndRestoreItsEntry)
{
    host.SetStateByName("SYD_01", 2); // cell 3 carries a cross
    Attach(puzzle);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Press(2, 0)); // cell 2, the even half of the same entry
    EXPECT_EQ(puzzle.GetMark(2, 0), CAddonSmallLogic::MARK_NONE);
    EXPECT_EQ(host.State("SYD_01"), 2);
    EXPECT_EQ(puzzle.GetMark(3, 0), CAddonSmallLogic::MARK_CROSS);
}

TEST_F(SmallLogic, PressesOutsideThePuzzleAreLeftToTheScene)
{
    Attach(puzzle);
    EXPECT_FALSE(Press(6, 3)); // not playable
    EXPECT_FALSE(Press(4, 7));
    EXPECT_FALSE(puzzle.OnLButtonDown(0, kLeft - 1, kTop + 5)); // off the grid
    EXPECT_FALSE(puzzle.OnLButtonDown(0, kLeft + 180, kTop + 5));
    host.FindObject(GetResourceId("SYD_NEWSPAPER"))->m_state = INVISIBLE;
    EXPECT_FALSE(Press(0, 0));
    host.FindObject(GetResourceId("SYD_NEWSPAPER"))->m_state = VISIBLE;
    host.FindObject(GetResourceId("SYD_LETTER"))->m_state = ACTIVE;
    EXPECT_FALSE(Press(0, 0));
    EXPECT_EQ(host.State("SYD_00"), 0);
    EXPECT_TRUE(host.m_sounds.empty());
}

TEST_F(SmallLogic, TheSolutionCompletesOnceAndThenIgnoresPresses)
{
    Attach(puzzle);
    Solve();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("SYD_LOGICPUZZLE_COMPLETED"), 1);
    EXPECT_FALSE(Press(0, 0));
    EXPECT_EQ(puzzle.GetMark(0, 0), CAddonSmallLogic::MARK_CROSS);
}

TEST_F(SmallLogic, SkipShowsTheSolutionAndKeepsItForTheNextVisit)
{
    Attach(puzzle);
    Press(4, 4);
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("SYD_LOGICPUZZLE_COMPLETED"), 1);
    CAddonSmallLogic again;
    Attach(again);
    EXPECT_TRUE(again.IsSolved());
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(again.GetMark(column, row), CAddonSmallLogic::SolutionMark(column, row)) << column << "," << row;
}

TEST(SmallLogicContent, WithoutTheLetterNothingAnswers)
{
    PuzzleTestHost host;
    host.AddObject("SYD_NEWSPAPER", VISIBLE);
    CAddonSmallLogic puzzle;
    host.Attach(puzzle);
    EXPECT_FALSE(puzzle.OnLButtonDown(0, 5, 5));
}

} // namespace
