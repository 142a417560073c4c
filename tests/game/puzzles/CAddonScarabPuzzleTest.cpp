#include "game/puzzles/CAddonScarabPuzzle.h"

#include "game/content/EventAction.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Board = CAddonScarabPuzzle::Board;

Board SolvedBoard()
{
    Board board = CAddonScarabPuzzle::kStartBoard;
    for (const auto& t : CAddonScarabPuzzle::kTurntableCells)
        board[4 * t.u + t.v] = t.solved;
    return board;
}

TEST(ScarabCounts, TheSolvedBoardSatisfiesEveryMarker)
{
    const Board board = SolvedBoard();
    const int expected[8] = {2, 3, 1, 1, 3, 3, 1, 2};
    for (int m = 0; m < 8; ++m) {
        const auto& marker = CAddonScarabPuzzle::kMarkerCells[m];
        EXPECT_EQ(CAddonScarabPuzzle::CountPointingAt(board, marker.u, marker.v), expected[m]) << "marker " << m + 1;
    }
}

TEST(ScarabCounts, EveryScarabOnTheLineCountsNotOnlyTheNearest)
{
    // A marker above column 0: all four scarabs of the column pointing up (d 0) count; one
    // pointing down, or any off the column, does not.
    Board board{};
    board.fill(2); // all pointing along +u, at nobody above
    for (int v = 0; v < 4; ++v)
        board[4 * 0 + v] = 0;
    EXPECT_EQ(CAddonScarabPuzzle::CountPointingAt(board, 0, 4), 0);
    EXPECT_EQ(CAddonScarabPuzzle::CountPointingAt(board, 0, -1), 4);
    board[4 * 0 + 3] = 4;
    EXPECT_EQ(CAddonScarabPuzzle::CountPointingAt(board, 0, -1), 3);
    // Diagonals: (3, 3) pointing at (4, 4) along (1, 1), and (0, 0) too behind it.
    board.fill(0);
    board[4 * 3 + 3] = 3;
    board[0] = 3;
    EXPECT_EQ(CAddonScarabPuzzle::CountPointingAt(board, 4, 4), 2);
}

const char* const kMasks[4] = {"BMG_SQUARE01_MASK", "BMG_SQUARE02_MASK", "BMG_SQUARE03_MASK", "BMG_SQUARE04_MASK"};
const char* const kStates[4] = {"BMG_SCARAB_PUZZLE01", "BMG_SCARAB_PUZZLE02", "BMG_SCARAB_PUZZLE03",
                                "BMG_SCARAB_PUZZLE04"};
const char* const kGlows[8] = {"BMG_GLOW04", "BMG_GLOW03", "BMG_GLOW02", "BMG_GLOW06",
                               "BMG_GLOW05", "BMG_GLOW09", "BMG_GLOW07", "BMG_GLOW08"};

class ScarabPuzzle : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* mask : kMasks)
            host.AddObject(mask, ACTIVE_POINT);
        for (const char* glow : kGlows)
            host.AddObject(glow, INVISIBLE);
        for (const char* scarab : {"BMG_SCARAB01", "BMG_SCARAB05", "BMG_SCARAB02", "BMG_SCARAB06"})
            host.AddObject(scarab);
    }
    void Click(int turntable, int times)
    {
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId(kMasks[turntable]), 0, 0));
    }
    int Cell(int turntable) const
    {
        const auto& t = CAddonScarabPuzzle::kTurntableCells[turntable];
        return puzzle.GetBoard()[4 * t.u + t.v];
    }

    PuzzleTestHost host;
    CAddonScarabPuzzle puzzle;
};

TEST_F(ScarabPuzzle, TurntablesStartFromTheStateTable)
{
    host.SetStateByName(kStates[0], 8);  // direction 7
    host.SetStateByName(kStates[1], 9);  // out of range: up
    host.SetStateByName(kStates[2], -3); // out of range: up
    host.Attach(puzzle);                 // turntable 4 has no entry: the board's own 7
    EXPECT_EQ(Cell(0), 7);
    EXPECT_EQ(Cell(1), 0);
    EXPECT_EQ(Cell(2), 0);
    EXPECT_EQ(Cell(3), 7);
    EXPECT_EQ(host.m_states.count(GetResourceId(kStates[3])), 0u); // attaching writes nothing
}

TEST_F(ScarabPuzzle, ATurnWrapsFromSevenToZeroAndIsStored)
{
    host.Attach(puzzle);
    Click(3, 1); // 7 -> 0
    EXPECT_EQ(Cell(3), 0);
    EXPECT_EQ(host.State(kStates[3]), 1);
    Click(3, 2);
    EXPECT_EQ(host.State(kStates[3]), 3);
    EXPECT_EQ(host.m_sounds.size(), 3u);
}

TEST_F(ScarabPuzzle, TheSolutionLightsEveryGlowAndCompletesAndOneTurnOffDoesNot)
{
    host.Attach(puzzle);
    // From 1, 0, 4, 7 to 7, 4, 5, 2; the last turntable stops one short.
    Click(0, 6);
    Click(1, 4);
    Click(2, 1);
    Click(3, 2);
    EXPECT_EQ(Cell(3), 1);
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 0);
    puzzle.OnUpdate();
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 0);
    Click(3, 1);
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 1);
    for (const char* glow : kGlows)
        EXPECT_EQ(host.State(glow), VISIBLE) << glow;
    // Checked every frame while the first mask answers: the completion repeats, with nothing
    // changed, until the event table hides the mask.
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 2);
    host.FindObject(GetResourceId(kMasks[0]))->m_state = INVISIBLE;
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 2);
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId(kMasks[1]), 0, 0)); // left to the scene
}

TEST_F(ScarabPuzzle, TheFrameCheckReportsGlowChanges)
{
    host.Attach(puzzle);
    const bool first = puzzle.OnUpdate(); // the starting board satisfies some markers
    EXPECT_FALSE(puzzle.OnUpdate());      // and nothing changes after
    int lit = 0;
    for (const char* glow : kGlows)
        lit += host.State(glow) == VISIBLE ? 1 : 0;
    EXPECT_EQ(first, lit > 0);
}

TEST_F(ScarabPuzzle, ClicksOnlyCountWhileTheFirstMaskIsActive)
{
    host.FindObject(GetResourceId(kMasks[0]))->m_state = VISIBLE;
    host.Attach(puzzle);
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId(kMasks[1]), 0, 0));
    EXPECT_EQ(Cell(1), 0);
    EXPECT_FALSE(puzzle.OnUpdate());
    host.FindObject(GetResourceId(kMasks[0]))->m_state = ACTIVE_POINT;
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BMG_INSCRIPTION"), 0, 0));
    EXPECT_FALSE(puzzle.OnObjectClick(-1, 0, 0));
}

TEST_F(ScarabPuzzle, SkipTurnsToTheSolution)
{
    host.Attach(puzzle);
    EXPECT_TRUE(puzzle.Skip());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(host.State(kStates[k]), CAddonScarabPuzzle::kTurntableCells[k].solved + 1) << k;
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 1);
    EXPECT_GE(host.m_refreshes, 1);
}

TEST_F(ScarabPuzzle, OnlyTheInstructionsActionShowsTheHelp)
{
    host.Attach(puzzle);
    EventAction action;
    action.type = ACTION_CUSTOM;
    action.id = GetResourceId("BMG_HINT_INSTRUCTIONS");
    puzzle.OnCustomAction(action);
    ASSERT_EQ(host.m_help.size(), 1u);
    EXPECT_EQ(host.m_help[0].first, GetResourceId("STR_PUZZLE_HELP"));
    EXPECT_FALSE(host.m_help[0].second);
    action.id = GetResourceId("BMG_SOMETHING_ELSE");
    puzzle.OnCustomAction(action);
    action.id = GetResourceId("BMG_HINT_INSTRUCTIONS");
    action.type = ACTION_SHOW_TEXT;
    puzzle.OnCustomAction(action);
    EXPECT_EQ(host.m_help.size(), 1u);
}

TEST(ScarabPuzzleContent, MissingObjectsAreLeftAlone)
{
    PuzzleTestHost host;
    CAddonScarabPuzzle puzzle;
    host.Attach(puzzle);
    puzzle.Draw();
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BMG_SQUARE01_MASK"), 0, 0));
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("BMG_SCARABPUZZLE_COMPLETED"), 1);
}

} // namespace
