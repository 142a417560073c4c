/*
 * Runs the hidden-object screen frame by frame and checks when the effects of its animation layer
 * take hold: the miss penalty, the coin flight and the burst after a find. A click where the
 * scene's hit test finds nothing counts as a miss, and quick misses in a row lock the scene
 * layer's clicks. The effects settle only while frames run, so a test acts, advances the time and
 * then reads the layers and the profile. The fixture supplies the empty point and the evenly timed
 * misses.
 */
#include "game/screens/hidden_object/CGameAdventureSceneAnimationsLayer.h"

#include "HogScreenFixture.h"
#include "engine/animation/CQGAnimationEffect.h"

namespace {

class StoryAnimations : public HogScreenFixture {
protected:
    // A point of the scene where a click takes nothing.
    QGPoint EmptyPoint() const
    {
        CGameAdventureSceneLayer* layer = Hog()->m_sceneLayer;
        for (int y = 20; y < 660; y += 7)
            for (int x = 20; x < 1000; x += 7)
                if (!layer->m_scene->HitTest(*layer, nullptr, x, y))
                    return QGPoint{x, y};
        // A fatal assertion cannot be used in a method that returns a value, so the failure is
        // recorded and the caller goes on with the corner point.
        ADD_FAILURE() << "the scene has no empty spot";
        return QGPoint{0, 0};
    }
    // Misses at an empty spot, gap ms apart; whether the clicks were locked after each.
    std::vector<bool> Misses(int count, int gap)
    {
        const QGPoint p = EmptyPoint();
        std::vector<bool> locked;
        // The first click comes at once; each later one waits the gap less the 60 ms a click
        // itself takes. With a gap of 400 the wait is 340 ms, and four misses span 3 * 400 = 1200
        // ms.
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                Frames(gap - 60);
            Click(p.x, p.y); // 60 ms of frames
            locked.push_back(Hog()->m_sceneLayer->m_clickLocked);
        }
        return locked;
    }
};

} // namespace

TEST_F(StoryAnimations, FourMissesWithinTheWindowLockTheClicksAndSlowerOnesDoNot)
{
    Enter("BMF");
    EXPECT_EQ(Misses(4, 400), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(profile->GetHogMisclicks(), 4);
    // A locked click is no miss.
    const QGPoint p = EmptyPoint();
    Click(p.x, p.y);
    EXPECT_EQ(profile->GetHogMisclicks(), 4);
    // The penalty animation's end unlocks (3 s in the demo) and gives the arrow back.
    Frames(3200);
    EXPECT_FALSE(Hog()->m_sceneLayer->m_clickLocked);
    EXPECT_EQ(Hog()->m_sceneLayer->GetCursorKind(), CURSOR_ARROW);

    // 600 ms apart the fourth miss is 1800 ms after the first.
    Frames(2000);
    EXPECT_EQ(Misses(4, 600), (std::vector<bool>{false, false, false, false}));
}

// The times of earlier misses start as 0, so a single miss early in the layer's life looks like
// the last of a quick series. A miss at 200 ms lies only 200 ms after those zeros and locks.
TEST_F(StoryAnimations, TheRingStartsAtZerosSoOneMissBeforeTheClockReaches1500MsLocks)
{
    profile->SetState(ID_HOG_HINT, STATE_TRUE);
    CGameAdventureHOGScreen* screen = SwitchTo("BMF");
    ASSERT_NE(screen, nullptr);
    Frames(200);
    // Past 1500 ms the zeros would be too old to count and the single miss would prove nothing.
    ASSERT_LT(screen->m_animLayer->GetElapsed(), 1500);
    screen->m_animLayer->PlayMiss(100, 100);
    EXPECT_TRUE(screen->m_sceneLayer->m_clickLocked);
}

TEST_F(StoryAnimations, WithoutAPenaltyAnimationTheClicksUnlockAfterThePenaltyTime)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    CGameAdventureSceneAnimationsLayer* layer = screen->m_animLayer;
    CQGFrameProcessor* penalty = layer->FindFrameProcessor(ANI_MISSED_CLICK_PENALTY);
    ASSERT_NE(penalty, nullptr);
    // With the animation gone nothing signals its end, so only elapsed time can unlock. The two
    // waits put that moment between 1500 and 2300 ms after the lock.
    layer->DeleteFrameProcessor(penalty);
    screen->m_sceneLayer->SetClickLock(true);
    Frames(1500);
    EXPECT_TRUE(screen->m_sceneLayer->m_clickLocked);
    Frames(800);
    EXPECT_FALSE(screen->m_sceneLayer->m_clickLocked);
}

TEST_F(StoryAnimations, ACoinAddsAHintCoinWhenItsFlightEndsNotAtTheClick)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    ASSERT_TRUE(Scene()->HasCoin());
    CSceneObject* coin = nullptr;
    for (int i = 0; i < Scene()->GetObjectCount(); ++i)
        if (Scene()->GetObjectAt(i)->CarriesBonusKind() && Scene()->GetObjectAt(i)->m_visible)
            coin = Scene()->GetObjectAt(i);
    ASSERT_NE(coin, nullptr);
    // The count is read before the click, so that the check right after it shows the coin is still
    // in flight.
    const int coins = profile->GetHintCoins();
    ClickObject(coin);
    EXPECT_FALSE(coin->m_visible);
    EXPECT_EQ(profile->GetHintCoins(), coins);
    Frames(2200);
    EXPECT_EQ(profile->GetHintCoins(), coins + 1);
    EXPECT_EQ(screen->m_bottomLayer->m_shownCoins, coins + 1);
    EXPECT_TRUE(screen->m_animLayer->m_coinFlights.empty());
}

TEST_F(StoryAnimations, EachFindEndsInABurstThatLeavesTheLayerWhenItHasBurntOut)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    const int finds = profile->GetHogFinds();
    auto bursts = [&] {
        int n = 0;
        for (auto* node = screen->m_animLayer->GetFrameProcessors().GetHead(); node; node = node->next)
            n += node->item->GetId() == PARTICLE_AHOG_ITEMFOUND;
        return n;
    };
    const int before = bursts();
    // Two finds in quick succession: both flights reach their vanishing point.
    std::vector<CSceneObject*> rest = ToFind();
    ClickObject(rest[0]);
    Frames(200);
    ClickObject(rest[1]);
    Frames(2000);
    EXPECT_EQ(profile->GetHogFinds(), finds + 2);
    // One burst is enough here, because the earlier one may already have burnt out when the frames
    // stop.
    EXPECT_GE(bursts(), before + 1);
    Frames(2500);
    EXPECT_EQ(bursts(), before);
}
