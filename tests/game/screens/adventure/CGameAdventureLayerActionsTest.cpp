// The scene layer carrying out event actions and settling the end events it owes.
#include "AdventureSceneFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEngine.h"
#include "game/content/EventAction.h"
#include "game/screens/adventure/CCharacterTextLayer.h"

namespace {

// An effect of 5 s and an emitter that never stops, as scene layer files give them.
const char* kProcessors =
    "<AnimationSequence ID=\"AS_TST_LONG\"><Frame Index=\"0\"/><Frame Index=\"5000\" Alpha=\"0\"/></AnimationSequence>"
    "<AnimationEffect ID=\"TST_ANI\" Running=\"false\" AnimationSequence=\"AS_TST_LONG\"/>"
    "<ParticleEngine ID=\"TST_STEAM\" x=\"100\" y=\"100\" Running=\"false\">"
    "<ParticleEmitter Src=\"\\Data\\UI\\Smoke.png\" EmitRate=\"20\" MaxParticles=\"40\" ParticleLifeMS=\"500\">"
    "<EmitNormal xStart=\"0\" yStart=\"0\" xVelocity=\"0\" yVelocity=\"-20\" Acceleration=\"0\"/>"
    "</ParticleEmitter></ParticleEngine>";

// Each test opens a scene holding one backdrop and the two processors above, then sends actions
// and reads back the events the scene layer raised.
class AdventureActions : public AdventureSceneFixture {
protected:
    // Both processors are given with Running="false", so nothing plays until a test sends
    // ACTION_START_ANIMATION.
    void OpenScene()
    {
        Picture("IMG_TST_BACK", 1024, 768);
        Set("TST_BACK", VISIBLE);
        Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>", kProcessors);
    }
    // The action delivered as the profile delivers it: by pointer, to every registered layer.
    void Run(int32_t type, const char* item, bool notify = false, bool mustFinish = false, int delay = 0,
             const char* value = "")
    {
        EventAction action;
        action.type = type;
        action.id = Id(item);
        action.notify = notify;
        action.mustFinish = mustFinish;
        // The delay is in the same milliseconds that Frames advances: a timer given 500 has fired
        // after Frames(700).
        action.delay = delay;
        action.value = value;
        profile->BroadcastEventAction(action);
    }
};

} // namespace

// An end is owed when something was started and the scene is left before it is over. Each case is
// left after 1000 of its 5000 ms, so no end can have come by itself.
TEST_F(AdventureActions, EndsOwedAreRaisedOnLeavingUnlessTheyMustReallyFinish)
{
    struct Case {
        const char* what;
        int32_t startAction;
        bool notify;
        bool mustFinish;
        int32_t endEvent;
        bool raisedOnLeaving;
    };
    // A timer owes its end even without notify, an animation only with it, and mustFinish cancels
    // the debt for both.
    const Case cases[] = {
        {"timer", ACTION_START_TIMER, false, false, EVENT_TIMER_END, true},
        {"timer that must finish", ACTION_START_TIMER, false, true, EVENT_TIMER_END, false},
        {"notifying animation", ACTION_START_ANIMATION, true, false, EVENT_ANIMATION_END, true},
        {"animation that must finish", ACTION_START_ANIMATION, true, true, EVENT_ANIMATION_END, false},
        {"silent animation", ACTION_START_ANIMATION, false, false, EVENT_ANIMATION_END, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenScene();
        const char* item = c.startAction == ACTION_START_TIMER ? "TST_TIMER" : "TST_ANI";
        // Only the timer depends on the 5000 passed here; the animation takes its length from the
        // last frame of AS_TST_LONG, which is also 5000.
        Run(c.startAction, item, c.notify, c.mustFinish, 5000);
        Frames(1000);
        EXPECT_TRUE(RaisedOf(c.endEvent).empty());
        layer->answer = nullptr;
        // Destroying the layer settles what it owes.
        std::unique_ptr<CQGLayer> left = Leave();
        // Copied while the layer still exists, since the next line destroys it and its record. The
        // events counted are therefore those raised up to and during Leave().
        const std::vector<Raised> raised = layer->raised;
        left.reset();
        layer = nullptr;
        // The last value is the closing flag. Equality covers it too, so an end raised as if it
        // had come in the normal course would not be counted.
        const Raised owed{c.endEvent, Id(item), true};
        // An exact count also catches an end that is settled twice.
        EXPECT_EQ(std::count(raised.begin(), raised.end(), owed), c.raisedOnLeaving ? 1 : 0);
        // Leave() takes out only the scene layer. The other four go here, so that the next case
        // does not open its scene on top of them.
        for (CQGLayer* other : std::vector<CQGLayer*>{bar, buttons, top, zoom})
            Remove(other);
    }
}

TEST_F(AdventureActions, ATimerThatFiresIsReportedOnceAndNotAgainOnLeaving)
{
    OpenScene();
    Run(ACTION_START_TIMER, "TST_TIMER", false, false, 500);
    Frames(700);
    // ASSERT rather than EXPECT, because the next line indexes the first entry.
    ASSERT_EQ(RaisedOf(EVENT_TIMER_END).size(), 1u);
    EXPECT_FALSE(RaisedOf(EVENT_TIMER_END)[0].closing);
    // END_TIMER on a timer no longer pending raises nothing.
    Run(ACTION_END_TIMER, "TST_TIMER");
    EXPECT_EQ(RaisedOf(EVENT_TIMER_END).size(), 1u);
    // A cleared timer never fires and owes nothing.
    Run(ACTION_START_TIMER, "TST_TIMER2", false, false, 300);
    // Cleared before any frame runs; the 500 ms that follow would have carried the timer past its
    // 300.
    Run(ACTION_CLEAR_TIMER, "TST_TIMER2");
    Frames(500);
    EXPECT_EQ(RaisedOf(EVENT_TIMER_END).size(), 1u);
    // Nothing is owed: leaving the scene raises no timer end.
    std::unique_ptr<CQGLayer> left = Leave();
    EXPECT_EQ(RaisedOf(EVENT_TIMER_END).size(), 1u);
}

TEST_F(AdventureActions, AFinishedSubtitleIsReportedOnce)
{
    OpenScene();
    Run(ACTION_START_SUBTITLE, "TST_SUB", true, false, 0, "Aunt\\Portrait.xml");
    // The subtitle layer is there as soon as the action returns, with no frame in between.
    ASSERT_NE(top->FindChild(SUBTITLE_LAYER), nullptr);
    Frames(8000, 50);
    ASSERT_EQ(RaisedOf(EVENT_SUBTITLE_END).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_SUBTITLE_END)[0].target, Id("TST_SUB"));
    // The layer takes itself off the top layer when it ends, so its absence is what shows that the
    // subtitle is over.
    EXPECT_EQ(top->FindChild(SUBTITLE_LAYER), nullptr);
    Leave();
}

TEST_F(AdventureActions, ANewSubtitleReplacesTheRunningOne)
{
    OpenScene();
    Run(ACTION_START_SUBTITLE, "TST_SUB1", true, false, 0, "Aunt\\Portrait.xml");
    Frames(500);
    // Kept only to be compared later; it must not be dereferenced once the second subtitle has
    // replaced this layer.
    CQGLayer* first = top->FindChild(SUBTITLE_LAYER);
    Run(ACTION_START_SUBTITLE, "TST_SUB2", true, false, 0, "Aunt\\Phonograph.xml");
    Frames(100);
    int subtitles = 0;
    // FindChild gives a single match, so a leftover subtitle with the same id would go unnoticed
    // without counting the children.
    for (const auto& child : top->GetChildren())
        subtitles += child->GetId() == SUBTITLE_LAYER;
    EXPECT_EQ(subtitles, 1);
    EXPECT_NE(top->FindChild(SUBTITLE_LAYER), first);
}

// An endless emitter has no end to report, so stopping it stays silent even though it was started
// with notify. The effect started the same way does report.
TEST_F(AdventureActions, EndingAnEndlessEmitterStopsItAndRaisesNothing)
{
    OpenScene();
    auto* steam = dynamic_cast<CQGParticleEngine*>(layer->FindFrameProcessor(Id("TST_STEAM")));
    ASSERT_NE(steam, nullptr);
    ASSERT_TRUE(steam->IsEndless());
    Run(ACTION_START_ANIMATION, "TST_STEAM", true);
    Frames(200);
    EXPECT_TRUE(steam->IsEmitting());
    Run(ACTION_END_ANIMATION, "TST_STEAM");
    EXPECT_FALSE(steam->IsEmitting());
    EXPECT_TRUE(RaisedOf(EVENT_ANIMATION_END).empty());

    // A running effect that reports to the layer does end with its event.
    Run(ACTION_START_ANIMATION, "TST_ANI", true);
    Frames(100);
    Run(ACTION_END_ANIMATION, "TST_ANI");
    // The event is raised within the action itself, at about 100 of 5000 ms, without waiting for
    // another frame.
    ASSERT_EQ(RaisedOf(EVENT_ANIMATION_END).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_ANIMATION_END)[0].target, Id("TST_ANI"));
    // Neither owes an end any more: leaving the scene raises none.
    std::unique_ptr<CQGLayer> left = Leave();
    EXPECT_EQ(RaisedOf(EVENT_ANIMATION_END).size(), 1u);
}

TEST_F(AdventureActions, AnEffectThatPlaysOutRaisesItsEnd)
{
    OpenScene();
    // With mustFinish the end is lost on leaving, as the first test shows, but it still comes when
    // the effect reaches its last frame at 5000.
    Run(ACTION_START_ANIMATION, "TST_ANI", true, true);
    Frames(5200);
    ASSERT_EQ(RaisedOf(EVENT_ANIMATION_END).size(), 1u);
    EXPECT_FALSE(RaisedOf(EVENT_ANIMATION_END)[0].closing);
}

TEST_F(AdventureActions, InventoryActionsReachTheBar)
{
    OpenScene();
    Run(ACTION_ADD_INVENTORY, "INV_FUSE");
    Run(ACTION_ADDHOLD_INVENTORY, "INV_BRASSKEY");
    EXPECT_EQ(bar->ListItemIds(), (std::vector<int32_t>{Id("INV_FUSE"), Id("INV_BRASSKEY")}));
    EXPECT_EQ(bar->GetHeldItem(), Id("INV_BRASSKEY"));
    // No frame has run since the items were added, so the fuse in the first slot is still on its
    // way in.
    EXPECT_TRUE(bar->GetSlots()[0].arriving);
    Run(ACTION_REMOVE_INVENTORY, "INV_FUSE");
    EXPECT_EQ(bar->ListItemIds(), (std::vector<int32_t>{Id("INV_BRASSKEY")}));
}
