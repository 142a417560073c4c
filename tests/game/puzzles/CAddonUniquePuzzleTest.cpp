#include "game/puzzles/CAddonUniquePuzzle.h"

#include "engine/base/RandomNumbers.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using Board = std::array<int, CAddonUniquePuzzle::kCells>;
using Singles = std::array<int, CAddonUniquePuzzle::kSingles>;

TEST(UniqueDeal, FiveSinglesAndEveryOtherSymbolAtLeastTwice)
{
    for (int n : {6, 7, 20, 51, 52}) {
        for (uint32_t seed : {1u, 2u, 99u, 12345u}) {
            SeedRandomNumbers(seed);
            Board board{};
            board.fill(-1);
            Singles singles{};
            ASSERT_TRUE(CAddonUniquePuzzle::Deal(n, board, singles)) << n;
            std::map<int, int> counts;
            for (int symbol : board) {
                ASSERT_TRUE(symbol >= 0 && symbol < n) << n << " seed " << seed;
                ++counts[symbol];
            }
            EXPECT_EQ(counts.size(), static_cast<size_t>(n)) << n << " seed " << seed;
            std::set<int> singleSymbols;
            for (int cell : singles) {
                EXPECT_EQ(counts[board[cell]], 1) << n << " seed " << seed;
                singleSymbols.insert(board[cell]);
            }
            EXPECT_EQ(singleSymbols.size(), 5u);
            for (const auto& [symbol, count] : counts)
                EXPECT_EQ(count == 1, singleSymbols.count(symbol) == 1) << n << " seed " << seed << " symbol " << symbol;
        }
    }
}

TEST(UniqueDeal, OneSeedOneBoard)
{
    Board a{}, b{};
    Singles sa{}, sb{};
    SeedRandomNumbers(42);
    CAddonUniquePuzzle::Deal(20, a, sa);
    SeedRandomNumbers(42);
    CAddonUniquePuzzle::Deal(20, b, sb);
    EXPECT_EQ(a, b);
    EXPECT_EQ(sa, sb);
}

TEST(UniqueDeal, TooFewOrTooManySymbolsAreRefused)
{
    for (int n : {0, 1, 5, 53, 100}) {
        Board board{};
        board.fill(-1);
        Singles singles{};
        EXPECT_FALSE(CAddonUniquePuzzle::Deal(n, board, singles)) << n;
        EXPECT_EQ(board[0], -1) << n;
    }
}

// The demo's board: symbols "A" to "T", the grid mask lifted.
class UniquePuzzle : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<CQGString> symbols;
        for (char c = 'A'; c <= 'T'; ++c)
            symbols.emplace_back(std::string(1, c).c_str());
        host.m_textArrays[GetResourceId("STRING_UNIQUE_PUZZLE_SYMBOLS")] = symbols;
        host.AddObject("SPE_GRID_MASK", INVISIBLE);
        host.AddObject("SPE_KEYGLOW");
        host.AddObject("SPE_HANDLE", ACTIVE);
        SeedRandomNumbers(3);
        host.Attach(puzzle);
    }
    // A press on a cell's centre.
    bool Mark(int cell)
    {
        return puzzle.OnLButtonDown(1, CAddonUniquePuzzle::CentreX(cell / 10), CAddonUniquePuzzle::CentreY(cell % 10));
    }
    int Marked() const
    {
        int n = 0;
        for (int cell = 0; cell < 100; ++cell)
            n += puzzle.IsMarked(cell) ? 1 : 0;
        return n;
    }
    // A cell that holds a repeated symbol.
    int RepeatedCell() const
    {
        const Singles& singles = puzzle.GetSingleCells();
        for (int cell = 0; cell < 100; ++cell)
            if (std::find(singles.begin(), singles.end(), cell) == singles.end())
                return cell;
        return 0;
    }

    PuzzleTestHost host;
    CAddonUniquePuzzle puzzle;
};

TEST_F(UniquePuzzle, TheBoardIsDealtFromTheSymbolList)
{
    ASSERT_TRUE(puzzle.IsDealt());
    std::map<int, int> counts;
    for (int symbol : puzzle.GetBoard())
        ++counts[symbol];
    int singles = 0;
    for (const auto& [symbol, count] : counts)
        singles += count == 1 ? 1 : 0;
    EXPECT_EQ(singles, 5);
    EXPECT_EQ(puzzle.GetSymbols().size(), 20u);
    EXPECT_EQ(Marked(), 0);
}

TEST_F(UniquePuzzle, MarkingExactlyTheSinglesSolvesIt)
{
    const Singles singles = puzzle.GetSingleCells();
    const int extra = RepeatedCell();
    EXPECT_TRUE(Mark(extra));
    EXPECT_TRUE(Mark(extra)); // a second click takes the mark away
    EXPECT_FALSE(puzzle.IsMarked(extra));
    EXPECT_TRUE(Mark(extra));
    for (int cell : singles)
        EXPECT_TRUE(Mark(cell));
    EXPECT_FALSE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("SPE_UNIQUEPUZZLE_COMPLETED"), 0);
    Mark(extra);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("SPE_UNIQUEPUZZLE_COMPLETED"), 1);
    EXPECT_EQ(host.m_sounds.size(), 9u);
}

TEST_F(UniquePuzzle, PressesCountOnlyOnTheLiftedBoard)
{
    const struct {
        int x, y;
        bool taken;
        int cell;
    } cases[] = {{278, 92, true, 0},     {740, 554, true, 99},  {277, 300, false, -1},
                 {741, 300, false, -1},  {500, 91, false, -1},  {500, 555, false, -1},
                 {324, 138, true, 0},    {325, 139, true, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(puzzle.OnLButtonDown(1, c.x, c.y), c.taken) << c.x << "," << c.y;
        if (c.taken) {
            EXPECT_TRUE(puzzle.IsMarked(c.cell)) << c.x << "," << c.y;
            puzzle.OnLButtonDown(1, c.x, c.y);
        }
    }
    EXPECT_EQ(Marked(), 0);
    host.FindObject(GetResourceId("SPE_GRID_MASK"))->m_state = VISIBLE;
    host.SetStateByName("SPE_GRID_MASK", VISIBLE);
    EXPECT_FALSE(Mark(5));
}

TEST_F(UniquePuzzle, TheHandleClearsTheMarksOnlyWhileUnsolved)
{
    Mark(RepeatedCell());
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("SPE_HANDLE"), 0, 0));
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(host.CountEvents("SPE_ANI_HANDLEJIGGLE"), 1);
    for (int cell : puzzle.GetSingleCells())
        Mark(cell);
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("SPE_HANDLE"), 0, 0));
    EXPECT_EQ(Marked(), 5);
    EXPECT_EQ(host.CountEvents("SPE_ANI_HANDLEJIGGLE"), 1);
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("SPE_SHEET"), 0, 0));
}

TEST_F(UniquePuzzle, SkipMarksTheSinglesAndEndsTheMarking)
{
    Mark(RepeatedCell());
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("SPE_UNIQUEPUZZLE_COMPLETED"), 1);
    EXPECT_FALSE(Mark(RepeatedCell()));
    EXPECT_EQ(Marked(), 5);
}

TEST(UniquePuzzleContent, ABadSymbolListDealsNothingAndSaysSo)
{
    for (int n : {5, 53}) {
        PuzzleTestHost host;
        std::vector<CQGString> symbols(static_cast<size_t>(n), CQGString("X"));
        host.m_textArrays[GetResourceId("STRING_UNIQUE_PUZZLE_SYMBOLS")] = symbols;
        host.AddObject("SPE_GRID_MASK", INVISIBLE);
        CAddonUniquePuzzle puzzle;
        testing::internal::CaptureStderr();
        host.Attach(puzzle);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::to_string(n) + " symbols"), std::string::npos) << said;
        EXPECT_NE(said.find("6 to 52"), std::string::npos) << said;
        EXPECT_FALSE(puzzle.IsDealt());
        puzzle.Draw();
        EXPECT_FALSE(puzzle.OnLButtonDown(1, 400, 300)) << n;
        EXPECT_FALSE(puzzle.IsSolved());
        EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("SPE_HANDLE"), 0, 0));
        EXPECT_TRUE(puzzle.Skip());
        EXPECT_EQ(host.CountEvents("SPE_UNIQUEPUZZLE_COMPLETED"), 1);
    }
}

} // namespace
