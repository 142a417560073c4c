/*
 * Checks the word search grid from single placements up to full puzzles and their stored form.
 * PlaceWord shuffles cells and directions, draws an offset and takes the first position that fits;
 * PlaceWords does this for a list and leaves out words that overlap in content, and Fill then
 * covers the blanks. Placement rests on the order of random draws, so the tests reseed and replay
 * that order. A plain search through the grid confirms that placed words can be read.
 */
#include "game/puzzles/CWordGrid.h"

#include "engine/base/CQGStream.h"
#include "engine/base/RandomNumbers.h"
#include "game/puzzles/CWordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Where a word reads in the grid along one of the directions, or false.
bool FindWord(const CWordGrid& grid, const std::string& word, int& sc, int& sr, int& direction)
{
    // Tries each direction from each cell and reports the first match, so a word that reads in
    // several places is given with the lowest direction number. The outputs stay untouched when
    // nothing is found.
    const int n = static_cast<int>(word.size());
    for (int d = 0; d < 8; ++d) {
        for (int r = 0; r < grid.GetRows(); ++r) {
            for (int c = 0; c < grid.GetColumns(); ++c) {
                int i = 0;
                for (; i < n; ++i) {
                    const int x = c + i * kWordSteps[d][0], y = r + i * kWordSteps[d][1];
                    // The bounds come first so that GetLetter is not called for a cell off the
                    // grid.
                    if (x < 0 || y < 0 || x >= grid.GetColumns() || y >= grid.GetRows() || grid.GetLetter(x, y) != word[i])
                        break;
                }
                if (i == n) {
                    sc = c, sr = r, direction = d;
                    return true;
                }
            }
        }
    }
    return false;
}

// Diagonals on and reversal left off gives the directions 0, 2, 7 and 1, which several tests below
// rely on.
CWordGrid PuzzleGrid()
{
    CWordGrid grid("ABCDEFGHIJKLMNOPQRSTUVWXYZ", nullptr);
    grid.m_diagonal = true;
    return grid;
}

TEST(NormalizeWord, StripsWhiteSpaceAndUpperCases)
{
    EXPECT_STREQ(NormalizeWord(" Set\tof\nwords ").c_str(), "SETOFWORDS");
    EXPECT_STREQ(NormalizeWord("").c_str(), "");
    EXPECT_STREQ(NormalizeWord(nullptr).c_str(), "");
}

TEST(CWordGrid, DirectionLists)
{
    CWordGrid grid("AB", nullptr);
    // The order counts as well as the content, because the list is shuffled by random draws and
    // another starting order would place words elsewhere. Diagonals add 7 and 1, reversal adds 4
    // and 6, and both together also add 5 and 3.
    EXPECT_EQ(grid.GetDirections(), (std::vector<int>{0, 2}));
    grid.m_diagonal = true;
    EXPECT_EQ(grid.GetDirections(), (std::vector<int>{0, 2, 7, 1}));
    grid.m_reversed = true;
    EXPECT_EQ(grid.GetDirections(), (std::vector<int>{0, 2, 4, 6, 7, 1, 5, 3}));
    grid.m_diagonal = false;
    EXPECT_EQ(grid.GetDirections(), (std::vector<int>{0, 2, 4, 6}));
}

TEST(CWordGrid, FirstWordFollowsTheDrawOrder)
{
    // Cells shuffled (80 draws), then the four directions (3 draws), then the offset; the
    // first cell and direction in those orders that fits takes the word.
    SeedRandomNumbers(2024);
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            cells.emplace_back(c, r);
    // Starts at 1, so 81 cells take 80 draws. The loop must match the grid's shuffle draw for
    // draw, or the expected position is wrong.
    for (size_t k = 1; k < cells.size(); ++k)
        std::swap(cells[k], cells[static_cast<size_t>(RandomNumber()) % (k + 1)]);
    std::vector<int> directions{0, 2, 7, 1};
    for (size_t k = 1; k < directions.size(); ++k)
        std::swap(directions[k], directions[static_cast<size_t>(RandomNumber()) % (k + 1)]);
    const int offset = RandomNumber() % 6;
    // The draw that follows the 80 + 3 + 1 used for placing. Getting the same number after
    // PlaceWord shows that it used exactly 84 draws.
    const int after = RandomNumber();
    int wantC = -1, wantR = -1, wantD = -1;
    for (auto [c, r] : cells) {
        for (int d : directions) {
            // The offset says which letter lies on the drawn cell, so the start is moved back by
            // it. For cell (3, 0), step (1, 0) and offset 2 the word runs from (1, 0) to (6, 0).
            const int sc = c - offset * kWordSteps[d][0], sr = r - offset * kWordSteps[d][1];
            const int ec = sc + 5 * kWordSteps[d][0], er = sr + 5 * kWordSteps[d][1];
            // The first fit is kept by testing wantD for -1. Checking the two ends is enough,
            // since the letters lie on a straight line between them and an empty grid holds
            // nothing to clash with.
            if (wantD == -1 && sc >= 0 && sr >= 0 && ec >= 0 && er >= 0 && sc < 9 && sr < 9 && ec < 9 && er < 9)
                wantC = sc, wantR = sr, wantD = d;
        }
    }

    SeedRandomNumbers(2024);
    CWordGrid grid = PuzzleGrid();
    ASSERT_TRUE(grid.PlaceWord("ANUBIS"));
    EXPECT_EQ(RandomNumber(), after);
    int sc = 0, sr = 0, d = 0;
    // The grid has not been filled and the word has no repeated letter, so it can be found in one
    // place only.
    ASSERT_TRUE(FindWord(grid, "ANUBIS", sc, sr, d));
    EXPECT_EQ(sc, wantC);
    EXPECT_EQ(sr, wantR);
    EXPECT_EQ(d, wantD);
}

TEST(CWordGrid, LengthLimits)
{
    CWordGrid grid = PuzzleGrid();
    SeedRandomNumbers(1);
    // The first number of the sequence serves as a probe: if either refused word had drawn, the
    // number after them would be a later one.
    const int next = RandomNumber();
    SeedRandomNumbers(1);
    // Refused before any draw: nine letters fill a side, none has no letter to place.
    EXPECT_FALSE(grid.PlaceWord("ABCDEFGHI"));
    EXPECT_FALSE(grid.PlaceWord(""));
    EXPECT_EQ(RandomNumber(), next);
    EXPECT_TRUE(grid.PlaceWord("ABCDEFGH"));
}

TEST(CWordGrid, CrossingsOnlyOnEqualLetters)
{
    CWordGrid grid = PuzzleGrid();
    ASSERT_TRUE(grid.TryPlace(0, 0, "CAT", 0, WORD_RIGHT));
    // Down through the A: fits with A, not with O.
    EXPECT_FALSE(grid.TryPlace(1, 0, "DOG", 1, WORD_DOWN));
    // A refused word must leave nothing behind; this is the cell where its G would have gone.
    EXPECT_EQ(grid.GetLetter(1, 1), ' ');
    EXPECT_FALSE(grid.TryPlace(1, 0, "BAD", 1, WORD_DOWN)); // B would be at (1, -1)
    // The A falls on the A of CAT, and the N and T go into blank cells below it.
    EXPECT_TRUE(grid.TryPlace(1, 0, "ANT", 0, WORD_DOWN));
    EXPECT_EQ(grid.GetLetter(1, 0), 'A');
    EXPECT_EQ(grid.GetLetter(1, 1), 'N');
    // Start or end outside the square.
    EXPECT_FALSE(grid.TryPlace(8, 0, "CAT", 0, WORD_RIGHT));
    EXPECT_FALSE(grid.TryPlace(0, 1, "CAT", 0, WORD_UP_RIGHT));
}

TEST(CWordGrid, EveryWordSetPlacesReadableWords)
{
    const char* sets[][6] = {{"CAT", "DOG", "HORUS", "ANUBIS", "OSIRIS", "SET"},
                             {"PYRAMID", "PAPYRUS", "SCROLL", "ISIS", "THOTH", "NILE"},
                             {"TOLVO", "GRIB", "GAMES", "OSTREL", "THEBES", "MEMPHIS"}};
    for (uint32_t seed : {1u, 99u, 31337u}) {
        for (const auto& set : sets) {
            std::vector<CQGString> words(set, set + 6);
            CWordList list(words);
            SeedRandomNumbers(seed);
            CWordGrid grid = PuzzleGrid();
            std::vector<const CQGString*> candidates;
            list.GetCandidates(candidates);
            ASSERT_EQ(candidates.size(), 6u);
            const int placed = grid.PlaceWords(candidates);
            EXPECT_EQ(placed, static_cast<int>(grid.GetPlacedWords().size()));
            // Words may fail to find room, so the test asks for at least one and not for all six.
            EXPECT_GE(placed, 1);
            for (int i = 0; i < placed; ++i) {
                int sc, sr, d;
                // Searched before Fill, so that random letters cannot make up a word that was not
                // placed.
                EXPECT_TRUE(FindWord(grid, grid.GetWord(i).c_str(), sc, sr, d)) << grid.GetWord(i).c_str();
                // Directions 3 to 6 belong to reversal, which is off in this grid.
                EXPECT_TRUE(d == 0 || d == 2 || d == 7 || d == 1);
            }
            grid.Fill();
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c)
                    EXPECT_NE(grid.GetLetter(c, r), ' ');
        }
    }
}

TEST(CWordGrid, SkipsWordsInsideOthers)
{
    // After normalizing, CATS contains CAT, AT lies inside CAT, and DO G equals DOG, so three of
    // the six words are left.
    std::vector<CQGString> words{"CAT", "cats", "AT", "DOG", "DO G", "EMU"};
    std::vector<const CQGString*> candidates;
    // The candidates point into the vector above, which must therefore not grow or go away while
    // they are in use.
    for (const CQGString& w : words)
        candidates.push_back(&w);
    SeedRandomNumbers(5);
    CWordGrid grid = PuzzleGrid();
    EXPECT_EQ(grid.PlaceWords(candidates), 3);
    std::vector<std::string> placed;
    for (const CQGString& w : grid.GetPlacedWords())
        placed.push_back(w.c_str());
    // Sorted because this test is about which words are placed, not in what order.
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<std::string>{"CAT", "DOG", "EMU"}));
}

TEST(CWordGrid, StoredFormRoundTrip)
{
    SeedRandomNumbers(8);
    CWordGrid grid = PuzzleGrid();
    grid.PlaceWord("HORUS");
    grid.PlaceWord("SET");
    grid.Fill();
    CQGStream out;
    out.OpenWriteMemory();
    grid.Serialize(out);
    CQGStream in;
    in.OpenReadMemory(out.GetBuffer(), out.GetBufferLength());
    // Starts with no alphabet and without setting the diagonal flag, so what is checked below has
    // to come from the stored data.
    CWordGrid back("", nullptr);
    back.Serialize(in);
    EXPECT_FALSE(back.WasRefused());
    EXPECT_TRUE(back.m_diagonal);
    EXPECT_FALSE(back.m_reversed);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(back.GetLetter(c, r), grid.GetLetter(c, r));
    EXPECT_EQ(back.GetPlacedWords(), grid.GetPlacedWords());
}

TEST(CWordGrid, ReaderRefusesSizesOutside1To64)
{
    // Takes each side past the upper limit and down to zero, plus a negative column count.
    for (auto [columns, rows] : {std::pair{65, 9}, {9, 65}, {0, 9}, {9, 0}, {-1, 9}}) {
        CQGStream out;
        out.OpenWriteMemory();
        out.SerializeInt16(columns);
        out.SerializeInt16(rows);
        // The filler is a visible letter, so a reader that stored letters before checking the size
        // would show Q at (0, 0) instead of a blank.
        for (int i = 0; i < 100; ++i)
            out.WriteByte('Q');
        CQGStream in;
        in.OpenReadMemory(out.GetBuffer(), out.GetBufferLength());
        CWordGrid grid("", nullptr);
        grid.Serialize(in);
        EXPECT_TRUE(grid.WasRefused()) << columns << "x" << rows;
        EXPECT_EQ(grid.GetColumns(), 9);
        EXPECT_EQ(grid.GetLetter(0, 0), ' ');
    }
}

} // namespace
