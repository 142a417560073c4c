#include "game/puzzles/CAddonWirePuzzle.h"

#include "engine/base/RandomNumbers.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

namespace {

// The last six names are the first six with WRONG added; the skip test looks for that ending to
// tell pictures without current from those with it.
constexpr const char* kPieceObjects[] = {
    "BMH_WIRENS", "BMH_WIREEW", "BMH_WIRENE", "BMH_WIRESE", "BMH_WIRESW", "BMH_WIRENW",
    "BMH_WIRENSWRONG", "BMH_WIREEWWRONG", "BMH_WIRENEWRONG", "BMH_WIRESEWRONG", "BMH_WIRESWWRONG", "BMH_WIRENWWRONG",
};

int CellX(int column) { return CAddonWirePuzzle::kLeft + CAddonWirePuzzle::kCell * column + 40; }
int CellY(int row) { return CAddonWirePuzzle::kTop + CAddonWirePuzzle::kCell * row + 40; }

// Runs column by column, so two lists can be compared only because both come from here. The loops
// stay on the board, which is why the piece pointer is used without a null check.
std::vector<int> Rotations(const CPipeBoard& board)
{
    std::vector<int> out;
    for (int c = 0; c < CPipeBoard::kColumns; ++c)
        for (int r = 0; r < CPipeBoard::kRows; ++r)
            out.push_back(board.GetPiece(c, r)->m_rotation);
    return out;
}

class WirePuzzle : public testing::Test {
protected:
    // Seeding comes before Attach so that a draw made while attaching gives the same result in
    // each run.
    void SetUp() override
    {
        for (const char* name : kPieceObjects)
            host.AddObject(name);
        host.AddObject("BMH_SWITCHOFF", ACTIVE);
        SeedRandomNumbers(5);
        host.Attach(puzzle);
    }
    // Sets all four fuses on each call, so it can also take power away: Power(3) shows fuses 1 to
    // 3 and hides fuse 4.
    void Power(int fuses)
    {
        for (int i = 1; i <= 4; ++i)
            host.SetStateByName(("BMH_FUSE" + std::to_string(i)).c_str(), i <= fuses ? VISIBLE : INVISIBLE);
    }
    // Turns each path piece to its solution rotation by clicks, until solved.
    void SolveByClicks()
    {
        CPipeBoard& board = *puzzle.GetBoard();
        const auto& path = board.GetSolutionPath();
        // The solved check must come before each click, because a solved board refuses clicks and
        // the assertion below would then fail.
        for (size_t i = 0; i < path.size() && !puzzle.IsSolved(); ++i) {
            const auto [c, r] = path[i];
            // A click adds one quarter turn modulo 4, so going from rotation 3 to 1 takes two
            // clicks (3, 0, 1). The board may be solved before the stored rotation is reached, as
            // a straight piece has the same openings at 0 and 2.
            while (board.GetPiece(c, r)->m_rotation != board.GetSolutionRotations()[i] && !puzzle.IsSolved())
                ASSERT_TRUE(puzzle.OnLButtonDown(0, CellX(c), CellY(r)));
        }
    }

    PuzzleTestHost host;
    CAddonWirePuzzle puzzle;
};

TEST_F(WirePuzzle, LayoutFromAStoredSeedThenTheTickCount)
{
    const uint32_t* begin = CAddonWirePuzzle::kSeeds;
    EXPECT_NE(std::find(begin, begin + 15, puzzle.GetSeed()), begin + 15);
    // After the board, the game's sequence goes on from the tick count.
    const int next = RandomNumber();
    // Reseeding here and drawing once gives the first number of the tick count's sequence. It
    // equals the number drawn above only if attaching seeded from the tick count last and drew
    // nothing afterwards.
    SeedRandomNumbers(host.m_tickCount);
    EXPECT_EQ(next, RandomNumber());
}

TEST_F(WirePuzzle, UnpoweredBoardTurnsNothingButShowsItsHelp)
{
    Power(3);
    const std::vector<int> before = Rotations(*puzzle.GetBoard());
    // The click on a cell is taken to say what the board waits for.
    EXPECT_TRUE(puzzle.OnLButtonDown(0, CellX(2), CellY(2)));
    ASSERT_EQ(host.m_help.size(), 1u);
    EXPECT_EQ(host.m_help[0].first, GetResourceId("STR_PUZZLE_HELP"));
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BMH_SWITCHOFF"), 0, 0));
    EXPECT_EQ(Rotations(*puzzle.GetBoard()), before);
    EXPECT_TRUE(host.m_sounds.empty());
}

TEST_F(WirePuzzle, ClicksTurnTheCellUnderThePoint)
{
    Power(4);
    CPipeBoard& board = *puzzle.GetBoard();
    // The last pixel of column 8, the ninth column. One pixel further right is already outside, as
    // the refused click below checks.
    const int lastPixel = CAddonWirePuzzle::kLeft + 9 * CAddonWirePuzzle::kCell - 1;
    const int before = board.GetPiece(8, 3)->m_rotation;
    EXPECT_TRUE(puzzle.OnLButtonDown(0, lastPixel, CellY(3)));
    EXPECT_EQ(board.GetPiece(8, 3)->m_rotation, (before + 1) % 4);
    EXPECT_EQ(host.m_sounds, std::vector<int32_t>{GetResourceId("IDR_OGG_PUZZLE_DROP")});
    EXPECT_FALSE(puzzle.OnLButtonDown(0, lastPixel + 1, CellY(3)));
    EXPECT_FALSE(puzzle.OnLButtonDown(0, CellX(0), CAddonWirePuzzle::kTop - 1));
}

TEST_F(WirePuzzle, SwitchBringsBackTheLayoutOfTheVisit)
{
    Power(4);
    const std::vector<int> entry = Rotations(*puzzle.GetBoard());
    puzzle.OnLButtonDown(0, CellX(1), CellY(1));
    puzzle.OnLButtonDown(0, CellX(5), CellY(0));
    // Without this check the test would also pass if the clicks had turned nothing. The two clicks
    // hit different cells, so they cannot cancel each other.
    ASSERT_NE(Rotations(*puzzle.GetBoard()), entry);
    // The scene still raises its CLICK on the switch.
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BMH_SWITCHOFF"), 0, 0));
    EXPECT_EQ(Rotations(*puzzle.GetBoard()), entry);
}

TEST_F(WirePuzzle, SolvingCompletesOnceAndFreezesTheBoard)
{
    Power(4);
    SolveByClicks();
    ASSERT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("BMH_WIREPUZZLE_COMPLETED"), 1);
    const std::vector<int> solved = Rotations(*puzzle.GetBoard());
    EXPECT_FALSE(puzzle.OnLButtonDown(0, CellX(3), CellY(3)));
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BMH_SWITCHOFF"), 0, 0));
    EXPECT_EQ(Rotations(*puzzle.GetBoard()), solved);
    // A skip after solving announces nothing more.
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("BMH_WIREPUZZLE_COMPLETED"), 1);
}

TEST_F(WirePuzzle, SkipLightsThePathAndCompletesOnce)
{
    // No fuse has been shown at this point: skipping does not wait for power as clicks do.
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_TRUE(puzzle.IsSolved());
    const CPipeBoard& board = *puzzle.GetBoard();
    for (const auto& [c, r] : board.GetSolutionPath()) {
        const CPipePiece& piece = *board.GetPiece(c, r);
        EXPECT_TRUE(piece.m_litFromStart);
        // Drawn with its picture carrying current.
        const CAdventureObject* object = puzzle.GetPieceObject(piece);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(std::string(GetResourceName(object->m_id).c_str()).find("WRONG"), std::string::npos);
    }
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("BMH_WIREPUZZLE_COMPLETED"), 1);
}

TEST(WirePuzzleWithoutObjects, PlaysWithoutPictures)
{
    PuzzleTestHost host;
    CAddonWirePuzzle puzzle;
    host.Attach(puzzle);
    for (int i = 1; i <= 4; ++i)
        host.SetStateByName(("BMH_FUSE" + std::to_string(i)).c_str(), VISIBLE);
    // With no objects added there is no picture to return, yet drawing and clicking must still
    // work on the bare board.
    EXPECT_EQ(puzzle.GetPieceObject(*puzzle.GetBoard()->GetPiece(0, 0)), nullptr);
    puzzle.Draw();
    EXPECT_TRUE(puzzle.OnLButtonDown(0, CellX(0), CellY(0)));
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BMH_SWITCHOFF"), 0, 0));
    puzzle.OnClose();
    // The same click was taken before OnClose, so the refusal comes from closing and not from the
    // position.
    EXPECT_FALSE(puzzle.OnLButtonDown(0, CellX(0), CellY(0)));
}

} // namespace
