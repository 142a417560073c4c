/*
 * Plays a 9 by 9 word search through simulated mouse presses, drags and releases, with a test host
 * supplying the clock, object states, random seed's dealt grid and save folder. The fixture finds
 * where a placed word lies by reading the letters back from the puzzle's grid, then drags across
 * it. Attach picks the mode and either resumes from a side save or deals a new grid; OnClose
 * writes that save for a game still in play. Completion is an event that must come once, whether
 * by the last word or by Skip.
 */
#include "game/puzzles/CAddonHieroglyph.h"

#include "engine/base/RandomNumbers.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Snap = CAddonHieroglyph;

// The screen point at the centre of a cell (the grid lies at the board's corner: OSD_KEYMID
// is 450 x 486).
int X(int column) { return CAddonHieroglyph::kBoardX + column * 50 + 25; }
// Nine rows in 486 make each cell 54 high, and nine columns in 450 make it 50 wide, so adding 27
// or 25 lands in the middle. Row 2 is 135 below the board's top.
int Y(int row) { return CAddonHieroglyph::kBoardY + row * 54 + 27; }

class WordSearch : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/hieroglyphXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        host.m_saveFolder = folder + "/";
        host.m_imageSizes[GetResourceId("OSD_KEYMID")] = {450, 486};
        // Visible clues put the puzzle into play on Attach; with neither these nor the scroll in
        // hand it starts out as done.
        host.AddObject("OSD_CLUES", VISIBLE);
        // A fixed seed gives the same deal on each run.
        SeedRandomNumbers(321);
    }
    void TearDown() override
    {
        // rmdir removes empty folders only, so a side save left by the test has to go first.
        qg::platform::DeleteFile(SavePath().c_str());
        rmdir(folder.c_str());
    }
    std::string SavePath() const { return host.GetSaveFilePath(58).c_str(); }
    // Where placed word i lies: its first and last cell.
    void Locate(const CAddonHieroglyph& puzzle, int i, int& sc, int& sr, int& ec, int& er) const
    {
        const CWordGrid& grid = *puzzle.GetWordGrid();
        const std::string word = grid.GetWord(i).c_str();
        const int n = static_cast<int>(word.size());
        // Four of the directions in kWordSteps are searched, and the first match is taken. A word
        // lying in another direction would end in the failure below.
        for (int d : {0, 1, 2, 7}) {
            for (int r = 0; r < 9; ++r) {
                for (int c = 0; c < 9; ++c) {
                    int k = 0;
                    // k counts the letters that match. The bounds are tested before GetLetter, so
                    // a word running off the grid is dropped without reading outside it.
                    for (; k < n; ++k) {
                        const int x = c + k * kWordSteps[d][0], y = r + k * kWordSteps[d][1];
                        if (x < 0 || y < 0 || x > 8 || y > 8 || grid.GetLetter(x, y) != word[k])
                            break;
                    }
                    // The last cell is n - 1 steps from the first: five letters from column 2 with
                    // a step of 1 end at column 6.
                    if (k == n) {
                        sc = c, sr = r, ec = c + (n - 1) * kWordSteps[d][0], er = r + (n - 1) * kWordSteps[d][1];
                        return;
                    }
                }
            }
        }
        // FAIL returns from this helper but not from the test that called it, which goes on with
        // the cells it passed in.
        FAIL() << "word not on the grid: " << word;
    }
    // A held drag from one cell to another.
    void Drag(CAddonHieroglyph& puzzle, int sc, int sr, int ec, int er)
    {
        ASSERT_TRUE(puzzle.OnLButtonDown(0, X(sc), Y(sr)));
        puzzle.OnDrag(0, X(ec), Y(er));
        // The wait makes this a held drag, so the release judges the word. After a wait of 100 the
        // release would leave the selection open for a second click.
        host.m_clock += 400;
        EXPECT_TRUE(puzzle.OnDragEnd(0, X(ec), Y(er)));
    }
    void FindAll(CAddonHieroglyph& puzzle)
    {
        // The placed words are the first ones in the grid's word list, so an index below this
        // count serves for both GetWord and the found set. Words found earlier are passed over.
        const int placed = static_cast<int>(puzzle.GetWordGrid()->GetPlacedWords().size());
        for (int i = 0; i < placed; ++i) {
            int sc = 0, sr = 0, ec = 0, er = 0;
            Locate(puzzle, i, sc, sr, ec, er);
            if (!puzzle.GetFoundWords().count(i))
                Drag(puzzle, sc, sr, ec, er);
        }
    }

    std::string folder;
    PuzzleTestHost host;
};

TEST(WordSearchSnap, LinesAndClipping)
{
    struct Case {
        int sc, sr, ec, er;
        WordSelection want;
    };
    const Case cases[] = {
        // Two right and one down: the row wins the tie with the diagonal.
        {4, 4, 6, 5, {4, 4, 6, 4, WORD_RIGHT, 1, 0, 3}},
        {4, 4, 5, 6, {4, 4, 4, 6, WORD_DOWN, 0, 1, 3}},
        {4, 4, 7, 6, {4, 4, 6, 6, WORD_DOWN_RIGHT, 1, 1, 3}},
        {4, 4, 2, 2, {4, 4, 2, 2, WORD_UP_LEFT, -1, -1, 3}},
        {4, 4, 6, 2, {4, 4, 6, 2, WORD_UP_RIGHT, 1, -1, 3}},
        {4, 4, 4, 4, {4, 4, 4, 4, WORD_SINGLE, 0, 0, 1}},
        {4, 4, 1, 4, {4, 4, 1, 4, WORD_LEFT, -1, 0, 4}},
        // Beyond the edge: stepped back to the last cell inside, along the line.
        {7, 4, 12, 4, {7, 4, 8, 4, WORD_RIGHT, 1, 0, 2}},
        {6, 6, 11, 11, {6, 6, 8, 8, WORD_DOWN_RIGHT, 1, 1, 3}},
        {0, 5, 0, -3, {0, 5, 0, 0, WORD_UP, 0, -1, 6}},
        // Back onto the start: a single cell.
        {8, 0, 10, -2, {8, 0, 8, 0, WORD_SINGLE, 0, 0, 1}},
    };
    // The last argument is the grid's size. From (7, 4) to (12, 4) the end steps back four cells
    // to column 8, leaving two cells; from (8, 0) to (10, -2) it steps back twice and lands on the
    // start.
    for (const Case& c : cases) {
        EXPECT_EQ(Snap::BuildSelection(c.sc, c.sr, c.ec, c.er, 9), c.want)
            << c.sc << "," << c.sr << " -> " << c.ec << "," << c.er;
    }
}

TEST_F(WordSearch, WordSetFromTheMovieFlags)
{
    struct Case {
        std::vector<int> flags;
        int set;
    };
    // The highest flag set decides, whatever order they were set in: 1 and 3 give set 3, 4 and 2
    // give set 4, and no flag gives set 0.
    for (const Case& c : {Case{{}, 0}, Case{{1}, 1}, Case{{1, 3}, 3}, Case{{4, 2}, 4}}) {
        // Each case needs its own host, or flags from the case before would still be set.
        PuzzleTestHost h;
        h.m_saveFolder = host.m_saveFolder;
        for (int f : c.flags)
            h.SetStateByName(("OSD_SHOW_MOVIE" + std::to_string(f)).c_str(), STATE_TRUE);
        CAddonHieroglyph puzzle;
        h.Attach(puzzle);
        EXPECT_EQ(puzzle.GetWordSetIndex(), c.set);
        puzzle.OnClose();
        // The cases share one save folder, so a side save left here would be resumed by the next
        // case instead of dealing its own set.
        qg::platform::DeleteFile(h.GetSaveFilePath(58).c_str());
    }
}

TEST_F(WordSearch, WithoutTheScrollTheMovieStartsOnce)
{
    host.FindObject(GetResourceId("OSD_CLUES"))->m_state = INVISIBLE;
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    EXPECT_EQ(puzzle.GetMode(), CAddonHieroglyph::MODE_DONE);
    // The movie starts from an update, not from Attach, and the second update must not start it
    // again.
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_EQ(host.CountEvents("OSD_START_MOVIE"), 1);
    EXPECT_FALSE(puzzle.OnLButtonDown(0, X(0), Y(0)));
    puzzle.OnClose();
    // Nothing to keep from a tablet that was never played.
    EXPECT_FALSE(qg::platform::FileExists(SavePath()));
}

TEST_F(WordSearch, ScrollInHandButNotUpAsksForIt)
{
    host.FindObject(GetResourceId("OSD_CLUES"))->m_state = INVISIBLE;
    host.SetStateByName("INV_SCROLL", INVENTORY);
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    ASSERT_EQ(puzzle.GetMode(), CAddonHieroglyph::MODE_PLAYING);
    // With the scroll still in the inventory the puzzle is in play, but a press is refused and
    // raises the request instead of opening a selection.
    EXPECT_FALSE(puzzle.OnLButtonDown(0, 900, 50));
    EXPECT_EQ(host.CountEvents("OSD_NEED_SCROLL"), 1);
    EXPECT_FALSE(puzzle.IsSelecting());
}

TEST_F(WordSearch, DragForwardFindsAWord)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    int sc = 0, sr = 0, ec = 0, er = 0;
    Locate(puzzle, 0, sc, sr, ec, er);
    Drag(puzzle, sc, sr, ec, er);
    EXPECT_EQ(puzzle.GetFoundWords(), std::set<int32_t>{0});
    ASSERT_EQ(puzzle.GetFoundSelections().size(), 1u);
    EXPECT_EQ(host.m_sounds.back(), GetResourceId("IDR_OGG_WORDSEARCH_FIND_WORD"));
    EXPECT_EQ(host.m_dragsBegun, 1);
    EXPECT_FALSE(puzzle.IsSelecting());
    // With one word found there is no overlap to share cells, so the count equals the word's
    // letters.
    const int length = puzzle.GetWordGrid()->GetWord(0).GetLength();
    EXPECT_EQ(puzzle.GetFoundCells().size(), static_cast<size_t>(length));
}

TEST_F(WordSearch, TwoClicksBackwardsFindAWord)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    int sc = 0, sr = 0, ec = 0, er = 0;
    Locate(puzzle, 1, sc, sr, ec, er);
    // A short press keeps the selection open and the capture renewed.
    ASSERT_TRUE(puzzle.OnLButtonDown(0, X(ec), Y(er)));
    // Short compared with the 400 that Drag waits, so this release counts as a click and not as
    // the end of a drag.
    host.m_clock += 100;
    EXPECT_TRUE(puzzle.OnDragEnd(0, X(ec), Y(er)));
    EXPECT_TRUE(puzzle.IsSelecting());
    // One capture came from the press and the second from the release that kept the selection
    // open.
    EXPECT_EQ(host.m_dragsBegun, 2);
    host.m_clock += 2000;
    // The second press closes the selection by itself. It runs from the last letter to the first,
    // so a word counts when read backwards too.
    EXPECT_TRUE(puzzle.OnLButtonDown(0, X(sc), Y(sr)));
    EXPECT_FALSE(puzzle.IsSelecting());
    EXPECT_FALSE(host.m_dragging);
    EXPECT_EQ(puzzle.GetFoundWords(), std::set<int32_t>{1});
}

TEST_F(WordSearch, SingleCellIsAWrongWord)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    Drag(puzzle, 3, 3, 3, 3);
    EXPECT_EQ(host.m_sounds.back(), GetResourceId("IDR_OGG_WORDSEARCH_WRONG_WORD"));
    EXPECT_TRUE(puzzle.GetFoundWords().empty());
}

TEST_F(WordSearch, DragSoundsOnlyWhenTheSnappedEndMoves)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    ASSERT_TRUE(puzzle.OnLButtonDown(0, X(0), Y(0)));
    puzzle.OnDrag(0, X(3), Y(0));
    // Taken after the first move, so that only a sound from the second one can change it.
    const size_t sounds = host.m_sounds.size();
    // Still snapped to (3, 0): the row beats the diagonal.
    puzzle.OnDrag(0, X(3), Y(1));
    EXPECT_EQ(host.m_sounds.size(), sounds);
}

TEST_F(WordSearch, LeavingTheLayerDropsTheSelection)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    ASSERT_TRUE(puzzle.OnLButtonDown(0, X(2), Y(2)));
    // The selection is gone by the time the button comes up, so that release is not consumed and
    // judges no word.
    puzzle.SetHover(false, 0);
    EXPECT_FALSE(puzzle.IsSelecting());
    EXPECT_FALSE(puzzle.OnDragEnd(0, X(4), Y(2)));
    EXPECT_TRUE(puzzle.GetFoundWords().empty());
    // Off the tablet nothing is consumed.
    EXPECT_FALSE(puzzle.OnLButtonDown(0, X(9), Y(2)));
}

TEST_F(WordSearch, SideSaveRoundTripAndDeletion)
{
    // Kept outside the inner block because the first puzzle is destroyed at its end, before the
    // comparison.
    std::vector<std::string> letters;
    std::set<int32_t> found;
    std::vector<WordSelection> selections;
    {
        CAddonHieroglyph puzzle;
        host.Attach(puzzle);
        int sc = 0, sr = 0, ec = 0, er = 0;
        Locate(puzzle, 2, sc, sr, ec, er);
        Drag(puzzle, sc, sr, ec, er);
        for (int r = 0; r < 9; ++r) {
            std::string row;
            for (int c = 0; c < 9; ++c)
                row += puzzle.GetWordGrid()->GetLetter(c, r);
            letters.push_back(row);
        }
        found = puzzle.GetFoundWords();
        selections = puzzle.GetFoundSelections();
        puzzle.OnClose();
    }
    ASSERT_TRUE(qg::platform::FileExists(SavePath()));
    // With a new seed, equal letters below can come only from the saved file and not from a
    // repeated deal.
    SeedRandomNumbers(999); // another deal would differ
    CAddonHieroglyph again;
    host.Attach(again);
    // Attach uses the save up: the file is deleted once it has been read.
    EXPECT_FALSE(qg::platform::FileExists(SavePath()));
    EXPECT_EQ(again.GetMode(), CAddonHieroglyph::MODE_PLAYING);
    EXPECT_EQ(again.GetFoundWords(), found);
    EXPECT_EQ(again.GetFoundSelections(), selections);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(again.GetWordGrid()->GetLetter(c, r), letters[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

TEST_F(WordSearch, RefusedSideSaveDealsAfresh)
{
    {
        CAddonHieroglyph puzzle;
        host.Attach(puzzle);
        int sc = 0, sr = 0, ec = 0, er = 0;
        Locate(puzzle, 0, sc, sr, ec, er);
        Drag(puzzle, sc, sr, ec, er);
        puzzle.OnClose();
    }
    CAddonHieroglyph again;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(qg::platform::ReadWholeFile(SavePath(), bytes));
    // XOR with a value other than zero is sure to change the byte, so the file keeps its length
    // but not its content.
    bytes[bytes.size() / 2] ^= 0x5A;
    ASSERT_TRUE(qg::platform::WriteFileAtomic(SavePath(), bytes));
    // The puzzle was created before the file was damaged, but it reads the save here, in Attach.
    // The refused file is deleted as well, and no part of the old progress may remain.
    host.Attach(again);
    EXPECT_TRUE(again.GetFoundWords().empty());
    EXPECT_TRUE(again.GetFoundSelections().empty());
    EXPECT_TRUE(again.GetFoundCells().empty());
    EXPECT_GE(again.GetWordGrid()->GetPlacedWords().size(), 1u);
    EXPECT_FALSE(qg::platform::FileExists(SavePath()));
}

TEST_F(WordSearch, FindingEveryWordCompletesOnce)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    FindAll(puzzle);
    EXPECT_EQ(puzzle.GetMode(), CAddonHieroglyph::MODE_DONE);
    EXPECT_EQ(host.CountEvents("OSD_PUZZLE_COMPLETED"), 1);
    // Skip on a finished puzzle still reports success but raises nothing new.
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("OSD_PUZZLE_COMPLETED"), 1);
    EXPECT_FALSE(puzzle.OnLButtonDown(0, X(0), Y(0)));
    puzzle.OnClose();
    // A finished game leaves no side save, so closing it writes nothing to resume.
    EXPECT_FALSE(qg::platform::FileExists(SavePath()));
}

TEST_F(WordSearch, SkipCompletesOnce)
{
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    EXPECT_TRUE(puzzle.Skip());
    // The second call finds the puzzle done, so the event count stays at one.
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("OSD_PUZZLE_COMPLETED"), 1);
    EXPECT_EQ(puzzle.GetMode(), CAddonHieroglyph::MODE_DONE);
}

TEST(WordSearchWithoutObjects, PlaysOnTheStateTable)
{
    PuzzleTestHost host;
    // Nothing can be read from or written to this folder, so Attach has to deal a new grid and
    // OnClose has to cope with a save that cannot be stored.
    host.m_saveFolder = "/nonexistent-folder/";
    host.SetStateByName("OSD_CLUES", VISIBLE);
    CAddonHieroglyph puzzle;
    host.Attach(puzzle);
    EXPECT_EQ(puzzle.GetMode(), CAddonHieroglyph::MODE_PLAYING);
    // Without OSD_KEYMID's size the grid sits 225, 243 up and left of the board.
    EXPECT_EQ(puzzle.GetGrid()->m_left, -225);
    // Drawing, skipping and closing must all work with no objects in the host.
    puzzle.Draw();
    EXPECT_TRUE(puzzle.Skip());
    puzzle.OnClose();
}

} // namespace
