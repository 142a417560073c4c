#include <memory>
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "engine/animation/CQGAnimationCover.h"
#include "engine/animation/CQGCountdownTimer.h"
#include "engine/animation/CQGFrameProcessor.h"

class FrameProcessor : public EffectFixture {};

TEST_F(FrameProcessor, StartNoticeGoesToTheScreenThenTheLayer)
{
    CQGFrameProcessor p;
    p.m_layer = layer.get();
    p.m_id = 9;
    p.m_notifyScreen = true;
    p.m_notifyLayer = true;
    p.NotifyStart(NOTIFY_ANIMATION_STARTED);
    EXPECT_EQ(notices, (std::vector<Notice>{{"screen", 9, NOTIFY_ANIMATION_STARTED, 0, 0},
                                            {"layer", 9, NOTIFY_ANIMATION_STARTED, 0, 0}}));
}

TEST_F(FrameProcessor, StartSoundsOnceOnlyWhenAsked)
{
    CQGFrameProcessor once;
    once.m_layer = layer.get();
    once.m_startSoundId = 200;
    once.m_startSoundOnce = true;
    once.m_startVoiceId = 300;
    once.m_startVoiceOnce = true;
    once.NotifyStart(NOTIFY_EFFECT_STARTED);
    EXPECT_EQ(once.m_startSoundId, -1);
    EXPECT_EQ(once.m_startVoiceId, -1);

    CQGFrameProcessor always;
    always.m_layer = layer.get();
    always.m_startSoundId = 200;
    always.m_startVoiceId = 300;
    always.NotifyStart(NOTIFY_EFFECT_STARTED);
    always.NotifyStart(NOTIFY_EFFECT_STARTED);
    EXPECT_EQ(always.m_startSoundId, 200);
    EXPECT_EQ(always.m_startVoiceId, 300);
}

TEST_F(FrameProcessor, CoverNeverChangesAndDrawsNothingWithoutAnImage)
{
    auto* cover = new CQGAnimationCover(0, 5, 6);
    layer->AddFrameProcessor(std::unique_ptr<CQGAnimationCover>(cover), true);
    EXPECT_EQ(cover->m_type, FRAME_PROCESSOR_COVER);
    EXPECT_FALSE(cover->Process(100));
    cover->Draw();
    EXPECT_EQ(layer->GetOwnDrawnRect(), QGRect{});
}

TEST_F(FrameProcessor, CountdownRemainingNeverBelowZero)
{
    auto* countdown = new CQGCountdownTimer;
    layer->AddFrameProcessor(std::unique_ptr<CQGCountdownTimer>(countdown), true);
    At(1000);
    countdown->Start(3000);
    At(1000);
    At(2500);
    EXPECT_EQ(countdown->GetRemainingMs(), 1500);
    At(9000);
    EXPECT_EQ(countdown->GetRemainingMs(), 0);
    layer->ResetFrameProcessors(FRAME_PROCESSOR_COUNTDOWN);
    EXPECT_FALSE(countdown->m_running);
    EXPECT_FALSE(countdown->m_counting);
    EXPECT_EQ(countdown->GetRemainingMs(), 0);
}

TEST_F(FrameProcessor, CountdownPenaltiesAndBonuses)
{
    CQGCountdownTimer countdown;
    countdown.m_layer = layer.get();
    countdown.AddSeconds(-10, 500);
    EXPECT_EQ(countdown.m_pendingChange, -10000);
    EXPECT_EQ(countdown.m_pendingDuration, -500);
    // A longer pending span is kept even though it is stored negated.
    countdown.AddSeconds(-5, 200);
    EXPECT_EQ(countdown.m_pendingChange, -15000);
    EXPECT_EQ(countdown.m_pendingDuration, -500);
    countdown.AddSeconds(20, 100);
    EXPECT_EQ(countdown.m_pendingChange, 5000);
    EXPECT_EQ(countdown.m_pendingDuration, 500);
}

TEST_F(FrameProcessor, PausedCountdownShowsTheTimeAdded)
{
    auto* countdown = new CQGCountdownTimer;
    layer->AddFrameProcessor(std::unique_ptr<CQGCountdownTimer>(countdown), true);
    At(0);
    countdown->Start(60000);
    At(0);
    engine->SetGameTime(1000);
    countdown->AddSeconds(10, 100);
    At(1000);
    At(1200); // the bonus is in
    EXPECT_EQ(countdown->GetRemainingMs(), 60000 - 1200 + 10000);
    countdown->Pause(true);
    At(5000);
    EXPECT_EQ(countdown->GetRemainingMs(), 60000 - 1200 + 10000);
    engine->SetGameTime(5000);
    countdown->Pause(false);
    At(5300);
    EXPECT_EQ(countdown->GetRemainingMs(), 60000 - 1500 + 10000);
}
