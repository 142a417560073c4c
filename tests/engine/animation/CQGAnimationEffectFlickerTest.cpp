/*
 * Plays the flicker effect on a layer and checks the random keyframes it draws for itself. A pass
 * runs over three keyframes, and reaching the last one makes the effect draw the values of the
 * next pass. Some tests let the clock run and look at the table after each finished pass; others
 * call OnKeyframe directly and need no clock. Since the values are random, the checks are on
 * ranges and on relations between keyframes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <cmath>

#include "EffectFixture.h"
#include "engine/animation/CQGAnimationEffectFlicker.h"
#include "platform/Random.h"

class Flicker : public EffectFixture {
protected:
    CQGAnimationEffectFlicker* Add()
    {
        // A fixed seed, set before the effect exists, gives the same draws on every run.
        qg::platform::SeedRandom(7);
        auto* effect = new CQGAnimationEffectFlicker;
        effect->SetId(5);
        effect->SetNotifyTarget(effect->NotifiesLayer(), true);
        layer->AddFrameProcessor(std::unique_ptr<CQGAnimationEffectFlicker>(effect), true);
        return effect;
    }
    // Runs the layer in 10 ms steps until t, calling check after every pass.
    template <class Check>
    int RunPasses(int until, Check check)
    {
        int passes = 0;
        for (int t = 0; t <= until; t += 10) {
            // Notices pile up over the whole test, so only those added by this step are looked at.
            const size_t before = notices.size();
            At(t);
            for (size_t i = before; i < notices.size(); ++i)
                if (notices[i].event == NOTIFY_KEYFRAME_REACHED && notices[i].arg2 == 1) {
                    // An arg2 of 1 marks the table's last keyframe, so this counts finished
                    // passes, not keyframes.
                    ++passes;
                    check();
                }
        }
        return passes;
    }
};

TEST_F(Flicker, AlphaPassesShareOneLowAlphaAndOneDuration)
{
    CQGAnimationEffectFlicker* effect = Add();
    // Low alpha from 100 up to 149, high alpha from 200 up to 254, durations from 50 up to 149:
    // the upper ends are left out.
    effect->SetAlphaFlicker(100, 150, 200, 255, 50, 150);
    EXPECT_EQ(effect->GetKeyframeCount(), 3);
    EXPECT_TRUE(effect->IsLooping());
    effect->Start();
    const int passes = RunPasses(3000, [&] {
        // The values the next pass plays.
        const CQGKeyframe k[3] = {effect->GetKeyframe(0), effect->GetKeyframe(1), effect->GetKeyframe(2)};
        EXPECT_TRUE(k[0].visible);
        EXPECT_EQ(k[0].alpha, k[1].alpha);
        EXPECT_GE(k[1].alpha, 100);
        EXPECT_LT(k[1].alpha, 150);
        EXPECT_GE(k[2].alpha, 200);
        EXPECT_LT(k[2].alpha, 255);
        EXPECT_EQ(k[1].duration, k[2].duration);
        EXPECT_GE(k[1].duration, 50);
        EXPECT_LT(k[1].duration, 150);
    });
    // Each pass lasts two drawn durations of 50..150 ms.
    EXPECT_GE(passes, 10);
    EXPECT_TRUE(effect->IsRunning());
}

TEST_F(Flicker, ToggleVisibleBlinksAtItsIntervals)
{
    CQGAnimationEffectFlicker* effect = Add();
    effect->SetToggleVisible(500, 500);
    effect->Start();
    // A blink takes 500 + 500 ms, so 5000 ms have room for five; asking for four leaves one to
    // spare.
    const int passes = RunPasses(5000, [&] {
        EXPECT_FALSE(effect->GetKeyframe(1).visible);
        EXPECT_TRUE(effect->GetKeyframe(2).visible);
        EXPECT_EQ(effect->GetKeyframe(1).duration, 500);
        EXPECT_EQ(effect->GetKeyframe(2).duration, 500);
    });
    EXPECT_GE(passes, 4);
}

TEST_F(Flicker, RotationSwingsBetweenTheRangesThroughTheMidpoint)
{
    CQGAnimationEffectFlicker* effect = Add();
    effect->SetRotateFlicker(50, 150, -5, -3, 3, 5, 0, 0);
    EXPECT_GE(effect->GetKeyframe(0).rotation, -5);
    EXPECT_LT(effect->GetKeyframe(0).rotation, -3);
    std::vector<float> targets;
    for (int pass = 0; pass < 6; ++pass) {
        // Stands in for the end of a pass, so new values are drawn without moving the clock.
        effect->OnKeyframe(2, true);
        const CQGKeyframe k[3] = {effect->GetKeyframe(0), effect->GetKeyframe(1), effect->GetKeyframe(2)};
        targets.push_back(k[2].rotation);
        // A swing from -4 to 4, for example, passes through 0.
        EXPECT_FLOAT_EQ(k[1].rotation, (k[0].rotation + k[2].rotation) / 2);
        // Long and short swings alike last at least the interval start.
        EXPECT_EQ(k[1].duration, k[2].duration);
        EXPECT_GE(k[1].duration, 50);
        EXPECT_LE(k[1].duration, 150);
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        // Keyframe 0 starts in the negative range, so the first swing goes to the positive one and
        // the sides alternate from there.
        if (i % 2 == 0) {
            EXPECT_GE(targets[i], 3);
            EXPECT_LT(targets[i], 5);
        } else {
            EXPECT_GE(targets[i], -5);
            EXPECT_LT(targets[i], -3);
        }
    }
}

TEST_F(Flicker, EqualRangeEndsGiveTheirValueAndTinyRangesNoModuloOfZero)
{
    CQGAnimationEffectFlicker* effect = Add();
    effect->SetAlphaFlicker(120, 120, 240, 240, 80, 80);
    for (int pass = 0; pass < 3; ++pass) {
        effect->OnKeyframe(2, true);
        EXPECT_EQ(effect->GetKeyframe(1).alpha, 120);
        EXPECT_EQ(effect->GetKeyframe(2).alpha, 240);
        EXPECT_EQ(effect->GetKeyframe(2).duration, 80);
    }
    // Only the end of a pass draws new values.
    effect->SetAlphaFlicker(0, 250, 0, 250, 10, 1000);
    // The ranges are wide on purpose: a redraw at keyframe 1 would hardly give the same values
    // five times.
    effect->OnKeyframe(2, true);
    const CQGKeyframe drawn = effect->GetKeyframe(1);
    for (int pass = 0; pass < 5; ++pass) {
        effect->OnKeyframe(1, false);
        EXPECT_EQ(effect->GetKeyframe(1).alpha, drawn.alpha);
        EXPECT_EQ(effect->GetKeyframe(1).duration, drawn.duration);
    }
    // Half a hundredth holds no whole step to draw from, so the result is 0 instead of a division
    // by zero.
    EXPECT_EQ(CQGAnimationEffectFlicker::RandomHundredths(0.005f), 0);
    EXPECT_EQ(CQGAnimationEffectFlicker::RandomHundredths(0), 0);
    for (int i = 0; i < 20; ++i) {
        const float r = CQGAnimationEffectFlicker::RandomHundredths(0.5f);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 0.5f);
        // Results are whole hundredths, here 0.00 to 0.49.
        EXPECT_FLOAT_EQ(std::round(r * 100), r * 100);
    }
}
