#include "game/puzzles/CAddonTileFlip.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Face(int tile, bool black) { return "OSA_T" + std::to_string(tile) + (black ? "_BLACK" : "_WHITE"); }

class TileFlip : public testing::Test {
protected:
    void SetUp() override
    {
        // Every tile shows white, as the floor starts.
        for (int i = 0; i < CAddonTileFlip::kTiles; ++i) {
            host.AddObject(Face(i, true).c_str(), INVISIBLE);
            host.AddObject(Face(i, false).c_str(), ACTIVE_POINT);
        }
        host.SetStateByName("OSA_TIL", VISIBLE);
        host.Attach(puzzle);
    }
    bool Click(int tile, bool onBlack = false)
    {
        return puzzle.OnObjectClick(GetResourceId(Face(tile, onBlack).c_str()), 0, 0);
    }
    int32_t ObjectState(int tile, bool black) { return host.FindObject(GetResourceId(Face(tile, black).c_str()))->m_state; }
    // Flips every tile whose target is black (all start white).
    void LayPattern()
    {
        for (int i = 0; i < CAddonTileFlip::kTiles; ++i)
            if (CAddonTileFlip::kTargetBlack[i]) {
                EXPECT_TRUE(Click(i));
            }
    }

    PuzzleTestHost host;
    CAddonTileFlip puzzle;
};

TEST_F(TileFlip, AClickTurnsATileAndASecondTurnsItBack)
{
    EXPECT_TRUE(Click(7));
    EXPECT_EQ(ObjectState(7, true), ACTIVE_POINT);
    EXPECT_EQ(ObjectState(7, false), INVISIBLE);
    EXPECT_EQ(host.State("OSA_T7_BLACK"), ACTIVE_POINT);
    EXPECT_EQ(host.State("OSA_T7_WHITE"), INVISIBLE);
    EXPECT_TRUE(puzzle.ShowsBlack(7));
    // Either face of a tile turns it.
    EXPECT_TRUE(Click(7, true));
    EXPECT_EQ(ObjectState(7, true), INVISIBLE);
    EXPECT_EQ(ObjectState(7, false), ACTIVE_POINT);
    EXPECT_EQ(host.State("OSA_T7_BLACK"), INVISIBLE);
    EXPECT_EQ(host.State("OSA_T7_WHITE"), ACTIVE_POINT);
    EXPECT_EQ(host.m_sounds.size(), 2u);
}

TEST_F(TileFlip, FlipsBeforeTheClueAskForItAndAfterwardsDoNot)
{
    Click(0);
    Click(0);
    EXPECT_EQ(host.CountEvents("OSA_TILE_PUZZLE_NEED_CLUE"), 2);
    host.SetStateByName("BPD_TABLEZOOM_MASK", INVISIBLE);
    Click(0);
    EXPECT_EQ(host.CountEvents("OSA_TILE_PUZZLE_NEED_CLUE"), 2);
}

TEST_F(TileFlip, TheTargetPatternCompletesAndFreezesTheFloor)
{
    LayPattern();
    EXPECT_EQ(host.CountEvents("OSA_PUZZLE_COMPLETED"), 1);
    // The completing flip still asks for the clue, which was never taken.
    EXPECT_EQ(host.m_events.back().target, GetResourceId("OSA_TILE_PUZZLE_NEED_CLUE"));
    int vanished = 0;
    for (int i = 0; i < CAddonTileFlip::kTiles; ++i) {
        bool vanishes = false;
        for (int v : CAddonTileFlip::kVanishing)
            vanishes = vanishes || v == i;
        const bool black = CAddonTileFlip::kTargetBlack[i];
        if (vanishes) {
            ++vanished;
            EXPECT_EQ(host.State(Face(i, true).c_str()), INVISIBLE) << i;
            EXPECT_EQ(host.State(Face(i, false).c_str()), INVISIBLE) << i;
        } else {
            EXPECT_EQ(host.State(Face(i, black).c_str()), VISIBLE) << i;
            EXPECT_EQ(host.State(Face(i, !black).c_str()), INVISIBLE) << i;
        }
    }
    EXPECT_EQ(vanished, 9);
    // A frozen floor leaves clicks to the scene, even before the event table marks it solved.
    EXPECT_FALSE(Click(0));
    EXPECT_EQ(host.CountEvents("OSA_PUZZLE_COMPLETED"), 1);
}

TEST_F(TileFlip, ClicksCountOnlyWhileTheCloseUpIsOpenAndUnsolved)
{
    host.SetStateByName("OSA_TIL", INVISIBLE);
    EXPECT_FALSE(Click(3));
    host.SetStateByName("OSA_TIL", VISIBLE);
    host.SetStateByName("OSA_PUZZLE_COMPLETED", STATE_TRUE);
    EXPECT_FALSE(Click(3));
    EXPECT_EQ(ObjectState(3, false), ACTIVE_POINT);
    EXPECT_TRUE(host.m_events.empty());
    host.SetStateByName("OSA_PUZZLE_COMPLETED", 0);
    // Other objects of the scene are not tiles.
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("OSA_CATALOGUE"), 0, 0));
    EXPECT_FALSE(puzzle.OnObjectClick(-1, 0, 0));
}

TEST_F(TileFlip, TheHintIsTheHelpTextAndCostsNothing)
{
    bool consumed = true;
    EXPECT_TRUE(puzzle.Hint(0, consumed));
    EXPECT_FALSE(consumed);
    ASSERT_EQ(host.m_help.size(), 1u);
    EXPECT_EQ(host.m_help[0], std::make_pair(GetResourceId("OSA_STRING_PUZZLE_HELP"), false));
    host.SetStateByName("OSA_TIL", INVISIBLE);
    EXPECT_FALSE(puzzle.Hint(0, consumed));
}

TEST(TileFlipContent, MissingFacesAreLeftAlone)
{
    PuzzleTestHost host;
    host.AddObject("OSA_T0_BLACK", INVISIBLE);
    host.SetStateByName("OSA_TIL", VISIBLE);
    CAddonTileFlip puzzle;
    host.Attach(puzzle);
    // Tile 0 lacks its white face and tile 1 both: nothing turns, nothing breaks.
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("OSA_T0_BLACK"), 0, 0));
    EXPECT_EQ(host.State("OSA_T0_BLACK"), INVISIBLE);
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("OSA_T1_WHITE"), 0, 0));
    EXPECT_FALSE(puzzle.IsPatternLaid());
}

} // namespace
