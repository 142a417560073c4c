// The puzzles played in their demo scenes through the scene's input: each is solved, and each
// skipped, and the game state shows it and the scene plays on.
#include "PuzzleSceneFixture.h"

#include "game/puzzles/CAddonCombinationLockOSB.h"
#include "game/puzzles/CAddonHieroglyph.h"
#include "game/puzzles/CAddonWirePuzzle.h"
#include "game/puzzles/CWordGrid.h"

#include <cstdio>
#include <string>

namespace {

class PuzzleScenes : public PuzzleSceneFixture {};

// --- The fuse box.

void PowerTheFuseBox(CUserData& profile)
{
    for (const char* fuse : {"BMH_FUSE1", "BMH_FUSE2", "BMH_FUSE3", "BMH_FUSE4"})
        profile.SetState(GetResourceId(fuse), VISIBLE);
}

TEST_F(PuzzleScenes, TheFuseBoxIsSolvedByTurningItsWires)
{
    PowerTheFuseBox(*profile);
    Enter("BMH");
    auto* wires = Puzzle<CAddonWirePuzzle>();
    ASSERT_NE(wires, nullptr);
    EXPECT_TRUE(SkipShown());
    CPipeBoard* board = wires->GetBoard();
    const auto& path = board->GetSolutionPath();
    const auto& rotations = board->GetSolutionRotations();
    ASSERT_EQ(path.size(), rotations.size());
    for (size_t i = 0; i < path.size() && !wires->IsSolved(); ++i) {
        const auto [column, row] = path[i];
        for (int turns = 0; turns < 4 && board->GetPiece(column, row)->m_rotation != rotations[i]; ++turns)
            Tap(CAddonWirePuzzle::kLeft + CAddonWirePuzzle::kCell * column + 41,
                CAddonWirePuzzle::kTop + CAddonWirePuzzle::kCell * row + 41);
    }
    EXPECT_TRUE(wires->IsSolved());
    EXPECT_EQ(State("BMH_WIREPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("BMH_FUSEHOLDER"), VISIBLE);
    EXPECT_FALSE(SkipShown());
    // The scene plays on: its exit leads back to the hall.
    Tap(512, 740);
    Frames(1500);
    EXPECT_EQ(profile->GetCurrentScene(), CQGString("BMB"));
}

TEST_F(PuzzleScenes, TheFuseBoxIsSkipped)
{
    PowerTheFuseBox(*profile);
    Enter("BMH");
    auto* wires = Puzzle<CAddonWirePuzzle>();
    ASSERT_NE(wires, nullptr);
    Skip();
    EXPECT_TRUE(wires->IsSolved());
    EXPECT_EQ(State("BMH_WIREPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_FALSE(SkipShown());
}

// --- The word search.

// Where a placed word lies on the grid, either way round: first and last cell.
bool FindWord(const CWordGrid& grid, const CQGString& word, int& c0, int& r0, int& c1, int& r1)
{
    const int n = word.GetLength();
    for (int c = 0; c < grid.GetColumns(); ++c)
        for (int r = 0; r < grid.GetRows(); ++r)
            for (int d = 0; d < 8; ++d) {
                const int dc = kWordSteps[d][0], dr = kWordSteps[d][1];
                const int ec = c + dc * (n - 1), er = r + dr * (n - 1);
                if (ec < 0 || er < 0 || ec >= grid.GetColumns() || er >= grid.GetRows())
                    continue;
                bool match = true;
                for (int i = 0; i < n && match; ++i)
                    match = grid.GetLetter(c + dc * i, r + dr * i) == word.c_str()[i];
                if (match) {
                    c0 = c, r0 = r, c1 = ec, r1 = er;
                    return true;
                }
            }
    return false;
}

QGPoint Cell(int column, int row)
{
    return QGPoint{CAddonHieroglyph::kBoardX + CAddonHieroglyph::kCellWidth * column + 25,
                   CAddonHieroglyph::kBoardY + CAddonHieroglyph::kCellHeight * row + 27};
}

void LayTheScroll(CUserData& profile)
{
    profile.SetState(GetResourceId("OSD_SHOW_MOVIE1"), STATE_TRUE);
    profile.SetState(GetResourceId("OSD_CLUES"), VISIBLE);
    profile.SetState(GetResourceId("OSD_TABLET_MASK"), INVISIBLE);
}

TEST_F(PuzzleScenes, TheTabletIsSolvedByMarkingItsWords)
{
    LayTheScroll(*profile);
    Enter("OSD");
    auto* tablet = Puzzle<CAddonHieroglyph>();
    ASSERT_NE(tablet, nullptr);
    ASSERT_NE(tablet->GetWordGrid(), nullptr);
    const std::vector<CQGString> words = tablet->GetWordGrid()->GetPlacedWords();
    ASSERT_FALSE(words.empty());
    for (size_t i = 0; i < words.size(); ++i) {
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        ASSERT_TRUE(FindWord(*tablet->GetWordGrid(), words[i], c0, r0, c1, r1)) << words[i].c_str();
        const QGPoint from = Cell(c0, r0), to = Cell(c1, r1);
        // Some by dragging, the others by clicking both ends, backwards for good measure.
        if (i % 2 == 0) {
            Drag(from.x, from.y, to.x, to.y);
        } else {
            Tap(to.x, to.y);
            Tap(from.x, from.y);
        }
        EXPECT_EQ(tablet->GetFoundWords().size(), i + 1) << words[i].c_str();
    }
    EXPECT_EQ(State("OSD_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_FALSE(SkipShown());
    // The parchment comes down and, when its effect ends, leaves the star chart to pick up.
    Frames(9000, 50);
    EXPECT_EQ(State("OSD_STARCHART"), ACTIVE);
    TapObject("OSD_STARCHART");
    Frames(1500);
    EXPECT_EQ(State("INV_STARCHART"), INVENTORY);
}

TEST_F(PuzzleScenes, TheTabletIsSkipped)
{
    LayTheScroll(*profile);
    Enter("OSD");
    ASSERT_NE(Puzzle<CAddonHieroglyph>(), nullptr);
    EXPECT_TRUE(SkipShown());
    Skip();
    EXPECT_EQ(State("OSD_PUZZLE_COMPLETED"), STATE_TRUE);
    Frames(7000, 50);
    EXPECT_EQ(State("OSD_STARCHART"), ACTIVE);
}

// --- The two locks in their zoom views.

struct LockScene {
    const char* code;
    const char* opener;
    const char* wheel; // formats with the wheel number
    const char* value;
    int combination[3];
    const char* completion;
    const char* reward; // ACTIVE once the lock is open
};

class Locks : public PuzzleSceneFixture, public testing::WithParamInterface<LockScene> {};

std::string Numbered(const char* format, int n)
{
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

TEST_P(Locks, TheRightCombinationOpensTheLock)
{
    const LockScene& lock = GetParam();
    Set("OSB_STEAM787", VISIBLE);
    Set("SJC_DISCPUZZLE_COMPLETE", STATE_TRUE);
    Enter(lock.code);
    TapObject(lock.opener);
    Frames(1500);
    for (int n = 1; n <= 3; ++n)
        for (int i = 0; i < lock.combination[n - 1]; ++i) {
            TapObject(Numbered(lock.wheel, n).c_str());
            Frames(300); // a turned wheel is half-way round for a moment
        }
    EXPECT_EQ(State(lock.completion), STATE_TRUE);
    Frames(1500);
    EXPECT_EQ(State(lock.reward), ACTIVE);
    TapObject(lock.reward);
    Frames(1500);
    EXPECT_EQ(State(lock.reward), INVISIBLE);
}

TEST_P(Locks, ASkipOpensTheLock)
{
    const LockScene& lock = GetParam();
    Set("OSB_STEAM787", VISIBLE);
    Set("SJC_DISCPUZZLE_COMPLETE", STATE_TRUE);
    Enter(lock.code);
    Skip();
    EXPECT_EQ(State(lock.completion), STATE_TRUE);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(State(Numbered(lock.value, n).c_str()), lock.combination[n - 1]) << n;
    Frames(1500);
    EXPECT_EQ(State(lock.reward), ACTIVE);
}

INSTANTIATE_TEST_SUITE_P(PuzzleScenes, Locks,
                         testing::Values(LockScene{"OSB", "OSB_DESK", "OSB_COMTUMBLER%d", "OSB_COMTUMBLERVALUE%d", {2, 5, 8},
                                                   "OSB_COMBINATION_LOCK_COMPLETED", "OSB_SCROLL"},
                                         LockScene{"SJA", "SJA_KEYPAD", "SJA_PADDIAL%dB", "SJA_PADDIALVALUE%d", {3, 1, 4},
                                                   "SJA_COMBINATION_LOCK_COMPLETED", "SJA_LOCKER"}));

} // namespace
