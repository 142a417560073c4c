/*
 * Checks the button bar of the adventure screens: the paths its hint flies, the coin that
 * recharges and the charge of the skip button. The static helpers are tested alone against
 * numbers; the other tests run a real bar on a host screen and move game time on in frames. What
 * outlasts a bar sits in the profile and in g_coinRechargePercent, so tests set these up before
 * the bar or button that takes them over starts, and read the profile back afterwards.
 */
#include "game/screens/adventure/CGameAdventureButtonLayer.h"

#include <array>
#include <memory>

#include "AdventureSceneFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGEaseType.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CCoinButton.h"
#include "game/screens/adventure/CSkipRechargeButton.h"

TEST(HintArc, HighTargetsArcOverAPointAboveThemLowOnesAreStraight)
{
    struct Case {
        bool high;
        int x0, y0, x1, y1;
        int k1x, k1y, k1ms, k2ms;
    };
    // A high arc bends 100 above the target, 400 - 100 = 300, and its x is split in the ratio of
    // the two times: 300 * 664 / (664 + 316) gives 203, and -100 - 300 * 638 / (638 + 319) gives
    // -300. The low flight reaches its target in the first leg, leaving 1 ms for the second.
    const Case cases[] = {
        {true, 0, 0, 300, 400, 203, 300, 664, 316},
        {true, -100, -50, -400, 300, -300, 200, 638, 319},
        {false, 0, 0, 300, 50, 300, 50, 469, 1},
    };
    for (const Case& c : cases) {
        const std::array<CQGKeyframe, 3> arc = CGameAdventureButtonLayer::BuildHintArc(c.high, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(arc[0].x, c.k1x);
        EXPECT_EQ(arc[0].y, c.k1y);
        EXPECT_EQ(arc[0].duration, c.k1ms);
        EXPECT_EQ(arc[1].duration, c.k2ms);
        EXPECT_EQ(arc[1].x, c.x1);
        EXPECT_EQ(arc[1].y, c.y1);
        EXPECT_EQ(arc[2].x, c.x1);
        EXPECT_EQ(arc[2].duration, 0);
    }
}

TEST(SkipCharge, TheProfileKeepsWholePercentsAtLeastOneAndReadyAsHundred)
{
    // The fraction is cut, not rounded; 0.2 would become 0 and is raised to 1. With false the
    // percentage does not count: 12 is stored as 100.
    EXPECT_EQ(CSkipRechargeButton::StoredCharge(true, 37.6f), 37);
    EXPECT_EQ(CSkipRechargeButton::StoredCharge(true, 0.2f), 1);
    EXPECT_EQ(CSkipRechargeButton::StoredCharge(false, 12.0f), 100);
}

namespace {

class ButtonBar : public AdventureSceneFixture {
protected:
    CGameAdventureButtonLayer* Make()
    {
        CGameAdventureButtonLayer* made =
            host->AddLayer(std::make_unique<CGameAdventureButtonLayer>("Data\\GameButtons.xml"));
        host->ActivateLayers(engine->GetGameTime());
        Frame(20);
        return made;
    }
    void TearDown() override
    {
        // This global outlives the fixture, so a part-filled recharge would give the next test's
        // bar a head start.
        g_coinRechargePercent = 0.0f;
        AdventureSceneFixture::TearDown();
    }
};

} // namespace

TEST_F(ButtonBar, HintFlightsFollowTheirTables)
{
    CGameAdventureButtonLayer* bar = Make();
    ASSERT_NE(bar->m_hintFlight, nullptr);
    // Keyframe positions are relative to the effect's own offset, so ex and ey come off each
    // screen position below.
    const int ex = bar->m_hintFlight->m_offsetX;
    const int ey = bar->m_hintFlight->m_offsetY;
    bar->FlyHintFromButton(5, 300, 80);
    const CQGKeyframe* k = bar->m_hintFlight->GetKeyframes()->data();
    ASSERT_EQ(bar->m_hintFlight->GetKeyframeCount(), 4);
    EXPECT_FALSE(k[0].visible);
    // After the hidden start come the three keyframes of an arc, here the straight kind: the first
    // is already at the target and the second lasts 1 ms.
    EXPECT_EQ(k[1].x, 300 - ex);
    EXPECT_EQ(k[1].y, 80 - ey);
    EXPECT_EQ(k[1].yEase, EASE_CLASSIC_OUT);
    EXPECT_EQ(k[2].duration, 1);
    EXPECT_FALSE(k[3].visible);
    EXPECT_EQ(bar->m_hintFlight->m_notifyParameter, 5);

    bar->FlyHintFromSlot(6, 600, 400, 284, 710);
    ASSERT_EQ(bar->m_hintFlight->GetKeyframeCount(), 6);
    // The table is fetched again because the longer flight may have moved it. Two more keyframes
    // lead to the slot first, by a point 200 pixels above it; the arc to the target then fills
    // keyframes 3 to 5.
    k = bar->m_hintFlight->GetKeyframes()->data();
    EXPECT_EQ(k[1].x, (284 - ex) / 2);
    EXPECT_EQ(k[1].y, 710 - ey - 200);
    EXPECT_EQ(k[2].x, 284 - ex);
    EXPECT_EQ(k[2].y, 710 - ey);
    EXPECT_EQ(k[2].duration, 400);
    // From the slot the flight arcs over a point 100 pixels above the target.
    EXPECT_EQ(k[3].y, 400 - ey - 100);
    EXPECT_EQ(k[4].x, 600 - ex);
    EXPECT_EQ(k[5].y, 400 - ey);
    Frames(4000);
    EXPECT_FALSE(bar->m_hintFlight->IsRunning());
}

TEST_F(ButtonBar, SpendingTheLastCoinRechargesOneIntoTheProfile)
{
    profile->SetHintCoins(1);
    CGameAdventureButtonLayer* bar = Make();
    ASSERT_NE(bar->m_coinButton, nullptr);
    EXPECT_EQ(bar->m_coinButton->GetCount(), 1);
    EXPECT_EQ(bar->m_coinButton->m_countText, "1");
    profile->SetHintCoins(0);
    bar->SetHintCount(0);
    // A full recharge takes about 30 s: the coin is still missing after 29 s and there by 30.2 s.
    Frames(29000, 100);
    EXPECT_EQ(bar->m_coinButton->GetCount(), 0);
    EXPECT_GT(g_coinRechargePercent, 90.0f);
    Frames(1200, 100);
    EXPECT_EQ(bar->m_coinButton->GetCount(), 1);
    EXPECT_EQ(profile->GetHintCoins(), 1);
}

// A new coin button showing no coin goes on with the recharge of the screen before it.
TEST_F(ButtonBar, ARechargeResumesAcrossScreens)
{
    g_coinRechargePercent = 40.0f;
    profile->SetHintCoins(0);
    CGameAdventureButtonLayer* bar = Make();
    EXPECT_EQ(bar->m_coinButton->GetCount(), 0);
    // From 40 percent, the remaining 60 percent of about 30 s is 18 s: 17.7 s falls just short and
    // the next 0.5 s crosses it.
    Frames(17700, 100);
    EXPECT_EQ(bar->m_coinButton->GetCount(), 0);
    Frames(500, 100);
    EXPECT_EQ(bar->m_coinButton->GetCount(), 1);
    EXPECT_EQ(profile->GetHintCoins(), 1);
}

TEST_F(ButtonBar, TheSkipChargeGoesBackToTheProfileWhenTheBarGoes)
{
    profile->SetSkipCharge("TST", 30);
    CGameAdventureButtonLayer* bar = Make();
    bar->StartSkipButton("TST");
    EXPECT_TRUE(bar->IsSkipShown());
    EXPECT_TRUE(bar->m_skipButton->IsRecharging());
    Frames(14000, 100); // 7.8 percent more
    EXPECT_NEAR(bar->m_skipButton->m_percent, 37.6f, 0.6f);
    Remove(bar);
    // The charge of about 37.8 is stored as a whole percent, cut to 37, when the bar is removed.
    EXPECT_EQ(profile->GetSkipCharge("TST"), 37);
}

TEST_F(ButtonBar, AChargedSkipButtonStoresHundredAndAResetOneNothing)
{
    profile->SetSkipCharge("TST", 99);
    CGameAdventureButtonLayer* bar = Make();
    bar->StartSkipButton("TST");
    // At 7.8 percent in 14 s, the missing 1 percent takes about 1.8 s, so 2.4 s is enough.
    Frames(2400, 100);
    EXPECT_FALSE(bar->m_skipButton->IsRecharging());
    bar->HideAndResetSkip();
    EXPECT_FALSE(bar->IsSkipShown());
    // The reset reaches the profile while the bar still stands. The next StartSkipButton reads the
    // profile again, so a stored 100 is ready without any frames.
    EXPECT_EQ(profile->GetSkipCharge("TST"), 0);
    profile->SetSkipCharge("TST", 100);
    bar->StartSkipButton("TST");
    EXPECT_FALSE(bar->m_skipButton->IsRecharging());
    Remove(bar);
    EXPECT_EQ(profile->GetSkipCharge("TST"), 100);
}
