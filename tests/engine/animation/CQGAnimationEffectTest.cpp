/*
 * Plays keyframe tables on a layer at chosen clock times and checks the pose, the current keyframe
 * and the notices that come out. Most expected numbers follow from one rule: a keyframe's duration
 * is the time of the move that leads to it, so a first keyframe of duration 0 is just the starting
 * pose. Tests usually add an effect, start it, step once at the start time and then step to the
 * moment of interest. Other tests cover copying, chains of effects, image strips, text placement
 * and countdowns.
 */
#include <memory>
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGCountdownTimer.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGDisplay.h"

namespace {

// Notes the keyframes reached, in order, so that a test can compare the whole sequence and catch
// repeats.
class Recording : public CQGAnimationEffect {
public:
    void OnKeyframe(int index, bool last) override { reached.push_back({index, last}); }
    std::vector<std::pair<int, bool>> reached;
};

// The image of (0, 0) is where the effect's own origin lands, pivot and offsets included.
CQGVector2 Origin(const CQGMatrix& m) { return m.TransformPoint(0, 0); }

} // namespace

class Effect : public EffectFixture {
protected:
    // An effect on the layer playing a table of the given keyframes.
    Recording* Add(const std::vector<CQGKeyframe>& frames)
    {
        auto* effect = new Recording;
        effect->SetKeyframes(frames);
        effect->SetKeyframeEvents(true);
        effect->SetNotifyTarget(effect->NotifiesLayer(), true);
        effect->SetId(77);
        // The layer owns the effect from here on; the returned pointer is good only until the
        // layer drops it.
        layer->AddFrameProcessor(std::unique_ptr<Recording>(effect), true);
        return effect;
    }
    static CQGKeyframe Key(int x, int y, int duration)
    {
        CQGKeyframe k;
        k.x = x;
        k.y = y;
        k.duration = duration;
        return k;
    }
    int CountEvents(int event) const
    {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.event == event;
        return n;
    }
};

TEST_F(Effect, MovesLinearlyAndRaisesTheEndOnce)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(100, 0, 1000)};
    Recording* effect = Add(frames);
    At(1000);
    effect->Start();
    At(1000);
    At(1250);
    // 250 of 1000 ms into the move from 0 to 100 gives 25.
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 25);
    At(2000);
    // The steps after the end must neither move the effect further nor raise the last keyframe
    // again.
    At(2100);
    At(2200);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 100);
    EXPECT_FALSE(effect->IsRunning());
    // Keyframe 0 (duration 0) is reached at the start, keyframe 1 at the end, each once.
    EXPECT_EQ(effect->reached, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
    EXPECT_EQ(CountEvents(NOTIFY_EFFECT_STARTED), 1);
    std::vector<Notice> keyframes;
    for (const Notice& n : notices)
        if (n.event == NOTIFY_KEYFRAME_REACHED)
            keyframes.push_back(n);
    ASSERT_EQ(keyframes.size(), 2u);
    // The last two numbers are the keyframe's index and the mark for the last one.
    EXPECT_EQ(keyframes[1], (Notice{"screen", 77, NOTIFY_KEYFRAME_REACHED, 1, 1}));
}

TEST_F(Effect, EasedChannelsAndLinearAlpha)
{
    struct Case {
        int ease;
        float x;
    };
    // A quarter of the way in, easing in gives 0.25 * 0.25 = 0.0625 of the distance, easing out 1
    // - 0.75 * 0.75 = 0.4375.
    for (Case c : {Case{EASE_QUAD_IN, 6.25f}, Case{EASE_QUAD_OUT, 43.75f}}) {
        std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(100, 0, 1000)};
        frames[0].alpha = 0;
        frames[1].xEase = c.ease;
        frames[1].ease = c.ease;
        Recording* effect = Add(frames);
        At(0);
        effect->Start();
        At(0);
        At(250);
        EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, c.x);
        At(500);
        // Half of 255 is 127.5.
        EXPECT_EQ(effect->GetAlpha(), 128); // rounded, whatever the ease
        // The next case sets the clock back to 0 and adds its own effect, so this one has to go
        // first.
        layer->DeleteFrameProcessor(effect);
    }
}

TEST_F(Effect, LoopGoesBackToKeyframeOneAndStartsOnce)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(100, 0, 100), Key(100, 100, 100)};
    Recording* effect = Add(frames);
    effect->SetLoop(true);
    At(0);
    effect->Start();
    At(0);
    At(200); // at the end
    // One past the last index: the table has run out and the loop has not yet turned back.
    EXPECT_EQ(effect->GetCurrentKeyframe(), 3);
    At(250); // 50 ms into the move 0 -> 1 again
    EXPECT_EQ(effect->GetCurrentKeyframe(), 1);
    // The loop skips the starting pose and replays the move to keyframe 1, so y is back at 0 while
    // x is halfway.
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 50);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).y, 0);
    EXPECT_EQ(CountEvents(NOTIFY_EFFECT_STARTED), 1);
}

TEST_F(Effect, StartDelayHoldsTheFirstPoseAndTheStartNotice)
{
    std::vector<CQGKeyframe> frames{Key(10, 0, 0), Key(110, 0, 1000)};
    Recording* effect = Add(frames);
    effect->SetStartDelay(500);
    At(0);
    effect->Start();
    At(0);
    At(499);
    EXPECT_EQ(CountEvents(NOTIFY_EFFECT_STARTED), 0);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 10);
    At(500);
    EXPECT_EQ(CountEvents(NOTIFY_EFFECT_STARTED), 1);
    At(750);
    // The move begins when the delay ends: 250 of 1000 ms in, x is 10 + 25.
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 35);
}

TEST_F(Effect, PauseAndLayerSuspensionContinueWithoutAJump)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(1000, 0, 1000)};
    Recording* effect = Add(frames);
    At(0);
    effect->Start();
    At(0);
    At(400);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 400);
    // Pause and SetEnabled take no time of their own, so the engine's game time is set before each
    // call to tell when the break begins and ends.
    engine->SetGameTime(400);
    effect->Pause(true);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 0); // the pose at the start of the move
    At(2400);
    engine->SetGameTime(2400);
    effect->Pause(false);
    At(2500);
    // The 2000 ms of the pause do not count: 400 ms before it and 100 ms after it make 500.
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 500);

    engine->SetGameTime(2500);
    layer->SetEnabled(false);
    At(5000);
    engine->SetGameTime(5000);
    layer->SetEnabled(true);
    At(5100);
    // Suspending the layer from 2500 to 5000 is left out the same way, so 100 more ms give 600.
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 600);
}

TEST_F(Effect, ChainedEffectMovesInItsMastersFrameAndStopsWithIt)
{
    std::vector<CQGKeyframe> masterFrames{Key(100, 50, 0)};
    std::vector<CQGKeyframe> childFrames{Key(10, 0, 0)};
    Recording* master = Add(masterFrames);
    Recording* child = Add(childFrames);
    child->SetChainMaster(master);
    At(0);
    master->Start();
    // Only the master was started; the chained effect follows it, and stops with it below.
    EXPECT_TRUE(child->IsStarted());
    At(10);
    child->Draw();
    const CQGVector2 p = Origin(child->GetDrawTransform());
    // The child's 10 is added to the master's 100.
    EXPECT_FLOAT_EQ(p.x, 110);
    EXPECT_FLOAT_EQ(p.y, 50);
    master->Stop();
    EXPECT_TRUE(child->IsStopped());
}

TEST_F(Effect, StripFramesFollowTheImageRate)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(0, 0, 2000)};
    frames[1].imageRate = 100;
    Recording* effect = Add(frames);
    effect->SetImageStrip(8, 0, 5);
    effect->SetContentSize(20, 10);
    At(0);
    effect->Start();
    At(0);
    struct Case {
        int t;
        int frame;
    };
    // A frame lasts 100 ms and still shows at the very end of its time: the index is (t - 1) /
    // 100, wrapped at 8 frames. So 800 gives 7 and 801 starts over at 0.
    for (Case c : {Case{1, 0}, Case{100, 0}, Case{101, 1}, Case{200, 1}, Case{201, 2}, Case{800, 7}, Case{801, 0}}) {
        At(c.t);
        EXPECT_EQ(effect->GetStripFrame(), c.frame) << c.t;
    }
    At(150);
    // At 150 ms frame 1 shows. Its left edge is one content width of 20 plus a gutter of 2.
    EXPECT_EQ(effect->GetSourceRect(), (QGRect{22, 0, 42, 10}));
}

TEST_F(Effect, StripOfNoFramesCountsAsOne)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(0, 0, 500)};
    frames[1].imageRate = 50;
    Recording* effect = Add(frames);
    effect->SetImageStrip(0, 0, 5);
    // Frame indexes wrap at the count, so a count of 0 must not reach that step; with 1 the index
    // is always 0.
    EXPECT_EQ(effect->GetStripFrameCount(), 1);
    At(0);
    effect->Start();
    At(0);
    At(300);
    EXPECT_EQ(effect->GetStripFrame(), 0);
}

TEST_F(Effect, TemplateCopies)
{
    std::vector<CQGKeyframe> shared{Key(0, 0, 0), Key(5, 5, 100)};
    CQGAnimationEffect sharing;
    sharing.SetKeyframes(shared);
    sharing.Start();
    QGRect clip{1, 2, 3, 4};
    sharing.SetClipRect(&clip);
    sharing.SetNumberSource(new CQGCountdownTimer);
    CQGAnimationEffect copy(sharing);
    // Both sides are pointers, so this asks for one shared table, not for two equal ones.
    EXPECT_EQ(copy.GetKeyframes(), sharing.GetKeyframes());
    EXPECT_EQ(copy.GetKeyframeCount(), 2);
    EXPECT_TRUE(copy.IsStarted()); // the running state comes along
    EXPECT_FALSE(copy.IsStopped());
    ASSERT_NE(copy.GetClipRect(), nullptr);
    // Unlike the table, the clip rectangle is the copy's own: another address with the same
    // values. The number source is not taken over at all.
    EXPECT_NE(copy.GetClipRect(), sharing.GetClipRect());
    EXPECT_EQ(*copy.GetClipRect(), clip);
    EXPECT_FALSE(copy.HasNumberSource());

    // A copy keeps playing its table after the template has gone.
    auto made = std::make_unique<CQGAnimationEffect>();
    made->SetKeyframes({Key(0, 0, 0), Key(5, 5, 100), Key(5, 9, 100)});
    CQGAnimationEffect survivor(*made);
    made.reset();
    ASSERT_EQ(survivor.GetKeyframeCount(), 3);
    EXPECT_EQ(survivor.GetKeyframe(2).y, 9);
    survivor.Start();
    // Playing on after the template is destroyed shows that the copy keeps the table alive.
    EXPECT_TRUE(survivor.ApplyKeyframes(0, 10, true));

    // An effect without a table has to survive copying, starting and drawing, and reports that it
    // applied nothing.
    CQGAnimationEffect bare;
    CQGAnimationEffect bareCopy(bare);
    EXPECT_EQ(bareCopy.GetKeyframes(), nullptr);
    bareCopy.Start(); // nothing to show, nothing read
    bareCopy.Draw();
    EXPECT_FALSE(bareCopy.ApplyKeyframes(0, 10, true));
}

TEST_F(Effect, RewindingADisposableEffectFinishesIt)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(5, 0, 100)};
    Recording* effect = Add(frames);
    effect->SetDeleteWhenDone(true);
    effect->StopAndRewind();
    // Rewinding is enough to finish a disposable effect, even one that was never started.
    EXPECT_TRUE(effect->IsFinished());
    // This step takes the finished effect out of the layer, so the pointer must not be used after
    // it.
    At(10);
    EXPECT_TRUE(layer->GetFrameProcessors().IsEmpty());
}

TEST_F(Effect, JumpToEndStopsInsideAVeryLongMove)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(0, 0, 10), Key(200000, 0, 200000)};
    Recording* effect = Add(frames);
    effect->JumpToEnd();
    // A table played to its end would give index 3. The jump stops within the last move, at 100000
    // of its 200000 ms, which at one unit per ms is x = 100000.
    EXPECT_EQ(effect->GetCurrentKeyframe(), 2);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, 100000);
}

TEST_F(Effect, StartAtSkipsTheTimeAlreadyRun)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(100, 0, 1000), Key(100, 100, 1000)};
    Recording* effect = Add(frames);
    At(5000);
    // The argument is time already played, not a clock time: 1000 ms use up the first move and 250
    // ms go into the second, so y is 25.
    effect->StartAt(1250);
    EXPECT_EQ(effect->GetCurrentKeyframe(), 2);
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).y, 25);
    At(5000);
    At(5500);
    // 500 ms later the second move is at 750 of 1000 ms.
    EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).y, 75);
}

TEST_F(Effect, WidthDependentPivotsFollowTheText)
{
    std::vector<CQGKeyframe> frames{Key(200, 0, 0), Key(200, 0, 1000)};
    struct Case {
        int alignment;
        float xAtWidth100;
        float xAtWidth50;
    };
    // Text drawn as an image is placed with its pivot on the keyframe position.
    for (Case c : {Case{0, 150, 175}, Case{2, 100, 150}, Case{1, 200, 200}}) {
        Recording* effect = Add(frames);
        effect->SetTextContent(nullptr);
        effect->SetAlignment(c.alignment);
        effect->SetContentSize(100, 20);
        effect->SetPivotAtPosition(true);
        effect->Start();
        EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, c.xAtWidth100) << c.alignment;
        effect->SetContentSize(50, 20);
        // No clock step follows, so the new width has to show in the transform right after this
        // call.
        effect->InvalidateText();
        EXPECT_FLOAT_EQ(Origin(effect->GetTransform()).x, c.xAtWidth50) << c.alignment;
        layer->DeleteFrameProcessor(effect);
    }
}

TEST_F(Effect, CountdownShownAsMinutesAndSeconds)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0)};
    Recording* effect = Add(frames);
    effect->SetNumberContent(nullptr, 0);
    auto* countdown = new CQGCountdownTimer;
    effect->SetNumberSource(countdown);
    At(0);
    countdown->Start(90500);
    effect->Start();
    At(0);
    effect->Draw();
    // 90500 ms are 90 whole seconds, the rest being cut off, and show as 1:30.
    EXPECT_EQ(effect->GetNumber(), 90);
    EXPECT_STREQ(effect->GetText().c_str(), "1:30");
    layer->SetEnabled(false); // the countdown stands still with the effect
    At(10000);
    EXPECT_EQ(countdown->GetRemainingMs(), 90500);
}

TEST_F(Effect, ChainAlphaAndVisibilityComeFromTheMasters)
{
    std::vector<CQGKeyframe> masterFrames{Key(0, 0, 0)};
    std::vector<CQGKeyframe> childFrames{Key(0, 0, 0)};
    masterFrames[0].alpha = 128;
    childFrames[0].alpha = 128;
    Recording* master = Add(masterFrames);
    Recording* child = Add(childFrames);
    child->SetChainMaster(master);
    master->Start();
    // Alphas multiply along the chain: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->GetChainAlpha(), 64);
    masterFrames[0].visible = false;
    master->SetKeyframes(masterFrames);
    master->Start();
    // Starts as true so that the false below can only come from the call; the child's own keyframe
    // is visible.
    bool visible = true;
    int alpha = 255;
    child->GetEffectiveVisibility(visible, alpha);
    EXPECT_FALSE(visible);
}

TEST_F(Effect, RecordedPoseAndFollowedPosition)
{
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(100, 40, 1000)};
    Recording* effect = Add(frames);
    // The effect writes through a pointer to this local, so it must not be stepped once the test
    // body has ended.
    CQGVector2 followed;
    effect->Follow(&followed, CQGVector2(1000, 2000));
    effect->SetOffset(5, 0);
    effect->SetRecordPose(true);
    At(0);
    effect->Start();
    At(0);
    At(500);
    // The recorded pose is the keyframes' own value, without the offset of 5; its duration is the
    // time spent in the move.
    EXPECT_EQ(effect->GetCurrentPose().x, 50);
    EXPECT_EQ(effect->GetCurrentPose().y, 20);
    EXPECT_EQ(effect->GetCurrentPose().duration, 500);
    // Base, offset and pose add up: 1000 + 5 + 50, and 2000 + 0 + 20.
    EXPECT_FLOAT_EQ(followed.x, 1055);
    EXPECT_FLOAT_EQ(followed.y, 2020);
}

TEST_F(Effect, StripOfARegisteredImageHasItsGuttersFilled)
{
    // Three 10-pixel frames with 2-pixel gutters: 34 pixels wide.
    CQGImage& sheet = *engine->GetDisplay()->RegisterImage(7, std::make_unique<CQGImage>());
    sheet.width = 34;
    sheet.height = 4;
    sheet.bitsPerPixel = 32;
    // The size and depth are set first, since they decide how much memory the pixels need.
    sheet.AllocatePixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 34; ++x)
            reinterpret_cast<uint32_t*>(sheet.Row(y))[x] = 0xFF000000u | static_cast<uint32_t>(x);
    std::vector<CQGKeyframe> frames{Key(0, 0, 0), Key(0, 0, 500)};
    Recording* effect = Add(frames);
    // The 7 is the number the sheet was registered under; setting the strip is what fills the
    // gutters.
    effect->SetImageStrip(3, 0, 7);
    EXPECT_TRUE(sheet.gutterPadded);
    // Each pixel holds its column number, so a copy shows where it came from. Frame 0 covers
    // columns 0 to 9 and frame 1 columns 12 to 21; a gutter column takes the value of the frame
    // edge beside it, so 10 copies 9, 11 copies 12 and 22 copies 21.
    EXPECT_EQ(sheet.Pixel(10, 0), sheet.Pixel(9, 0));
    EXPECT_EQ(sheet.Pixel(11, 3), sheet.Pixel(12, 3));
    EXPECT_EQ(sheet.Pixel(22, 1), sheet.Pixel(21, 1));
}
