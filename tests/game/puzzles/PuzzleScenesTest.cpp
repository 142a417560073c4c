// The puzzles played in their demo scenes through the scene's input: each is solved, and each
// skipped, and the game state shows it and the scene plays on.
#include "PuzzleSceneFixture.h"
#include "PuzzleSolutions.h"
#include "WordSearchBoard.h"

#include "engine/animation/CQGParticleEngine.h"
#include "game/content/CAdventureNavigation.h"
#include "game/content/CXMLAdventure.h"
#include "game/puzzles/CAddonClockDrawers.h"
#include "game/puzzles/CAddonColoringPuzzle.h"
#include "game/puzzles/CAddonDividePuzzle.h"
#include "game/puzzles/CAddonHieroglyph.h"
#include "game/puzzles/CAddonLogin.h"
#include "game/puzzles/CAddonNQueens.h"
#include "game/puzzles/CAddonPhit.h"
#include "game/puzzles/CAddonRotatingDiscs.h"
#include "game/puzzles/CAddonSafecracker.h"
#include "game/puzzles/CAddonScarabPuzzle.h"
#include "game/puzzles/CAddonSmallLogic.h"
#include "game/puzzles/CAddonStarPathPuzzle.h"
#include "game/puzzles/CAddonTileFlip.h"
#include "game/puzzles/CAddonUniquePuzzle.h"
#include "game/puzzles/CAddonWirePuzzle.h"
#include "game/puzzles/CWordGrid.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/shared/CHintTextAniEffect.h"

#include <cmath>
#include <map>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Adds nothing to its base: it gives the tests below one suite name. TEST_F builds a new fixture
// object for each test and SetUp loads the initial states again, so a test must set every state it
// needs itself and can't lean on an earlier one.
class PuzzleScenes : public PuzzleSceneFixture {};

// --- The fuse box.

void PowerTheFuseBox(CUserData& profile)
{
    // Without these four states the board answers a click with its help text instead of turning a
    // wire, as ADeadFuseBoxSaysWhatItWaitsFor checks. The tests that play or skip the puzzle set
    // them before Enter, like a player who arrives with the fuses already fitted.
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
    // The two lists run in parallel: rotations[i] is the rotation wanted for the piece in the cell
    // path[i]. Pieces off the path are left as they were dealt.
    const auto& path = board->GetSolutionPath();
    const auto& rotations = board->GetSolutionRotations();
    ASSERT_EQ(path.size(), rotations.size());
    // IsSolved is asked again before each cell, so the loop ends early when the remaining pieces
    // already lie right.
    for (size_t i = 0; i < path.size() && !wires->IsSolved(); ++i) {
        const auto [column, row] = path[i];
        // The rotation is read afresh before each tap, so a tap has to turn the piece at once. The
        // bound of four stops a piece that never reaches its rotation from hanging the test; the
        // failure then shows in the IsSolved check. The tap lands 41 pixels into the cell: for
        // column 2 that is kLeft + 2 * kCell + 41.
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
    // Time for the next scene to come up. The fixture's screen pointer is set by Enter alone and
    // not by a click on an exit, so the new scene is read from the profile.
    Frames(1500);
    EXPECT_EQ(profile->GetCurrentScene(), CQGString("BMB"));
}

TEST_F(PuzzleScenes, TheFuseBoxIsSkipped)
{
    PowerTheFuseBox(*profile);
    Enter("BMH");
    auto* wires = Puzzle<CAddonWirePuzzle>();
    ASSERT_NE(wires, nullptr);
    // Skip uses fatal assertions of its own, and in a helper these end the helper and not the
    // test. The checks after it therefore still run when the skip fails, and report a second time.
    Skip();
    EXPECT_TRUE(wires->IsSolved());
    EXPECT_EQ(State("BMH_WIREPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_FALSE(SkipShown());
}

TEST_F(PuzzleScenes, ADeadFuseBoxSaysWhatItWaitsFor)
{
    Enter("BMH");
    auto* wires = Puzzle<CAddonWirePuzzle>();
    ASSERT_NE(wires, nullptr);
    // The qualified name calls the base layer's lookup directly, past any function of the same
    // name in the scene layer's class.
    auto* help = dynamic_cast<CQGAnimationEffect*>(screen->m_sceneLayer->CQGLayer::FindFrameProcessor(ANI_PUZZLE_HELP));
    ASSERT_NE(help, nullptr);
    // Stopped first, so that an effect still running from the scene's start can't pass for one
    // started by the click.
    help->Stop();
    Tap(CAddonWirePuzzle::kLeft + 41, CAddonWirePuzzle::kTop + 41);
    EXPECT_TRUE(help->IsRunning()) << "a click on the unpowered board shows the help";
    // One word of the help is looked for, so the rest of its wording can change without breaking
    // the test.
    EXPECT_NE(std::string(help->m_text.c_str()).find("fuses"), std::string::npos) << help->m_text.c_str();
    EXPECT_FALSE(wires->IsSolved());
}

// --- The word search.

void LayTheScroll(CUserData& profile)
{
    // Makes the tablet ready for play. Both word search tests call this before Enter, so that the
    // scene is built with the scroll already laid.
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
    // A copy of the list, made before any marking. The layout is random, so the words and their
    // cells are learned from the grid on each run and not written down here.
    const std::vector<CQGString> words = tablet->GetWordGrid()->GetPlacedWords();
    ASSERT_FALSE(words.empty());
    for (size_t i = 0; i < words.size(); ++i) {
        // FindWord fills these with the column and row of the word's first and last letters, and
        // Cell turns each pair into the screen point to press.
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
        // Checked after each word, so a mark that isn't taken is reported with its own word and
        // not just as an unfinished puzzle at the end.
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
    // The scene to enter; it also names the test case, so it must differ from row to row.
    const char* code;
    // The object whose click opens the zoom view. The skip is not offered before that.
    const char* opener;
    const char* wheel; // formats with the wheel number
    // Format for the state that holds a wheel's value, with the wheel number from 1 to 3. The skip
    // test reads it.
    const char* value;
    // Serves twice: as the number of clicks each wheel gets from its starting position, and as the
    // values a skip must leave on the wheels.
    int combination[3];
    const char* completion;
    const char* reward; // ACTIVE once the lock is open
};

// GoogleTest finds this through the argument's namespace and prints the scene code for a failing
// case instead of the bytes of the struct. It has to stay in the same namespace as LockScene.
void PrintTo(const LockScene& lock, std::ostream* out) { *out << lock.code; }

// Each TEST_P of this suite runs once for every LockScene in the instantiation below: two tests
// over two locks make four cases.
class Locks : public PuzzleSceneFixture, public testing::WithParamInterface<LockScene> {};

std::string Numbered(const char* format, int n)
{
    // Room for 47 characters and the terminator. snprintf cuts a longer name instead of writing
    // past the end, and a cut name would ask for a different object. The format must take exactly
    // one int: "SJA_PADDIAL%dB" with 2 gives "SJA_PADDIAL2B".
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

TEST_P(Locks, TheRightCombinationOpensTheLock)
{
    const LockScene& lock = GetParam();
    // Both states are set whichever lock is running. SJA offers no skip without
    // SJC_DISCPUZZLE_COMPLETE, as TheLockersSkipWaitsForTheCarvingThatGivesItsCode shows.
    Set("OSB_STEAM787", VISIBLE);
    Set("SJC_DISCPUZZLE_COMPLETE", STATE_TRUE);
    Enter(lock.code);
    TapObject(lock.opener);
    Frames(1500);
    EXPECT_TRUE(SkipShown());
    // Wheel n gets combination[n - 1] clicks. For OSB with {2, 5, 8} that is 2 on the first, 5 on
    // the second and 8 on the third. There is no button to confirm: the lock has to open with the
    // last click.
    for (int n = 1; n <= 3; ++n)
        for (int i = 0; i < lock.combination[n - 1]; ++i) {
            TapObject(Numbered(lock.wheel, n).c_str());
            Frames(300); // a turned wheel is half-way round for a moment
        }
    EXPECT_EQ(State(lock.completion), STATE_TRUE);
    EXPECT_FALSE(SkipShown());
    Frames(1500);
    EXPECT_EQ(State(lock.reward), ACTIVE);
    // The reward is picked up to show that the open lock can be played on from; once taken it is
    // gone from the scene.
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
    EXPECT_FALSE(SkipShown()) << "the lock has not been looked at yet";
    TapObject(lock.opener);
    Frames(1500);
    Skip();
    EXPECT_EQ(State(lock.completion), STATE_TRUE);
    // The skip must set the wheels too and not just the completion state, so each one is compared
    // with its number in the combination.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(State(Numbered(lock.value, n).c_str()), lock.combination[n - 1]) << n;
    Frames(1500);
    EXPECT_EQ(State(lock.reward), ACTIVE);
}

// The last argument names each case by its scene code, giving
// PuzzleScenes/Locks.ASkipOpensTheLock/SJA for example. Such names may hold letters, digits and
// underscores. A further lock needs one more row here and no new test.
INSTANTIATE_TEST_SUITE_P(PuzzleScenes, Locks,
                         testing::Values(LockScene{"OSB", "OSB_DESK", "OSB_COMTUMBLER%d", "OSB_COMTUMBLERVALUE%d", {2, 5, 8},
                                                   "OSB_COMBINATION_LOCK_COMPLETED", "OSB_SCROLL"},
                                         LockScene{"SJA", "SJA_KEYPAD", "SJA_PADDIAL%dB", "SJA_PADDIALVALUE%d", {3, 1, 4},
                                                   "SJA_COMBINATION_LOCK_COMPLETED", "SJA_LOCKER"}),
                         [](const testing::TestParamInfo<LockScene>& info) { return std::string(info.param.code); });

// The same steps as ASkipOpensTheLock up to the zoom view, but with SJC_DISCPUZZLE_COMPLETE left
// unset. Looking at the keypad is not enough to get the skip.
TEST_F(PuzzleScenes, TheLockersSkipWaitsForTheCarvingThatGivesItsCode)
{
    Enter("SJA");
    TapObject("SJA_KEYPAD");
    Frames(1500);
    EXPECT_FALSE(SkipShown());
}

// --- The study computer.

TEST_F(PuzzleScenes, TheComputerTakesTheCodeAndTypesThePlayersName)
{
    // Set before the scene is entered, since the computer types this name. Its four letters are
    // counted in the typing check further down.
    profile->SetName(CQGString("Tess"));
    Set("PAB_PAINTINGEMPTY", INVISIBLE);
    Enter("PAB");
    auto* computer = Puzzle<CAddonLogin>();
    ASSERT_NE(computer, nullptr);
    TapObject("PAB_COMPUTER");
    Frames(1500);
    // Clicks per digit from where the digits start: eight on the first, none on the second, five
    // on the third, three on the fourth.
    const int code[4] = {8, 0, 5, 3};
    for (int n = 1; n <= 4; ++n)
        for (int i = 0; i < code[n - 1]; ++i)
            TapObject(Numbered("PAB_COMDIGIT%d_MASK", n).c_str());
    EXPECT_TRUE(computer->IsCodeSet());
    EXPECT_EQ(State("PAB_LOGIN_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("PAB_COMLOGINPAGE"), INVISIBLE);
    // "Hester" goes, "Tess" comes, and the computer closes itself.
    Frames(7000, 50);
    // At least 20 steps: six for the letters of "Hester", four for "Tess" and ten more. A player
    // name of another length changes the middle figure.
    EXPECT_GE(computer->GetTypingStep(), 6 + 4 + 10);
    EXPECT_EQ(State("PAB_DIARY_READ"), STATE_TRUE);
    EXPECT_EQ(State("INV_FERRYTOKEN"), INVENTORY);
}

TEST_F(PuzzleScenes, TheComputerIsSkipped)
{
    Enter("PAB");
    TapObject("PAB_COMPUTER");
    Frames(1500);
    Skip();
    EXPECT_EQ(State("PAB_LOGIN_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("PAB_DIARY_READ"), STATE_TRUE);
    ASSERT_NE(Puzzle<CAddonLogin>(), nullptr);
    EXPECT_TRUE(Puzzle<CAddonLogin>()->IsCodeSet());
}

// --- The tile floor.

TEST_F(PuzzleScenes, TheTileFloorIsLaidToThePattern)
{
    Set("BPD_TABLEZOOM_MASK", INVISIBLE); // the sketch was seen
    Enter("OSA");
    ASSERT_NE(Puzzle<CAddonTileFlip>(), nullptr);
    TapObject("OSA_FLOOR");
    Frames(1500);
    // One tap for each tile that the pattern wants black; the others keep their starting side. The
    // tap goes to the tile's _WHITE object, so the tile must still be white. These names count
    // from 0, unlike the numbered objects of the other scenes, which start at 1.
    for (int i = 0; i < CAddonTileFlip::kTiles; ++i)
        if (CAddonTileFlip::kTargetBlack[i])
            TapObject(("OSA_T" + std::to_string(i) + "_WHITE").c_str());
    EXPECT_EQ(State("OSA_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("OSA_HOLLOW"), ACTIVE);
    Frames(1500);
    TapObject("OSA_HOLLOW");
    Frames(1500);
    EXPECT_EQ(State("INV_HOURGLASS"), INVENTORY);
}

TEST_F(PuzzleScenes, TheTileFloorIsSkipped)
{
    Enter("OSA");
    EXPECT_FALSE(SkipShown()) << "the floor has not been looked at yet";
    TapObject("OSA_FLOOR");
    Frames(1500);
    Skip();
    EXPECT_EQ(State("OSA_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("OSA_HOLLOW"), ACTIVE);
}

// --- The logic grid.

TEST_F(PuzzleScenes, TheLogicGridIsMarkedToItsSolution)
{
    Enter("SYD");
    auto* grid = Puzzle<CAddonSmallLogic>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->GetGrid(), nullptr);
    EXPECT_TRUE(SkipShown());
    // The grid's corner is read from the puzzle, so the taps follow it if the layout moves. The
    // cell size of 20 pixels is written into the tap itself.
    const int left = grid->GetGrid()->m_left, top = grid->GetGrid()->m_top;
    // Each cell is tapped as often as the value of its solution mark, so a cell with mark 0 is
    // left alone. Taps land in the middle of the cell: column 3, row 2 is at left + 70, top + 50.
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            for (int i = 0; i < CAddonSmallLogic::SolutionMark(column, row); ++i)
                Tap(left + 20 * column + 10, top + 20 * row + 10);
    EXPECT_TRUE(grid->IsSolved());
    EXPECT_EQ(State("SYD_LOGICPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("SYD_PAINT"), ACTIVE);
    EXPECT_FALSE(SkipShown());
}

TEST_F(PuzzleScenes, TheLogicGridIsSkippedAndStaysSolved)
{
    Enter("SYD");
    Skip();
    EXPECT_EQ(State("SYD_LOGICPUZZLE_COMPLETED"), STATE_TRUE);
    // Entered again, the grid shows the solution.
    Enter("SYD");
    // Entering builds a new screen with a puzzle object of its own, so being solved here has to
    // come from what was stored and not from the object that was skipped.
    ASSERT_NE(Puzzle<CAddonSmallLogic>(), nullptr);
    EXPECT_TRUE(Puzzle<CAddonSmallLogic>()->IsSolved());
}

// --- The clock cabinet.

const char* const kClocks[6] = {"INV_SUNDIAL",       "INV_HOURGLASS",       "INV_POCKETWATCH",
                                "INV_PENDULUMCLOCK", "INV_MECHANICALCLOCK", "INV_DIGITALCLOCK"};

TEST_F(PuzzleScenes, TheCabinetTakesEachClockInItsOwnDrawer)
{
    Enter("BPG");
    auto* cabinet = Puzzle<CAddonClockDrawers>();
    ASSERT_NE(cabinet, nullptr);
    TapObject("BPG_DRAWERPUZZLE_MASK");
    EXPECT_EQ(State("BPG_DRW"), VISIBLE);
    // Object names count the drawers from 1, the cabinet's methods and kClocks from 0. For n = 1
    // the sundial, kClocks[0], goes into BPG_DRWDRAWER1_MASK, and IsOpen(0) and ClockIn(0) are
    // asked.
    for (int n = 1; n <= 6; ++n) {
        // The clock is taken from the bar into the hand, then put down twice: on the closed
        // drawer, which opens and leaves it in the hand, and into the open drawer.
        screen->m_inventoryBar->AddHoldItem(Id(kClocks[n - 1]));
        // A release sooner than 300 ms after an item comes into the hand keeps it there.
        Frames(400);
        TapObject(Numbered("BPG_DRWDRAWER%d_MASK", n).c_str());
        Frames(200);
        EXPECT_TRUE(cabinet->IsOpen(n - 1)) << n;
        EXPECT_EQ(screen->m_sceneLayer->GetHeldItem(), Id(kClocks[n - 1])) << n;
        // An open drawer is a different object from a closed one, so the second click needs the
        // other name.
        TapObject(Numbered("BPG_DRWOPENDRAWER%d", n).c_str());
        Frames(200);
        EXPECT_EQ(cabinet->ClockIn(n - 1), n - 1) << n;
    }
    EXPECT_EQ(State("BPG_CLOCK_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("BPG_HEARTWOOD"), ACTIVE_PUZZLE);
    EXPECT_FALSE(SkipShown());
}

TEST_F(PuzzleScenes, TheCabinetIsSkippedOnceEveryClockIsFound)
{
    Enter("BPG");
    EXPECT_FALSE(SkipShown()) << "the clocks are still to be found";
    for (const char* clock : kClocks)
        Set(clock, INVENTORY);
    // The scene is entered a second time so that it is built with the clocks already in the
    // inventory.
    Enter("BPG");
    Skip();
    EXPECT_EQ(State("BPG_CLOCK_PUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("BPG_HEARTWOOD"), ACTIVE_PUZZLE);
    ASSERT_NE(Puzzle<CAddonClockDrawers>(), nullptr);
    EXPECT_TRUE(Puzzle<CAddonClockDrawers>()->IsSolved());
}

// --- The ferryman's coins.

void OpenTheBox(CUserData& profile)
{
    // Puts the profile where the coins can be clicked: the puzzle counts as started and each of
    // the seven coins takes clicks. Both coin tests call this before Enter.
    profile.SetState(GetResourceId("GTD_COINFLIPPUZZLE_STARTED"), STATE_TRUE);
    for (int n = 1; n <= 7; ++n)
        profile.SetState(GetResourceId(("GTD_COIN" + std::to_string(n) + "_MASK").c_str()), ACTIVE_POINT);
}

TEST_F(PuzzleScenes, TheCoinsAreAllTurnedToTails)
{
    OpenTheBox(*profile);
    Enter("GTD");
    // Ten taps from the faces the initial states give: coins 2, 4 and 6 twice, the other four
    // once. If those faces change, this list has to be worked out again.
    for (int n : {1, 3, 2, 4, 6, 2, 4, 5, 6, 7})
        TapObject(Numbered("GTD_COIN%d_MASK", n).c_str());
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(State(Numbered("GTD_TAIL%d", n).c_str()), VISIBLE) << n;
    EXPECT_EQ(State("GTD_COINFLIPPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("GTD_PAINT"), ACTIVE);
}

TEST_F(PuzzleScenes, TheCoinsAreSkipped)
{
    OpenTheBox(*profile);
    Enter("GTD");
    // One coin is turned before the skip, so the skip has to finish a row that is already in play
    // and not just an untouched one.
    TapObject("GTD_COIN1_MASK");
    Skip();
    EXPECT_EQ(State("GTD_COINFLIPPUZZLE_COMPLETED"), STATE_TRUE);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(State(Numbered("GTD_TAIL%d", n).c_str()), VISIBLE) << n;
}

// --- The stained window.

TEST_F(PuzzleScenes, TheWindowIsPaintedWithNoNeighboursAlike)
{
    Enter("WAF");
    ASSERT_NE(Puzzle<CAddonColoringPuzzle>(), nullptr);
    TapObject("WAF_1_MASK");
    EXPECT_EQ(State("WAF_1_MASK"), ACTIVE_PUZZLE); // no paint yet
    // Each paint is taken in hand and put down at the same spot, which uses it up. After all three
    // the regions change from ACTIVE_PUZZLE to ACTIVE_POINT and can be painted.
    for (const char* paint : {"INV_REDPAINT", "INV_YELLOWPAINT", "INV_BLUEPAINT"}) {
        screen->m_inventoryBar->AddHoldItem(Id(paint));
        Frames(400); // past the click-versus-drag time
        Tap(600, 620);
        Frames(200);
        EXPECT_EQ(State(paint), UTILIZED) << paint;
    }
    EXPECT_EQ(State("WAF_1_MASK"), ACTIVE_POINT);
    const char* const cans[3] = {"WAF_REDCAN_MASK", "WAF_YELLOWCAN_MASK", "WAF_BLUECAN_MASK"};
    // One can is picked, then every region that the stored colouring gives that colour is tapped.
    // Colours and regions count from 1 and both arrays from 0: colour 2 takes cans[1], the yellow
    // one, and region n is looked up at n - 1. Each region is painted once.
    for (int colour = 1; colour <= 3; ++colour) {
        TapObject(cans[colour - 1]);
        for (int n = 1; n <= CAddonColoringPuzzle::kRegions; ++n)
            if (CAddonColoringPuzzle::kStoredColouring[n - 1] == colour)
                TapObject(("WAF_" + std::to_string(n) + "_MASK").c_str());
    }
    EXPECT_EQ(State("WAF_FINISHED"), STATE_TRUE);
    Frames(1500);
    EXPECT_EQ(State("WAF_CLOCK"), ACTIVE);
}

TEST_F(PuzzleScenes, TheWindowIsSkipped)
{
    Enter("WAF");
    Skip();
    EXPECT_EQ(State("WAF_FINISHED"), STATE_TRUE);
    EXPECT_EQ(State("WAF_SKIPPED"), STATE_TRUE);
    ASSERT_NE(Puzzle<CAddonColoringPuzzle>(), nullptr);
    EXPECT_TRUE(Puzzle<CAddonColoringPuzzle>()->IsSolved());
}

// --- The marble planter.

TEST_F(PuzzleScenes, ThePlanterIsDividedByTurningItsHandles)
{
    Enter("TSB");
    ASSERT_NE(Puzzle<CAddonDividePuzzle>(), nullptr);
    // In an order that never leaves a handle over one still to be turned.
    const struct {
        const char* part;
        // Degrees clockwise from twelve o'clock. The press must land on the handle, so from has to
        // match where it stands at the start; to is the angle it is left at. The first row turns
        // its handle back from 45 to 22.2.
        float from, to;
    } turns[] = {{"TSB_HANDLE1a", 45, 22.2f}, {"TSB_HANDLE2a", 100, 79.7f}, {"TSB_HANDLE3a", 160, 94.5f},
                 {"TSB_HANDLE4a", 200, 172.1f}, {"TSB_HANDLE1b", 135, 192.2f}, {"TSB_HANDLE2b", 225, 249.1f},
                 {"TSB_HANDLE3b", 270, 297.3f}, {"TSB_HANDLE4b", 340, 318.8f}};
    for (const auto& turn : turns) {
        // Along the ring the knobs ride, about the plate's centre.
        TurnAlong(526, 361, 209, turn.from, turn.to);
        CAdventureObject* part = screen->m_sceneLayer->FindObject(Id(turn.part));
        ASSERT_NE(part, nullptr) << turn.part;
        // Pointer positions are whole pixels, and at radius 209 one pixel is about 0.27 degrees. A
        // match within 0.01 on every handle therefore means that the puzzle put the part on its
        // exact angle, not that the drag was that fine.
        EXPECT_NEAR(part->GetAngle(), turn.to, 0.01f) << turn.part;
    }
    EXPECT_EQ(State("TSB_DIVIDEPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("TSB_PAINT"), ACTIVE);
}

TEST_F(PuzzleScenes, ThePlanterIsSkipped)
{
    Enter("TSB");
    Skip();
    Frames(100);
    EXPECT_EQ(State("TSB_DIVIDEPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("TSB_PAINT"), ACTIVE);
}

// --- The seal board.

TEST_F(PuzzleScenes, TheSealsArePlacedOutOfEachOthersLines)
{
    Enter("SPD");
    auto* board = Puzzle<CAddonNQueens>();
    ASSERT_NE(board, nullptr);
    // Seals count from 0 in the puzzle and from 1 in their object names.
    for (int k = 0; k < CAddonNQueens::kStamps; ++k) {
        const std::string stamp = Numbered("SPD_STAMP0%d", k + 1);
        const QGPoint from = CentreOf(stamp.c_str());
        // Cells are 64 pixels wide with the board's corner at (352, 184). For column 1, row 2 the
        // seal is dropped at (436, 357), while the middle of that cell is (448, 344).
        const int column = CAddonNQueens::kSolved[k][0], row = CAddonNQueens::kSolved[k][1];
        // Dropped off the middle of its cell: it snaps in.
        Drag(from.x, from.y, 352 + 64 * column + 20, 184 + 64 * row + 45);
        EXPECT_EQ(board->GetCell(column, row), k) << stamp;
        CAdventureObject* object = screen->m_sceneLayer->FindObject(Id(stamp.c_str()));
        ASSERT_NE(object, nullptr);
        // The place on screen is the object's rectangle plus the shift stored in the profile, so
        // both are added. A settled seal sits 4 pixels inside its cell: for column 1 its left edge
        // is at 352 + 64 + 4 = 420.
        EXPECT_EQ(object->m_rect.left + profile->GetPosition(Id(stamp.c_str())).first, 352 + 64 * column + 4) << stamp;
        EXPECT_EQ(object->m_rect.top + profile->GetPosition(Id(stamp.c_str())).second, 184 + 64 * row + 4) << stamp;
    }
    EXPECT_EQ(State("SPD_NQUEENSPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("SPD_STAMP01"), VISIBLE_POSITION);
    EXPECT_EQ(State("SPD_KEY"), ACTIVE);
}

TEST_F(PuzzleScenes, ASealInLineIsRedAndTheBoardIsSkipped)
{
    Enter("SPD");
    auto* board = Puzzle<CAddonNQueens>();
    ASSERT_NE(board, nullptr);
    const QGPoint first = CentreOf("SPD_STAMP01");
    Drag(first.x, first.y, 352 + 32, 184 + 32);
    const QGPoint second = CentreOf("SPD_STAMP02");
    // Column 3, row 3 lies on the same diagonal as the first seal in column 0, row 0. Both are
    // dropped in the middle of their cells, at (384, 216) and (576, 408), and each must be marked
    // as in conflict.
    Drag(second.x, second.y, 352 + 64 * 3 + 32, 184 + 64 * 3 + 32);
    EXPECT_TRUE(board->HasConflict(0));
    EXPECT_TRUE(board->HasConflict(1));
    Skip();
    EXPECT_EQ(State("SPD_NQUEENSPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("SPD_KEY"), ACTIVE);
    // The skip has to move the seals out of each other's lines, so a conflict from before it must
    // be gone as well.
    EXPECT_FALSE(board->HasConflict(0));
}

// --- The block tray.

TEST_F(PuzzleScenes, TheTrayIsFilledWithItsThirteenBlocks)
{
    Enter("PCC");
    auto* tray = Puzzle<CAddonPhit>();
    ASSERT_NE(tray, nullptr);
    for (int p = 0; p < CAddonPhit::kPieces; ++p) {
        const std::string box = Numbered("PCC_BOX%d", p + 1);
        CAdventureObject* piece = screen->m_sceneLayer->FindObject(Id(box.c_str()));
        ASSERT_NE(piece, nullptr) << box;
        // Taken by the middle of its first cell, so that the block itself is under the pointer.
        int k = 0;
        // Finds the first filled cell of the shape's top row. That row must hold an X, since
        // nothing else ends the scan. When the X is in the second place, k is 1 and the press goes
        // to left + 7 + 50 + 25.
        while (CAddonPhit::kShapes[p][0][k] != 'X')
            ++k;
        const int x0 = piece->m_rect.left + 7 + 50 * k + 25, y0 = piece->m_rect.top + 25;
        // Let go with its top left cell a little below and right of the cell's corner.
        const int dx = 295 + 50 * CAddonPhit::kSolved[p][0] - piece->m_rect.left - 2 + 4;
        // The way down from where the block lies to its solved row, plus 6. With its top at 100
        // and a solved row of 2 this is 250 + 100 - 100 + 6 = 256, so the block is let go at 356,
        // six pixels below the row's line at 350. The tray has to pull it in.
        const int dy = 250 + 50 * CAddonPhit::kSolved[p][1] - piece->m_rect.top + 6;
        Drag(x0, y0, x0 + dx, y0 + dy);
        // Asked after each block, so one that did not settle is named before the later ones are
        // placed around it.
        EXPECT_EQ(profile->GetState(Id(Numbered("PCC_PIECE%d_LOCKED", p + 1).c_str())), STATE_TRUE) << box;
    }
    for (int i = 0; i < CAddonPhit::kColumns; ++i)
        for (int j = 0; j < CAddonPhit::kRows; ++j)
            EXPECT_TRUE(tray->IsOccupied(i, j)) << i << "," << j;
    EXPECT_EQ(State("PCC_PHITPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("PCC_WATCH"), ACTIVE);
    // A block of the filled tray is no longer picked up.
    Drag(295 + 25, 250 + 25, 100, 600);
    // The drag pressed at (320, 275), in the middle of cell (0, 0). Piece 12 is named here as the
    // block lying there, so this line has to follow if the stored solution changes.
    EXPECT_EQ(State("PCC_PIECE12_LOCKED"), STATE_TRUE);
    EXPECT_TRUE(tray->IsOccupied(0, 0));
}

TEST_F(PuzzleScenes, TheTrayIsSkipped)
{
    Enter("PCC");
    Skip();
    EXPECT_EQ(State("PCC_PHITPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("PCC_WATCH"), ACTIVE);
    for (int p = 1; p <= CAddonPhit::kPieces; ++p)
        EXPECT_EQ(State(Numbered("PCC_PIECE%d_LOCKED", p).c_str()), STATE_TRUE) << p;
}

// --- The prow's rings.

TEST_F(PuzzleScenes, TheRingsAreTurnedInLineAndSettle)
{
    Enter("SJC");
    ASSERT_NE(Puzzle<CAddonRotatingDiscs>(), nullptr);
    // The rings can't be turned until the hinge is oiled, so the can is put in the hand and used
    // first. The assertion on ACTIVE_ROTATE stops the test here if that failed.
    screen->m_inventoryBar->AddHoldItem(Id("INV_OILCAN"));
    Frames(400); // past the click-versus-drag time
    TapObject("SJC_HINGE");
    Frames(200);
    ASSERT_EQ(State("SJC_WOODPUZZLEPIECE1"), ACTIVE_ROTATE);
    const struct {
        const char* ring;
        // How far from the centre at (512, 384) the ring is grabbed, and the angle it stands at to
        // begin with.
        float radius, angle;
    } rings[] = {{"SJC_WOODPUZZLEPIECE1", 170, 40},
                 {"SJC_WOODPUZZLEPIECE2", 128, 130},
                 {"SJC_WOODPUZZLEPIECE3", 85, 250},
                 {"SJC_WOODPUZZLEPIECE4", 42, 310}};
    for (const auto& ring : rings) {
        // Asked before each ring is turned, the last included, so the puzzle can't count as
        // complete before all four are in line.
        EXPECT_NE(State("SJC_DISCPUZZLE_COMPLETE"), STATE_TRUE) << ring.ring;
        // Turned back the shorter way to 0, the pointer moving along the ring's band.
        const float turn = ring.angle > 180 ? 360 - ring.angle : -ring.angle;
        // The pointer starts at three o'clock whichever ring it holds, since the change of angle
        // is what turns the ring. The first ring, at 40, moves it from 90 back to 50; the third,
        // at 250, moves it on from 90 to 200.
        TurnAlong(512, 384, ring.radius, 90, 90 + turn);
        CAdventureObject* object = screen->m_sceneLayer->FindObject(Id(ring.ring));
        ASSERT_NE(object, nullptr);
        // At radius 42 one pixel is about 1.4 degrees, so the innermost ring can't be placed more
        // finely than this by hand. The tolerance of 2 degrees leaves room for that.
        EXPECT_LT(CAddonRotatingDiscs::DistanceToZero(object->GetAngle()), 2.0f) << ring.ring;
    }
    EXPECT_EQ(State("SJC_DISCPUZZLE_COMPLETE"), STATE_TRUE);
    EXPECT_EQ(State("SJC_WOODPUZZLEPIECE1"), VISIBLE_ROTATE);
    // The rings settle in the puzzle's effects, which go when they end.
    EXPECT_NE(screen->m_sceneLayer->FindFrameProcessor(Id("SJC_ANI_FINAL_ROTATE")), nullptr);
    Frames(2000);
    EXPECT_EQ(screen->m_sceneLayer->FindFrameProcessor(Id("SJC_ANI_FINAL_ROTATE")), nullptr);
    // Their end reaches the scene, which shows the carving's code.
    ASSERT_NE(screen->m_sceneLayer->m_descBubble, nullptr);
    // The same three numbers as the SJA combination in the Locks suite; the two have to change
    // together.
    EXPECT_STREQ(screen->m_sceneLayer->m_descBubble->m_text.c_str(), "Carved beneath: 3 1 4.");
}

TEST_F(PuzzleScenes, TheRingsAreSkipped)
{
    Enter("SJC");
    Skip();
    EXPECT_EQ(State("SJC_DISCPUZZLE_COMPLETE"), STATE_TRUE);
    EXPECT_EQ(State("SJC_WOODPUZZLEPIECE1"), VISIBLE_ROTATE);
}

// --- The wall safe.

std::string SafeButton(int button, const char* part)
{
    // Buttons count from 0 and their names from 1, so index 4 with "DOWN" gives BPI_BTN5DOWN. The
    // open button has a word in place of a number.
    return "BPI_BTN" + (button == CAddonSafecracker::kOpenButton ? std::string("OPEN") : std::to_string(button + 1)) +
           part;
}

TEST_F(PuzzleScenes, TheSafeOpensToItsPathAndAWrongPressSpringsItBack)
{
    Enter("BPI");
    auto* safe = Puzzle<CAddonSafecracker>();
    ASSERT_NE(safe, nullptr);
    EXPECT_TRUE(SkipShown());
    // The open button first: every button is locked, then comes back up.
    TapObject(SafeButton(CAddonSafecracker::kOpenButton, "_MASK").c_str());
    // Read before any further frame is run: the buttons have to be locked by the press itself, and
    // the frames after it bring them back.
    EXPECT_EQ(State("BPI_BTN1_MASK"), INVISIBLE);
    Frames(1500);
    EXPECT_EQ(State("BPI_BTN1_MASK"), ACTIVE_POINT);
    EXPECT_EQ(State("BPI_BTNOPENDOWN"), INVISIBLE);
    // Worked out by the helper and compared with the puzzle's own path before any button of it is
    // pressed. The exact length of 20 guards against an empty or short order that would press too
    // little.
    const std::vector<int> order = ReadTheDoor(*safe);
    ASSERT_EQ(order.size(), 20u);
    EXPECT_EQ(std::vector<int>(safe->GetPath().begin(), safe->GetPath().end()), order);
    for (int button : order) {
        TapObject(SafeButton(button, "_MASK").c_str());
        EXPECT_EQ(State(SafeButton(button, "DOWN").c_str()), VISIBLE) << button;
    }
    EXPECT_EQ(State("BPI_SAFECRACKERPUZZLE_COMPLETE"), STATE_TRUE);
    EXPECT_FALSE(SkipShown());
    Frames(1500);
    EXPECT_EQ(State("BPI_CLOCK"), ACTIVE);
    TapObject("BPI_CLOCK");
    Frames(1500);
    EXPECT_EQ(State("INV_DIGITALCLOCK"), INVENTORY);
}

TEST_F(PuzzleScenes, TheSafeIsSkipped)
{
    Enter("BPI");
    Skip();
    EXPECT_EQ(State("BPI_SAFECRACKERPUZZLE_COMPLETE"), STATE_TRUE);
    EXPECT_EQ(State("BPI_BTNOPENDOWN"), VISIBLE);
    EXPECT_EQ(State("BPI_CLOCK"), ACTIVE);
}

// --- The floor mosaic.

TEST_F(PuzzleScenes, TheScarabsAreTurnedUntilEveryMarkerGlows)
{
    Enter("BMG");
    ASSERT_NE(Puzzle<CAddonScarabPuzzle>(), nullptr);
    EXPECT_TRUE(SkipShown());
    // Taps for squares 1 to 4 from the way they lie at the start, 14 in all. The figures hold for
    // the starting turns in the initial states and have to be found again if those change.
    const int turns[4] = {6, 4, 1, 3};
    for (int k = 1; k <= 4; ++k)
        for (int i = 0; i < turns[k - 1]; ++i) {
            TapObject(Numbered("BMG_SQUARE0%d_MASK", k).c_str());
            Frames(60);
        }
    EXPECT_EQ(State("BMG_SCARABPUZZLE_COMPLETED"), STATE_TRUE);
    for (const char* glow : {"BMG_GLOW02", "BMG_GLOW03", "BMG_GLOW04", "BMG_GLOW05", "BMG_GLOW06", "BMG_GLOW07",
                             "BMG_GLOW08", "BMG_GLOW09"})
        EXPECT_EQ(State(glow), VISIBLE) << glow;
    EXPECT_EQ(State("BMG_SQUARE01_MASK"), INVISIBLE); // no more turning, no more completions
    EXPECT_FALSE(SkipShown());
    Frames(500);
    EXPECT_EQ(State("BMG_COMPARTMENT"), ACTIVE);
    TapObject("BMG_COMPARTMENT");
    Frames(1500);
    EXPECT_EQ(State("INV_SUNDIAL"), INVENTORY);
}

TEST_F(PuzzleScenes, TheScarabsAreSkipped)
{
    Enter("BMG");
    Skip();
    EXPECT_EQ(State("BMG_SCARABPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("BMG_SCARAB_PUZZLE01"), 8);
    EXPECT_EQ(State("BMG_COMPARTMENT"), ACTIVE);
}

// --- The star chart.

TEST_F(PuzzleScenes, TheStarFigureIsDrawnInOneStroke)
{
    Enter("BPJ");
    ASSERT_NE(Puzzle<CAddonStarPathPuzzle>(), nullptr);
    // The chart has to be in the hand and put on the frame before the dots take clicks; the two
    // state checks below show that it did so.
    screen->m_inventoryBar->AddHoldItem(Id("INV_STARCHART"));
    Frames(400); // past the click-versus-drag time
    TapObject("BPJ_FRAME");
    Frames(300);
    EXPECT_EQ(State("BPJ_CHART"), VISIBLE);
    EXPECT_EQ(State("BPJ_DOT1_MASK"), ACTIVE_POINT);
    EXPECT_TRUE(SkipShown());
    // A stroke that gets stuck at dot 1 starts over.
    for (int dot : {1, 4, 2, 3, 5})
        TapObject(Numbered("BPJ_DOT%d_MASK", dot).c_str());
    EXPECT_EQ(State("BPJ_LINE5"), VISIBLE);
    // The stroke 1, 4, 2, 3, 5 closes back at dot 1, whose two lines, to 4 and to 5, are then both
    // used. With no way on, the drawn lines must be wiped and a new start offered.
    TapObject("BPJ_LINE2_MASK"); // back to 1 along its line
    Frames(300);
    EXPECT_EQ(State("BPJ_LINE5"), INVISIBLE);
    EXPECT_EQ(State("BPJ_DOT14_MASK"), ACTIVE_POINT);
    // 28 dots make 27 lines, each drawn once. Dots 14 and 15 are the two with an odd number of
    // lines, five each, so a single stroke has to start at one of them and end at the other. That
    // is why the attempt from dot 1 could not work.
    for (int dot : {14, 5, 1, 4, 2, 3, 5, 7, 9, 11, 13, 10, 12, 9, 14, 6, 8, 14, 15, 16, 19, 22, 15, 20, 17, 21, 18, 15})
        TapObject(Numbered("BPJ_DOT%d_MASK", dot).c_str());
    EXPECT_EQ(State("BPJ_STARPATHPUZZLE_COMPLETED"), STATE_TRUE);
    for (int line = 1; line <= 27; ++line)
        EXPECT_EQ(State(Numbered("BPJ_LINE%d", line).c_str()), VISIBLE) << line;
    Frames(1500);
    EXPECT_EQ(State("INV_HEARTGEAR"), INVENTORY);
}

TEST_F(PuzzleScenes, TheStarFigureIsSkipped)
{
    // Stands for the chart having been hung on an earlier visit, so the skip is offered without
    // using the item first.
    Set("BPJ_CHART", VISIBLE);
    Enter("BPJ");
    Skip();
    EXPECT_EQ(State("BPJ_STARPATHPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("BPJ_LINE27"), VISIBLE);
    Frames(1500);
    EXPECT_EQ(State("INV_HEARTGEAR"), INVENTORY);
}

// --- The symbol mosaic.

TEST_F(PuzzleScenes, TheFiveSingleSymbolsAreMarked)
{
    Enter("SPE");
    auto* mosaic = Puzzle<CAddonUniquePuzzle>();
    ASSERT_NE(mosaic, nullptr);
    ASSERT_TRUE(mosaic->IsDealt());
    EXPECT_EQ(mosaic->GetSymbols().size(), 20u);
    // The sheet covers the mosaic. Taking it off hides SPE_GRID_MASK, and the cells can be marked
    // from then on.
    TapObject("SPE_SHEET");
    EXPECT_EQ(State("SPE_GRID_MASK"), INVISIBLE);
    // The symbols that occur once, found by counting the board.
    std::map<int, int> counts;
    // The board is dealt at random, so the answer is counted from it: a cell belongs to the
    // solution when its symbol occurs once among the 100.
    for (int symbol : mosaic->GetBoard())
        ++counts[symbol];
    std::vector<int> singles;
    for (int cell = 0; cell < 100; ++cell)
        if (counts[mosaic->GetBoard()[cell]] == 1)
            singles.push_back(cell);
    ASSERT_EQ(singles.size(), 5u);
    // Cells are numbered down the columns: cell 37 is column 3, row 7.
    auto tapCell = [&](int cell) { Tap(CAddonUniquePuzzle::CentreX(cell / 10), CAddonUniquePuzzle::CentreY(cell % 10)); };
    // A wrong mark, and the handle takes it away.
    const int wrong = singles[0] == 0 ? 1 : 0;
    tapCell(wrong);
    EXPECT_TRUE(mosaic->IsMarked(wrong));
    TapObject("SPE_HANDLE");
    // The handle must clear the mark, so that the five taps that follow leave just the right cells
    // marked.
    EXPECT_FALSE(mosaic->IsMarked(wrong));
    for (int cell : singles)
        tapCell(cell);
    EXPECT_EQ(State("SPE_UNIQUEPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_EQ(State("SPE_GRID_MASK"), VISIBLE);
    EXPECT_FALSE(SkipShown());
    Frames(500);
    TapObject("SPE_NICHE");
    Frames(1500);
    EXPECT_EQ(State("INV_WINDINGKEY"), INVENTORY);
}

TEST_F(PuzzleScenes, TheSymbolMosaicIsSkipped)
{
    Enter("SPE");
    TapObject("SPE_SHEET");
    Skip();
    EXPECT_EQ(State("SPE_UNIQUEPUZZLE_COMPLETED"), STATE_TRUE);
    ASSERT_NE(Puzzle<CAddonUniquePuzzle>(), nullptr);
    EXPECT_TRUE(Puzzle<CAddonUniquePuzzle>()->IsSolved());
    EXPECT_EQ(State("SPE_NICHE"), ACTIVE);
}

// --- The ways into the close-ups.

// A close-up's way in sparkles while its puzzle waits, and no more once it is solved; it still
// leads there.
TEST_F(PuzzleScenes, ASolvedCloseUpsWayInSparklesNoMore)
{
    const struct {
        const char* scene;
        // A state set before the first visit, or nullptr when the way is open from the start. For
        // BPG it is the completion of another puzzle.
        const char* opened; // what opens the way, when something must
        // The completion state of the puzzle in the close-up, set directly instead of playing it.
        const char* solved;
        const char* closeUp;
    } ways[] = {
        {"BMB", "BMB_FUSEBOX_OPEN", "BMH_WIREPUZZLE_COMPLETED", "BMH"},
        {"BPG", "BPJ_STARPATHPUZZLE_COMPLETED", "BPI_SAFECRACKERPUZZLE_COMPLETE", "BPI"},
        {"OSA", nullptr, "TSB_DIVIDEPUZZLE_COMPLETED", "TSB"},
        {"OSB", nullptr, "OSD_PUZZLE_COMPLETED", "OSD"},
        {"PAB", nullptr, "PCC_PHITPUZZLE_COMPLETED", "PCC"},
        {"SJA", nullptr, "SJC_DISCPUZZLE_COMPLETE", "SJC"},
    };
    // Captures by reference, so it looks at whatever screen the last Enter made. A scene without a
    // marker and one whose marker has stopped both count as not sparkling.
    const auto sparkling = [&] {
        const CQGParticleEngine* marker = screen->m_sceneLayer->m_puzzleMarker;
        return marker != nullptr && marker->m_emitting;
    };
    // Finds an enabled exit to the close-up; a disabled one counts as none. The return type is
    // written out because the two returns, a pointer and nullptr, would otherwise not agree. The
    // pointer belongs to the scene, so it is used before the next Enter.
    const auto wayIn = [&](const char* closeUp) -> const CAdventureNavigation* {
        for (const auto& exit : screen->m_sceneLayer->m_scene->GetNavigations())
            if (exit->m_enabled && exit->m_destination == CQGString(closeUp))
                return exit.get();
        return nullptr;
    };
    for (const auto& way : ways) {
        if (way.opened)
            Set(way.opened, STATE_TRUE);
        Enter(way.scene);
        EXPECT_TRUE(sparkling()) << way.scene;
        // The scene is entered again after this so that it is built with the puzzle solved. One
        // profile serves the whole loop, so the states set for earlier rows stay set for the later
        // ones.
        Set(way.solved, STATE_TRUE);
        Enter(way.scene);
        EXPECT_FALSE(sparkling()) << way.scene << " after " << way.solved;
        EXPECT_NE(wayIn(way.closeUp), nullptr) << way.scene << " still leads to " << way.closeUp;
    }
}

} // namespace
