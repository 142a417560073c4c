/*
 * Drives the window painting puzzle through a test host, where masks, coloured panes, can glows
 * and the latch are objects found by resource name. A test lights a can's glow, clicks region
 * masks, then reads the outcome from the puzzle's colours, the object states and the host's
 * recorded events and sounds. Object names count regions from 1 while the puzzle counts from 0, so
 * a click on region 5 is checked as index 4. The fixture fills the host before attaching the
 * puzzle, and each test gets a fresh pair.
 */
#include "game/puzzles/CAddonColoringPuzzle.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kCans[3] = {"RED", "YELLOW", "BLUE"};

// Colours run from 1 to 3 here, so 0 must not be passed: it would index before the array. Pane(1,
// 5) gives WAF_RED5.
std::string Pane(int colour, int region) { return std::string("WAF_") + kCans[colour - 1] + std::to_string(region); }
std::string Mask(int region) { return "WAF_" + std::to_string(region) + "_MASK"; }
std::string Glow(int colour) { return std::string("WAF_") + kCans[colour - 1] + "CANGLOW"; }

class ColoringPuzzle : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= CAddonColoringPuzzle::kRegions; ++n) {
            host.AddObject(Mask(n).c_str(), ACTIVE_POINT);
            for (int c = 1; c <= 3; ++c)
                host.AddObject(Pane(c, n).c_str(), INVISIBLE);
        }
        for (int c = 1; c <= 3; ++c) {
            host.AddObject(Glow(c).c_str(), INVISIBLE);
            host.AddObject((std::string("WAF_") + kCans[c - 1] + "CAN_MASK").c_str(), ACTIVE_POINT);
        }
        host.AddObject("WAF_LATCH_MASK", ACTIVE);
        host.Attach(puzzle);
    }
    // Writes the glows directly instead of clicking a can. Colour 0 matches none of them, so all
    // three go dark and the next click erases.
    void PickCan(int colour)
    {
        for (int c = 1; c <= 3; ++c)
            host.FindObject(GetResourceId(Glow(c).c_str()))->m_state = c == colour ? VISIBLE : INVISIBLE;
    }
    bool Click(int region) { return puzzle.OnObjectClick(GetResourceId(Mask(region).c_str()), 0, 0); }
    // Paints every region with the colouring, one can at a time.
    void PaintAll(const int32_t (&colouring)[CAddonColoringPuzzle::kRegions])
    {
        for (int c = 1; c <= 3; ++c) {
            PickCan(c);
            for (int n = 1; n <= CAddonColoringPuzzle::kRegions; ++n)
                if (colouring[n - 1] == c)
                    Click(n);
        }
    }
    // Checks the masks, glows, can masks and latch. The coloured panes are left out, as they hold
    // the finished picture.
    void ExpectLocked()
    {
        for (int n = 1; n <= CAddonColoringPuzzle::kRegions; ++n)
            EXPECT_EQ(host.State(Mask(n).c_str()), INVISIBLE) << n;
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(host.State(Glow(c).c_str()), INVISIBLE);
            EXPECT_EQ(host.State((std::string("WAF_") + kCans[c - 1] + "CAN_MASK").c_str()), INVISIBLE);
        }
        EXPECT_EQ(host.State("WAF_LATCH_MASK"), INVISIBLE);
    }

    PuzzleTestHost host;
    CAddonColoringPuzzle puzzle;
};

TEST_F(ColoringPuzzle, TheNeighbourMapIsSymmetric)
{
    const auto& map = puzzle.GetNeighbourMap();
    ASSERT_EQ(map.size(), 37u);
    for (const auto& [region, neighbours] : map) {
        EXPECT_FALSE(neighbours.empty()) << region + 1;
        // A region listed beside itself would clash with its own colour, and no colouring could
        // pass.
        EXPECT_EQ(neighbours.count(region), 0u) << region + 1;
        // at() throws for a region that is not a key, so a neighbour outside the map fails the
        // test just as a one-sided pair does.
        for (int other : neighbours)
            EXPECT_EQ(map.at(other).count(region), 1u) << region + 1 << " and " << other + 1;
    }
    EXPECT_EQ(map.at(4), (std::set<int>{1, 2, 5, 12, 14, 18, 19, 28}));
}

TEST_F(ColoringPuzzle, AClickPaintsWithTheGlowingCanAndWithoutOneErases)
{
    PickCan(1);
    EXPECT_TRUE(Click(5));
    EXPECT_EQ(puzzle.GetColour(4), CAddonColoringPuzzle::COLOUR_RED);
    PickCan(3);
    EXPECT_TRUE(Click(5));
    EXPECT_EQ(puzzle.GetColour(4), CAddonColoringPuzzle::COLOUR_BLUE);
    EXPECT_EQ(host.State("WAF_RED5"), INVISIBLE);
    EXPECT_EQ(host.State("WAF_BLUE5"), VISIBLE);
    PickCan(0);
    EXPECT_TRUE(Click(5));
    EXPECT_EQ(puzzle.GetColour(4), CAddonColoringPuzzle::COLOUR_NONE);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(host.State(Pane(c, 5).c_str()), INVISIBLE);
    EXPECT_EQ(host.m_sounds.size(), 3u);
}

TEST_F(ColoringPuzzle, PanesWaitingForPaintAskForIt)
{
    // This state on the mask outranks the glowing can: the click is consumed and raises the
    // request, but no colour is stored.
    host.FindObject(GetResourceId(Mask(9).c_str()))->m_state = ACTIVE_PUZZLE;
    PickCan(2);
    EXPECT_TRUE(Click(9));
    EXPECT_EQ(host.CountEvents("WAF_NEED_PAINT"), 1);
    EXPECT_EQ(puzzle.GetColour(8), CAddonColoringPuzzle::COLOUR_NONE);
}

TEST_F(ColoringPuzzle, OnlyAProperColouringFinishesTheWindow)
{
    int32_t wrong[CAddonColoringPuzzle::kRegions];
    for (int n = 0; n < CAddonColoringPuzzle::kRegions; ++n)
        wrong[n] = CAddonColoringPuzzle::kStoredColouring[n];
    wrong[0] = wrong[1]; // regions 1 and 2 are neighbours
    PaintAll(wrong);
    // Region 1 alone departs from the stored colouring, so it is the clash that holds the window
    // back, not a missing pane.
    EXPECT_FALSE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("WAF_FINISH"), 0);
    // The latch jiggles and the click still reaches the scene.
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("WAF_LATCH_MASK"), 0, 0));
    EXPECT_EQ(host.CountEvents("WAF_JIGGLE_LATCH"), 1);

    // Repainting region 1 removes the clash, and that click itself runs the check; nothing else
    // has to be pressed.
    PickCan(CAddonColoringPuzzle::kStoredColouring[0]);
    Click(1);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(host.CountEvents("WAF_FINISH"), 1);
    ExpectLocked();
}

TEST_F(ColoringPuzzle, PaintDroppedAnywhereBecomesItsCan)
{
    const struct {
        const char* item;
        const char* event;
    } paints[] = {{"INV_REDPAINT", "WAF_DROP_REDPAINT"},
                  {"INV_YELLOWPAINT", "WAF_DROP_YELLOWPAINT"},
                  {"INV_BLUEPAINT", "WAF_DROP_BLUEPAINT"}};
    for (const auto& paint : paints) {
        EXPECT_TRUE(puzzle.OnItemDrop(GetResourceId(paint.item), -1, 500, 300)) << paint.item;
        EXPECT_EQ(host.CountEvents(paint.event), 1) << paint.item;
    }
    // An item that is not paint is refused even over a mask. The total of three also shows that no
    // paint raised a second event.
    EXPECT_FALSE(puzzle.OnItemDrop(GetResourceId("INV_FUSE"), GetResourceId(Mask(1).c_str()), 0, 0));
    EXPECT_EQ(host.m_events.size(), 3u);
}

TEST_F(ColoringPuzzle, SkipLeavesTheStoredColouringAndLetsTheSceneSkipToo)
{
    // False lets the scene carry on with its own skip and does not mean failure: the checks below
    // find the window solved and locked.
    EXPECT_FALSE(puzzle.Skip());
    EXPECT_TRUE(puzzle.IsSolved());
    for (int n = 0; n < CAddonColoringPuzzle::kRegions; ++n)
        EXPECT_EQ(puzzle.GetColour(n), CAddonColoringPuzzle::kStoredColouring[n]) << n + 1;
    EXPECT_EQ(host.CountEvents("WAF_FINISH"), 1);
    EXPECT_TRUE(host.m_sounds.empty());
    ExpectLocked();
}

} // namespace
