/*
 * Drives frame processors on a fixture layer by stepping a hand-set clock, then reads their
 * notices, sounds and remaining times. Processors are either attached to the layer directly or
 * handed over to it, in which case the test keeps a raw pointer to look inside.
 */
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
    p.AttachTo(layer.get());
    p.SetId(9);
    p.SetNotifyTarget(true, true);
    p.NotifyStart(NOTIFY_ANIMATION_STARTED);
    EXPECT_EQ(notices, (std::vector<Notice>{{"screen", 9, NOTIFY_ANIMATION_STARTED, 0, 0},
                                            {"layer", 9, NOTIFY_ANIMATION_STARTED, 0, 0}}));
}

TEST_F(FrameProcessor, StartSoundsOnceOnlyWhenAsked)
{
    CQGFrameProcessor once;
    once.AttachTo(layer.get());
    once.SetStartSound(200, true);
    once.SetStartVoice(300, true);
    once.NotifyStart(NOTIFY_EFFECT_STARTED);
    // An id played once is replaced by -1 after the first notice, so a later notice has nothing to
    // play.
    EXPECT_EQ(once.GetStartSoundId(), -1);
    EXPECT_EQ(once.GetStartVoiceId(), -1);

    CQGFrameProcessor always;
    always.AttachTo(layer.get());
    always.SetStartSound(200, false);
    always.SetStartVoice(300, false);
    always.NotifyStart(NOTIFY_EFFECT_STARTED);
    always.NotifyStart(NOTIFY_EFFECT_STARTED);
    EXPECT_EQ(always.GetStartSoundId(), 200);
    EXPECT_EQ(always.GetStartVoiceId(), 300);
}

TEST_F(FrameProcessor, CoverNeverChangesAndDrawsNothingWithoutAnImage)
{
    auto* cover = new CQGAnimationCover(0, 5, 6);
    layer->AddFrameProcessor(std::unique_ptr<CQGAnimationCover>(cover), true);
    EXPECT_EQ(cover->GetType(), FRAME_PROCESSOR_COVER);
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
    // 1500 of the 3000 ms have passed since 1000. By 9000 it is 8000 ms, more than the whole span,
    // and the result is held at 0.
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
    countdown.AttachTo(layer.get());
    countdown.AddSeconds(-10, 500);
    EXPECT_EQ(countdown.m_pendingChange, -10000);
    // The duration carries the sign of the change: -10 s over 500 ms is stored as -10000 and -500.
    EXPECT_EQ(countdown.m_pendingDuration, -500);
    // A longer pending span is kept even though it is stored negated.
    countdown.AddSeconds(-5, 200);
    EXPECT_EQ(countdown.m_pendingChange, -15000);
    EXPECT_EQ(countdown.m_pendingDuration, -500);
    // The sum -15000 + 20000 turns positive, so the longer span of 500 turns positive with it.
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
    // The ten seconds are spread over 100 ms from 1000, so the step at 1200 already has them in
    // full.
    countdown->AddSeconds(10, 100);
    At(1000);
    At(1200); // the bonus is in
    EXPECT_EQ(countdown->GetRemainingMs(), 60000 - 1200 + 10000);
    countdown->Pause(true);
    At(5000);
    EXPECT_EQ(countdown->GetRemainingMs(), 60000 - 1200 + 10000);
    // Pause takes no time of its own, so the game clock is set first. The 3800 ms from 1200 to
    // 5000 are left out, and by 5300 only 1200 + 300 = 1500 ms have counted.
    engine->SetGameTime(5000);
    countdown->Pause(false);
    At(5300);
    EXPECT_EQ(countdown->GetRemainingMs(), 60000 - 1500 + 10000);
}
