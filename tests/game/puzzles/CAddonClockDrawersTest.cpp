/*
 * Plays the cabinet of six drawers and six clocks through its click, drop and hint handlers, with
 * a PuzzleTestHost standing in for the scene. The fixture builds the masks, open drawers, covers
 * and clock pictures, and the tests then read the outcome from the host's states, held item,
 * sounds and events. A drawer has to be open before it takes a clock, one drawer at most is open,
 * and the puzzle is solved when drawer n shows clock n for all six.
 */
#include "game/puzzles/CAddonClockDrawers.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Indexed by clock in the same order as kItems, which is also the number ClockIn returns. The
// fifth names differ in more than their prefix, so neither table can be derived from the other.
const char* const kPlaced[6] = {"BPG_DRWSUNDIALPLACED",       "BPG_DRWHOURGLASSPLACED",
                                "BPG_DRWPOCKETWATCHPLACED",   "BPG_DRWPENDULUMCLOCKPLACED",
                                "BPG_DRWELECTROMECHANICALCLOCKPLACED", "BPG_DRWDIGITALCLOCKPLACED"};
const char* const kItems[6] = {"INV_SUNDIAL",       "INV_HOURGLASS",       "INV_POCKETWATCH",
                               "INV_PENDULUMCLOCK", "INV_MECHANICALCLOCK", "INV_DIGITALCLOCK"};

// These helpers count clocks and drawers from 1, as the object names do, while IsOpen and ClockIn
// count from 0. Placed(2, 1) gives BPG_DRWHOURGLASSPLACED1, and that clock in that drawer reads as
// ClockIn(0) == 1.
std::string Drawer(const char* prefix, int n, const char* suffix = "") { return prefix + std::to_string(n) + suffix; }
int32_t Item(int clock) { return GetResourceId(kItems[clock - 1]); }
std::string Placed(int clock, int drawer) { return kPlaced[clock - 1] + std::to_string(drawer); }

class ClockDrawers : public testing::Test {
protected:
    void SetUp() override
    {
        // Each drawer gets a picture for every clock, 36 in all; with all of them hidden the
        // cabinet starts closed and empty.
        for (int n = 1; n <= 6; ++n) {
            host.AddObject(Drawer("BPG_DRWDRAWER", n, "_MASK").c_str(), ACTIVE_POINT);
            host.AddObject(Drawer("BPG_DRWOPENDRAWER", n).c_str(), INVISIBLE);
            for (int k = 1; k <= 6; ++k)
                host.AddObject(Placed(k, n).c_str(), INVISIBLE);
        }
        // Drawers 3 and 4 have two covers and the others one, so the names are listed rather than
        // built from the number.
        for (const char* cover : {"BPG_DRWDRAWER1COVER", "BPG_DRWDRAWER2COVER", "BPG_DRWDRAWER3COVER1",
                                  "BPG_DRWDRAWER3COVER2", "BPG_DRWDRAWER4COVER1", "BPG_DRWDRAWER4COVER2",
                                  "BPG_DRWDRAWER5COVER", "BPG_DRWDRAWER6COVER"})
            host.AddObject(cover, INVISIBLE);
        host.AddObject("BPG_DRAWERPUZZLE_MASK", ACTIVE_PUZZLE);
        host.Attach(puzzle);
    }
    bool ClickMask(int n) { return puzzle.OnObjectClick(GetResourceId(Drawer("BPG_DRWDRAWER", n, "_MASK").c_str()), 0, 0); }
    bool ClickOpen(int n) { return puzzle.OnObjectClick(GetResourceId(Drawer("BPG_DRWOPENDRAWER", n).c_str()), 0, 0); }
    // Drops the clock in hand on the drawer's open picture (or its mask when closed).
    bool Drop(int clock, int n)
    {
        // The held item is set as well as passed, because the tests afterwards read from the host
        // what is left in the hand.
        host.m_held = Item(clock);
        const std::string target = puzzle.IsOpen(n - 1) ? Drawer("BPG_DRWOPENDRAWER", n) : Drawer("BPG_DRWDRAWER", n, "_MASK");
        return puzzle.OnItemDrop(Item(clock), GetResourceId(target.c_str()), 0, 0);
    }
    int OpenCount()
    {
        int open = 0;
        for (int n = 0; n < 6; ++n)
            open += puzzle.IsOpen(n) ? 1 : 0;
        return open;
    }

    // Declared before the puzzle, so the host is destroyed after it and outlives the addon
    // attached to it.
    PuzzleTestHost host;
    CAddonClockDrawers puzzle;
};

TEST_F(ClockDrawers, TheStartMaskStartsThePuzzle)
{
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("BPG_DRAWERPUZZLE_MASK"), 0, 0));
    EXPECT_EQ(host.State("BPG_DRW"), VISIBLE);
    EXPECT_EQ(host.State("BPG_GOAL_DRAWERS"), STATE_TRUE);
    EXPECT_EQ(host.m_refreshes, 1);
    EXPECT_TRUE(host.m_sounds.empty());
}

TEST_F(ClockDrawers, OneDrawerIsOpenAtATime)
{
    EXPECT_TRUE(ClickMask(3));
    EXPECT_TRUE(puzzle.IsOpen(2));
    EXPECT_EQ(host.State("BPG_DRWDRAWER3COVER1"), VISIBLE);
    EXPECT_EQ(host.State("BPG_DRWDRAWER3COVER2"), VISIBLE);
    EXPECT_TRUE(ClickMask(4));
    EXPECT_EQ(OpenCount(), 1);
    EXPECT_TRUE(puzzle.IsOpen(3));
    EXPECT_EQ(host.State("BPG_DRWDRAWER3COVER1"), INVISIBLE);
    // An open empty drawer shuts.
    EXPECT_TRUE(ClickOpen(4));
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_EQ(host.State("BPG_DRWDRAWER4COVER2"), INVISIBLE);
    // Two opens and one shut: drawer 3 closing because drawer 4 opens adds no shut sound of its
    // own.
    EXPECT_EQ(host.m_sounds, (std::vector<int32_t>{GetResourceId("OGG_DRAWER_OPEN"), GetResourceId("OGG_DRAWER_OPEN"),
                                                   GetResourceId("OGG_DRAWER_SHUT")}));
}

TEST_F(ClockDrawers, AClockDroppedOnAClosedDrawerOnlyOpensIt)
{
    // False does not mean that nothing happened: the drawer opens, and m_keptInHand tells that the
    // clock was not used up.
    EXPECT_FALSE(Drop(2, 5));
    EXPECT_TRUE(puzzle.IsOpen(4));
    EXPECT_EQ(puzzle.ClockIn(4), -1);
    EXPECT_TRUE(host.m_keptInHand);
    EXPECT_EQ(host.m_held, Item(2));
    EXPECT_NE(host.GetState(Item(2)), UTILIZED);
}

TEST_F(ClockDrawers, ClocksChangePlacesAndTheOneTakenBackIsCarriedAgain)
{
    ClickMask(1);
    host.SetState(Item(2), INVENTORY);
    EXPECT_FALSE(Drop(2, 1));
    EXPECT_EQ(puzzle.ClockIn(0), 1);
    EXPECT_EQ(host.GetState(Item(2)), UTILIZED);
    EXPECT_FALSE(host.m_keptInHand);

    host.SetState(Item(1), INVENTORY);
    // Drawer 1 still holds clock 2, so this drop swaps them: clock 1 goes in and is UTILIZED,
    // clock 2 returns to INVENTORY and to the hand.
    EXPECT_FALSE(Drop(1, 1));
    EXPECT_EQ(puzzle.ClockIn(0), 0);
    EXPECT_EQ(host.State(Placed(2, 1).c_str()), INVISIBLE);
    EXPECT_EQ(host.m_held, Item(2));
    EXPECT_EQ(host.GetState(Item(2)), INVENTORY);
    EXPECT_EQ(host.GetState(Item(1)), UTILIZED);
    EXPECT_TRUE(host.m_keptInHand);

    // A click on the open drawer takes its clock out into the hand.
    host.m_held = -1;
    // Cleared so that the check below sees only what the click does; taking a clock out by a click
    // must not set the flag.
    host.m_keptInHand = false;
    EXPECT_TRUE(ClickOpen(1));
    EXPECT_EQ(puzzle.ClockIn(0), -1);
    EXPECT_EQ(host.m_held, Item(1));
    EXPECT_EQ(host.GetState(Item(1)), INVENTORY);
    EXPECT_FALSE(host.m_keptInHand);
}

TEST_F(ClockDrawers, OtherItemsMeanNothingToTheDrawers)
{
    // One half of the pair is wrong each time: first a foreign item on a real drawer, then a real
    // clock on a foreign object.
    host.m_held = GetResourceId("INV_FUSE");
    EXPECT_FALSE(puzzle.OnItemDrop(host.m_held, GetResourceId("BPG_DRWDRAWER1_MASK"), 0, 0));
    EXPECT_FALSE(puzzle.OnItemDrop(Item(1), GetResourceId("BPG_HEARTWOOD"), 0, 0));
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_TRUE(host.m_sounds.empty());
}

TEST_F(ClockDrawers, SolvedWhenEachDrawerShowsItsOwnClockFirst)
{
    for (int n = 1; n <= 6; ++n) {
        ClickMask(n);
        Drop(n, n);
        // Five right clocks must raise nothing; the event comes once, with the sixth drop.
        EXPECT_EQ(host.CountEvents("BPG_CLOCK_PUZZLE_COMPLETED"), n == 6 ? 1 : 0) << n;
    }
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.State("BPG_DRWOPENDRAWER6"), VISIBLE);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(host.State(Drawer("BPG_DRWDRAWER", n, "_MASK").c_str()), INVISIBLE) << n;
    // Solved, the cabinet leaves clicks to the scene.
    EXPECT_FALSE(ClickOpen(6));

    // The first visible clock of a drawer is the one that counts.
    host.FindObject(GetResourceId(Placed(1, 2).c_str()))->m_state = VISIBLE;
    // Drawer 2 now shows clocks 1 and 2, and the lower one wins. Changing a picture alone undoes
    // the solution, so IsSolved follows the pictures and not a remembered result.
    EXPECT_FALSE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.ClockIn(1), 0);
}

TEST_F(ClockDrawers, TheHintIsTheHelpTextOnlyWhileThePuzzleIsInPlay)
{
    const struct {
        int32_t goal, cabinet;
        bool answered;
    } cases[] = {{STATE_TRUE, VISIBLE, true}, {0, VISIBLE, false}, {STATE_TRUE, INVISIBLE, false}};
    for (const auto& c : cases) {
        host.SetStateByName("WAE_GOAL_FIND_STOPS", c.goal);
        host.SetStateByName("BPG_DRW", c.cabinet);
        // Starts true, so the answered case proves that Hint itself sets it to false.
        bool consumed = true;
        EXPECT_EQ(puzzle.Hint(0, consumed), c.answered);
        if (c.answered) {
            EXPECT_FALSE(consumed);
        }
    }
    // One entry after three calls: the two refused hints showed no text.
    ASSERT_EQ(host.m_help.size(), 1u);
    EXPECT_EQ(host.m_help[0].first, GetResourceId("BPG_STRING_PUZZLE_HELP"));
}

} // namespace
