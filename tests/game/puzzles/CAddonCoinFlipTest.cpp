/*
 * Marks and flips seven coins by clicking their masks, where the fifth mark turns all five marked
 * coins over and clears the marks. The fixture sets the starting faces and the started state,
 * without which clicks are refused. Faces() condenses the result into one letter per coin, and the
 * completion event is expected once all seven show tails, by play or by Skip.
 */
#include "game/puzzles/CAddonCoinFlip.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Name(const char* prefix, int coin, const char* suffix = "")
{
    return prefix + std::to_string(coin) + suffix;
}

class CoinFlip : public testing::Test {
protected:
    void SetUp() override
    {
        // Heads 1 3 5 7, tails 2 4 6, as the box starts.
        for (int n = 1; n <= 7; ++n) {
            host.AddObject(Name("GTD_COIN", n, "_MASK").c_str(), ACTIVE_POINT);
            host.AddObject(Name("GTD_GLOWCOIN", n).c_str(), INVISIBLE);
            host.AddObject(Name("GTD_HEAD", n).c_str(), n % 2 ? VISIBLE : INVISIBLE);
            host.AddObject(Name("GTD_TAIL", n).c_str(), n % 2 ? INVISIBLE : VISIBLE);
        }
        host.SetStateByName("GTD_COINFLIPPUZZLE_STARTED", STATE_TRUE);
        host.Attach(puzzle);
    }
    bool Click(int coin) { return puzzle.OnObjectClick(GetResourceId(Name("GTD_COIN", coin, "_MASK").c_str()), 0, 0); }
    std::string Faces()
    {
        std::string faces;
        // Tails is asked of the puzzle and heads of the host; a coin showing neither face gives
        // '-'. Index i is coin i + 1.
        for (int i = 0; i < 7; ++i)
            faces += puzzle.ShowsTails(i) ? 'T' : host.State(Name("GTD_HEAD", i + 1).c_str()) == VISIBLE ? 'H' : '-';
        return faces;
    }

    PuzzleTestHost host;
    CAddonCoinFlip puzzle;
};

TEST_F(CoinFlip, FourMarksNeverFlipAndAMarkCanBeTakenBack)
{
    for (int n : {1, 2, 3, 4})
        EXPECT_TRUE(Click(n));
    // The second click on coin 4 drops the count to three, so the click after it makes four again
    // and not the five that would flip.
    EXPECT_TRUE(Click(4));
    EXPECT_FALSE(puzzle.IsMarked(3));
    EXPECT_EQ(host.State("GTD_GLOWCOIN4"), INVISIBLE);
    EXPECT_TRUE(Click(4));
    EXPECT_EQ(Faces(), "HTHTHTH");
    EXPECT_EQ(host.State("GTD_GLOWCOIN1"), VISIBLE);
    EXPECT_TRUE(host.m_sounds.empty());
}

TEST_F(CoinFlip, TheFifthMarkFlipsTheMarkedCoinsTogether)
{
    for (int n : {1, 3, 2, 4, 6})
        Click(n);
    // From HTHTHTH, coins 1 and 3 turn to tails and 2, 4 and 6 to heads, while 5 and 7 stay heads.
    EXPECT_EQ(Faces(), "THTHHHH");
    EXPECT_EQ(host.m_sounds, std::vector<int32_t>{GetResourceId("OGG_COINS_FLIPPED")});
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(puzzle.IsMarked(i)) << i;
    EXPECT_EQ(host.CountEvents("GTD_COINFLIPPUZZLE_COMPLETED"), 0);
}

TEST_F(CoinFlip, AllTailsCompletesOnTheFlipThatLeavesThem)
{
    for (int n : {1, 3, 2, 4, 6})
        Click(n);
    // The coins still on heads are 2, 4, 5, 6 and 7, exactly one flip's worth; four are marked
    // here and the fifth is held back.
    for (int n : {2, 4, 5, 6})
        Click(n);
    EXPECT_EQ(host.CountEvents("GTD_COINFLIPPUZZLE_COMPLETED"), 0);
    // Taken just before the last click, so the difference counts that flip alone.
    const int refreshes = host.m_refreshes;
    Click(7);
    EXPECT_EQ(Faces(), "TTTTTTT");
    EXPECT_EQ(host.CountEvents("GTD_COINFLIPPUZZLE_COMPLETED"), 1);
    // Refreshed whatever the event reported.
    EXPECT_EQ(host.m_refreshes, refreshes + 1);
}

TEST_F(CoinFlip, ClicksWaitForTheOpenedBox)
{
    host.SetStateByName("GTD_COINFLIPPUZZLE_STARTED", STATE_FALSE);
    EXPECT_FALSE(Click(1));
    EXPECT_FALSE(puzzle.IsMarked(0));
    host.SetStateByName("GTD_COINFLIPPUZZLE_STARTED", STATE_TRUE);
    // The box is open again here, so this refusal is due to the object not being a coin.
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("GTD_LID"), 0, 0));
}

TEST_F(CoinFlip, SkipPutsEveryCoinOnTailsEvenOneShowingNoFace)
{
    // Leaves a mark pending, so the glow check below shows that Skip clears marks too.
    Click(2);
    host.FindObject(GetResourceId("GTD_HEAD7"))->m_state = INVISIBLE;
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(Faces(), "TTTTTTT");
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(host.State(Name("GTD_HEAD", n).c_str()), INVISIBLE) << n;
        EXPECT_EQ(host.State(Name("GTD_GLOWCOIN", n).c_str()), INVISIBLE) << n;
    }
    EXPECT_EQ(host.CountEvents("GTD_COINFLIPPUZZLE_COMPLETED"), 1);
}

} // namespace
