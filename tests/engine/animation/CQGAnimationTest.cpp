/*
 * Drives a frame sprite through chosen times and checks its frames, position, waits and the
 * notices it sends. The Sprite fixture puts a strip on the layer; a test then sets up a way of
 * playing, moves the clock with At and reads the sprite, Events or the recorded drawing. Tests
 * call At once before the setup and once after it at the same time, so that later steps count from
 * a known moment. Motion, where set, advances with the frame steps, except for a popup, which
 * moves at its own pace.
 */
#include <climits>
#include <memory>
#include <utility>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/animation/CQGAnimation.h"
#include "platform/Random.h"

// Shared base of the tests: Add creates the sprite, and Events, Started and Ended make its notices
// comparable as whole lists.
class Sprite : public DrawFixture {
protected:
    // A sprite of count frames, 10 x 8 pixels each, in one row of image 7, on the layer.
    CQGAnimation* Add(int count)
    {
        // Frames are 12 pixels apart with no gap after the last: four frames take 4 * 12 - 2 = 46
        // pixels, and frame 3 starts at 36.
        AddImage(7, count * 12 - 2, 8);
        auto* sprite = new CQGAnimation;
        sprite->SetId(9);
        sprite->SetNotifyTarget(sprite->NotifiesLayer(), true);
        // The layer takes ownership; the pointer returned to the test stays usable until the
        // sprite is deleted from the layer.
        layer->AddFrameProcessor(std::unique_ptr<CQGAnimation>(sprite), true);
        sprite->SetStrip(count, 0, 7, 0, 0);
        return sprite;
    }
    std::vector<Notice> Events() const
    {
        std::vector<Notice> events;
        // Other kinds of notice are left out, so the lists compared hold only starts and ends, in
        // the order sent.
        for (const Notice& n : notices)
            if (n.event == NOTIFY_ANIMATION_STARTED || n.event == NOTIFY_ANIMATION_ENDED)
                events.push_back(n);
        return events;
    }
    static Notice Started() { return {"screen", 9, NOTIFY_ANIMATION_STARTED, 0, 0}; }
    // before is the number of cycles of this round that ended earlier, and last is 1 when the
    // round ends with this one: two loops give (0, 0) and then (1, 1).
    static Notice Ended(int before, int last) { return {"screen", 9, NOTIFY_ANIMATION_ENDED, before, last}; }
};

TEST_F(Sprite, TwoLoopsOfFourFramesReportEachCycleAndStop)
{
    for (bool endOnLast : {false, true}) {
        SCOPED_TRACE(endOnLast);
        notices.clear();
        CQGAnimation* sprite = Add(4);
        sprite->SetEndOnLastFrame(endOnLast);
        At(1000);
        // The arguments begin with the frame time in ms, the start frame, the number of cycles and
        // the delay; -2 cycles play without end, and a start frame or cycle count of -1 is picked
        // at random.
        sprite->SetupLoop(100, 0, 2, 0, false, true);
        At(1000);
        std::vector<int> frames;
        for (int t = 1100; t <= 1800; t += 100) {
            At(t);
            frames.push_back(sprite->GetCurrentFrame());
        }
        // The first cycle ends at 1400 by wrapping to frame 0 in both passes; only the final step
        // at 1800 depends on endOnLast.
        EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, endOnLast ? 3 : 0}));
        EXPECT_EQ(Events(), (std::vector<Notice>{Started(), Ended(0, 0), Started(), Ended(1, 1)}));
        EXPECT_FALSE(sprite->IsRunning());
        At(1900);
        EXPECT_EQ(sprite->GetCurrentFrame(), endOnLast ? 3 : 0);

        // Stopped, it shows only when asked to.
        drawn.clear();
        layer->Render();
        EXPECT_TRUE(drawn.empty());
        sprite->SetShownWhen(true, false, true);
        layer->Render();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].source->left, endOnLast ? 36 : 0);
        // Both passes share the fixture. A stopped sprite that is still shown would be drawn in
        // the next pass too and break its check for an empty drawing.
        layer->DeleteFrameProcessor(sprite);
    }
}

// An endless sprite asked to stop at the end of its cycle reports that end as its last and
// stops; the next Start plays endlessly again.
TEST_F(Sprite, StopAtCycleEndEndsTheCurrentCycleOnly)
{
    CQGAnimation* sprite = Add(4);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    At(200);
    // The request comes at frame 2 and changes nothing at once; the cycle runs on to its end at
    // 400, and the later times add no events.
    sprite->StopAtCycleEnd();
    EXPECT_TRUE(sprite->IsRunning());
    for (int t = 300; t <= 600; t += 100)
        At(t);
    EXPECT_FALSE(sprite->IsRunning());
    EXPECT_EQ(Events(), (std::vector<Notice>{Started(), Ended(0, 1)}));

    notices.clear();
    sprite->Start();
    for (int t = 700; t <= 1500; t += 100)
        At(t);
    EXPECT_TRUE(sprite->IsRunning());
    // Two cycles of 400 ms fit into the time up to 1500, each with a start and an end.
    EXPECT_GE(Events().size(), 4u);
}

TEST_F(Sprite, LateStepsCatchUpAndDropTheRemainder)
{
    CQGAnimation* sprite = Add(8);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    At(350);
    EXPECT_EQ(sprite->GetCurrentFrame(), 3);
    // The next step is due at 350 + 100 = 450. Had the remainder been kept, it would have come at
    // 400 and this would show frame 4.
    At(420); // 70 ms after the step: the 50 ms left over at 350 are gone
    EXPECT_EQ(sprite->GetCurrentFrame(), 3);
    At(450);
    EXPECT_EQ(sprite->GetCurrentFrame(), 4);
}

// A damaged layer file's strip: more frames or columns than the picture has pixels, up to the
// largest int, runs and draws frames of no size.
TEST_F(Sprite, AStripOfMoreFramesThanPixelsDrawsNothingAndRuns)
{
    CQGAnimation* sprite = Add(4);
    // Only the first entry names std::pair, since the element type of the list is deduced from it.
    // A column count of 0 puts the frames in one row.
    for (const auto& [frames, columns] : {std::pair{INT_MAX, INT_MAX}, {INT_MAX, 0}, {3, INT_MAX}, {INT_MAX, 2}}) {
        drawn.clear();
        sprite->SetStrip(frames, columns, 7, 0, 0);
        At(0);
        sprite->SetupLoop(100, 0, -2, 0, false, true);
        At(0);
        At(250);
        // 250 ms hold two whole steps, so frame 2 is expected whatever the size of the strip; it
        // also exists in the strip of 3.
        EXPECT_EQ(sprite->GetCurrentFrame(), 2) << frames << " frames, " << columns << " columns";
        for (const DrawnImage& d : drawn)
            EXPECT_TRUE(!d.source || d.source->right <= d.source->left || d.source->bottom <= d.source->top)
                << "a frame of pixels drawn";
    }
}

TEST_F(Sprite, PauseInMidFrameResumesMidFrame)
{
    CQGAnimation* sprite = Add(4);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    At(60);
    sprite->Pause(true);
    At(1000);
    // The clock moves on to 2060 during the pause, so resuming there leaves the 40 ms that frame 0
    // still had at 60, and the step falls on 2100.
    At(2060);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    sprite->Pause(false);
    At(2099);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    At(2100);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

TEST_F(Sprite, BackAndForthTurnsAfterItsMiddleDelay)
{
    CQGAnimation* sprite = Add(4);
    At(0);
    sprite->SetupPingPong(100, 0, 1, 0, 500, false);
    At(0);
    std::vector<int> frames;
    for (int t = 100; t <= 400; t += 100) {
        At(t);
        frames.push_back(sprite->GetCurrentFrame());
    }
    // The step at 400 finds no further frame: it stays on 3 and begins the middle delay.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(sprite->GetWait(), 500);
    At(899);
    // GetWait gives the full length of the wait until it has run, not the time left.
    EXPECT_EQ(sprite->GetWait(), 500);
    At(900); // the wait has run
    EXPECT_EQ(sprite->GetWait(), 0);
    frames.clear();
    for (int t = 1000; t <= 1300; t += 100) {
        At(t);
        frames.push_back(sprite->GetCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 1, 0, 0}));
    // Forward and back together count as one cycle.
    EXPECT_EQ(Events().back(), Ended(0, 1));
    EXPECT_FALSE(sprite->IsRunning());
}

TEST_F(Sprite, RandomLoopsCountTheCyclesOfTheirRound)
{
    CQGAnimation* sprite = Add(2);
    // The last two numbers bound the random cycle count; with both at 3 the draw can only give 3.
    sprite->SetRandomRanges(250, 1250, 3, 3);
    At(0);
    sprite->SetupLoop(10, 0, -1, 0, false, true);
    At(0);
    // One late call makes up six steps of 10 ms, which are three cycles of two frames, and still
    // reports each start and end in order.
    At(60);
    EXPECT_EQ(Events(), (std::vector<Notice>{Started(), Ended(0, 0), Started(), Ended(1, 0), Started(),
                                             Ended(2, 1)}));
}

TEST_F(Sprite, RepeatWaitsOutTheDelayThenStartsAgain)
{
    CQGAnimation* sprite = Add(2);
    At(0);
    sprite->SetupLoop(100, 0, 1, 300, true, true);
    EXPECT_TRUE(Events().empty()); // the first cycle waits for the delay too
    At(0);
    At(300);
    EXPECT_EQ(Events(), (std::vector<Notice>{Started()}));
    At(400);
    At(500);
    // The last flag marks the end of the round, not of the sprite: with repeat on it keeps running
    // and waits 300 ms before the next start at 800.
    EXPECT_EQ(Events().back(), Ended(0, 1));
    EXPECT_TRUE(sprite->IsRunning());
    EXPECT_EQ(sprite->GetWait(), 300);
    At(800);
    EXPECT_EQ(Events().back(), Started());
    At(900);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

TEST_F(Sprite, ReverseWithFlipMirrorsAtEachTurn)
{
    CQGAnimation* sprite = Add(1);
    sprite->SetMotion(10, 0, QGRect{0, 0, 30, 0}, ANIMATION_LIMIT_REVERSE | ANIMATION_LIMIT_FLIP,
                      ANIMATION_LIMIT_REVERSE, ANIMATION_MOVE_FORWARD, ANIMATION_MOVE_FORWARD);
    sprite->SetShownWhen(true, false, false);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    struct Step {
        float x;
        int flip;
    };
    // The flip changes in the very step that reaches a limit: at x = 30 it goes on, and back at x
    // = 0 it goes off.
    std::vector<Step> expected{{10, 0}, {20, 0}, {30, 1}, {20, 1}, {10, 1}, {0, 0}, {10, 0}};
    int t = 0;
    for (const Step& step : expected) {
        At(t += 100);
        EXPECT_EQ(sprite->GetX(), step.x) << t;
        EXPECT_EQ(sprite->GetFlipBits(), step.flip) << t;
        drawn.clear();
        layer->Render();
        ASSERT_EQ(drawn.size(), 1u);
        // Mirrored about its own centre, the frame's left edge lands on its right.
        const float left = drawn[0].matrix.TransformPoint(0, 0).x;
        // The frame is 10 pixels wide, so when mirrored its own left edge lies at x + 10.
        EXPECT_FLOAT_EQ(left, step.flip ? step.x + 10 : step.x) << t;
    }
}

TEST_F(Sprite, HoldStopsTheMoveButNotTheFrames)
{
    CQGAnimation* sprite = Add(4);
    sprite->SetMotion(10, 5, QGRect{0, 0, 25, 100}, ANIMATION_LIMIT_HOLD, ANIMATION_LIMIT_REVERSE,
                      ANIMATION_MOVE_FORWARD, ANIMATION_MOVE_FORWARD);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    for (int t = 100; t <= 600; t += 100)
        At(t);
    // The third step would reach 30 and is cut to the limit of 25.
    EXPECT_EQ(sprite->GetX(), 25);
    EXPECT_EQ(sprite->GetY(), 10); // x holds first in the third step, so y stays too
    EXPECT_EQ(sprite->GetXPerFrame(), 0);
    EXPECT_EQ(sprite->GetYPerFrame(), 0);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2); // six steps over four frames
    EXPECT_TRUE(sprite->IsRunning());
}

TEST_F(Sprite, RepeatJumpsToTheOtherLimitAndStopEndsTheAnimation)
{
    CQGAnimation* sprite = Add(2);
    sprite->SetMotion(15, 20, QGRect{0, 0, 30, 40}, ANIMATION_LIMIT_REPEAT, ANIMATION_LIMIT_STOP,
                      ANIMATION_MOVE_FORWARD, ANIMATION_MOVE_FORWARD);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    At(100);
    At(200);
    EXPECT_EQ(sprite->GetX(), 0); // reached 30 and jumped back
    EXPECT_EQ(sprite->GetY(), 40);
    // The cycles are endless, so the stop can come only from y reaching its limit of 40.
    EXPECT_FALSE(sprite->IsRunning());
}

TEST_F(Sprite, LimitPauseHoldsTheFramesOfAOneAxisMover)
{
    CQGAnimation* sprite = Add(4);
    sprite->SetMotion(10, 0, QGRect{0, 0, 10, 0}, ANIMATION_LIMIT_REVERSE, ANIMATION_LIMIT_REVERSE,
                      ANIMATION_MOVE_FORWARD, ANIMATION_MOVE_FORWARD);
    sprite->SetLimitDelays(250, 0, 0, 0, false);
    At(0);
    sprite->SetupLoop(100, 0, -2, 0, false, true);
    At(0);
    At(100); // at the limit: 250 ms pause from now
    EXPECT_EQ(sprite->GetXLimitPause(), 250);
    // The pause runs from 100 to 350, so the steps at 200 and 300 must leave this frame standing.
    const int frame = sprite->GetCurrentFrame();
    At(200);
    At(300);
    EXPECT_EQ(sprite->GetCurrentFrame(), frame);
    At(400); // the pause has run; the axis moves again from the next step
    EXPECT_EQ(sprite->GetXLimitPause(), 0);
    At(500);
    // The limit mode is reverse, so the first move after the pause goes from 10 back to 0.
    EXPECT_EQ(sprite->GetX(), 0);
}

TEST_F(Sprite, DegenerateSetupsNeverDivideByZero)
{
    // A fixed seed makes the random draws the same on every run.
    qg::platform::SeedRandom(1);
    // A strip of no frames, a frame time of 0, random start frames and swing targets with
    // empty ranges.
    CQGAnimation* empty = Add(0);
    At(0);
    empty->SetupLoop(0, -1, -2, 0, false, true);
    CQGAnimation* single = Add(1);
    single->SetupLoop(100, -1, -2, -1, true, true);
    CQGAnimation* swing = Add(4);
    swing->SetupOscillate(0, 1, 2, 3, 0, -2, 0, false);
    for (int t = 0; t <= 3000; t += 100)
        At(t);
    EXPECT_EQ(empty->GetCurrentFrame(), 0);
    // With a single frame, a random start frame can only be 0.
    EXPECT_EQ(single->GetStartFrame(), 0);
    EXPECT_GE(swing->GetCurrentFrame(), -8);
}

TEST_F(Sprite, RepeatWithoutDelayStartsTheNextRoundAtOnce)
{
    CQGAnimation* sprite = Add(2);
    At(0);
    sprite->SetupLoop(100, 0, 1, 0, true, true);
    At(0);
    At(200);
    // The step that ends the round at 200 also starts the next one, so both notices come from the
    // same call.
    EXPECT_EQ(Events(), (std::vector<Notice>{Started(), Ended(0, 1), Started()}));
    At(300);
    // The new round counts from 200, so its first step is due at 300 with no time lost.
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

TEST_F(Sprite, PopupMovesToALimitThenPlaysItsFramesThere)
{
    qg::platform::SeedRandom(3);
    CQGAnimation* sprite = Add(3);
    sprite->SetMotion(10, 0, QGRect{0, 0, 30, 50}, ANIMATION_LIMIT_REVERSE, ANIMATION_LIMIT_REVERSE,
                      ANIMATION_MOVE_FORWARD, ANIMATION_MOVE_FORWARD);
    At(0);
    sprite->SetupLoop(100, 0, 1, 0, true, true);
    // Moves come every 50 ms while frames keep their 100 ms, so the two paces can be told apart in
    // the table below.
    sprite->SetPopup(50);
    At(0);
    struct Step {
        int t;
        float x;
        int frame;
        bool playing;
    };
    const std::vector<Step> steps{
        {50, 10, 0, false},  {100, 20, 0, false}, {150, 30, 0, true}, // emerged at the limit
        {250, 30, 1, true},  {350, 30, 2, true},  {450, 30, 0, false}, // one cycle, then on
        {500, 20, 0, false}, {550, 10, 0, false}, {600, 0, 0, false},  // hidden again
        {650, 10, 0, false}, {700, 20, 0, false}, {750, 30, 0, true},
    };
    for (const Step& s : steps) {
        At(s.t);
        EXPECT_EQ(sprite->GetX(), s.x) << s.t;
        EXPECT_EQ(sprite->GetCurrentFrame(), s.frame) << s.t;
        EXPECT_EQ(sprite->IsPlayingFrames(), s.playing) << s.t;
    }
    // The vertical speed is 0, so y does not come from movement; it only has to lie within the
    // limits, from 0 up to but not including 50.
    EXPECT_GE(sprite->GetY(), 0);
    EXPECT_LT(sprite->GetY(), 50);
    // The frames play at the far limit only: started at 150, ended at 450 and started again at
    // 750. Reaching x = 0 at 600 sends nothing.
    EXPECT_EQ(Events(), (std::vector<Notice>{Started(), Ended(0, 1), Started()}));
}

TEST_F(Sprite, OscillateSwingsWithinItsTargetsAndEndsACycleAtTheCentre)
{
    qg::platform::SeedRandom(11);
    CQGAnimation* sprite = Add(6);
    At(0);
    sprite->SetupOscillate(10, 3, 1, 1, 0, -2, 0, false);
    At(0);
    // Both start values lie outside the strip, so the first frame seen replaces them.
    int low = 99;
    int high = -1;
    for (int t = 10; t <= 3000; t += 10) {
        At(t);
        low = std::min(low, sprite->GetCurrentFrame());
        high = std::max(high, sprite->GetCurrentFrame());
    }
    EXPECT_GE(low, 0);
    // The swing is centred on frame 3; a low of at most 2 and a high of at least 4 show that it
    // went to both sides.
    EXPECT_LE(low, 2);
    EXPECT_GE(high, 4);
    EXPECT_LE(high, 5);
    int ends = 0;
    for (const Notice& n : Events())
        ends += n.event == NOTIFY_ANIMATION_ENDED;
    // The exact count depends on the random targets, so only a lower bound is checked over the 300
    // steps.
    EXPECT_GT(ends, 10);
}
