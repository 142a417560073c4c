/*
 * Checks how a layer lives on a screen: its clock, timers and fades, visibility, drawing order,
 * mouse dispatch, list membership and destruction. Layers write what happens to them into log as
 * strings, so one comparison covers both which handlers ran and in what order. Time moves either
 * through the engine's clock or by passing a time straight to Update. The log is cleared between
 * steps, since setup calls such as SetVisible write to it too.
 */
#include <memory>
#include "LayerFixture.h"

#include "engine/animation/CQGFrameProcessor.h"

using Strings = std::vector<std::string>;

class Layer : public LayerFixture {};

TEST_F(Layer, DisabledClockStandsStillAndResumesWithoutThePausedSpan)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    auto* keeper = AddTop(screen, new LogLayer(log, "k"));
    keeper->SetKeepClock(true);

    engine->SetGameTime(300);
    EXPECT_EQ(layer->GetElapsed(), 300);
    layer->SetEnabled(false);
    keeper->SetEnabled(false);
    engine->SetGameTime(1300);
    EXPECT_EQ(layer->GetElapsed(), 300);
    EXPECT_EQ(keeper->GetElapsed(), 1300);
    // Enabled again at 1300 with 300 on its clock, the layer drops the 1000 it spent disabled, so
    // at 1400 it shows 400. The keeper counted on through the same span.
    layer->SetEnabled(true);
    engine->SetGameTime(1400);
    EXPECT_EQ(layer->GetElapsed(), 400);

    // A layer that was put on no screen has no running clock and answers 0.
    CQGLayer inactive;
    EXPECT_EQ(inactive.GetElapsed(), 0);
}

TEST_F(Layer, TimersFireOncePerFrameWithRunningIndexesAndCatchUp)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    // Timer 7 has interval 1000, three firings and the value 42, and is logged as id/index/value.
    layer->AddTimer(7, 1000, 3, 42);
    // Due times stay on multiples of the interval. The second firing comes late at 2500, yet the
    // third is still due past 3000; counted from the late firing it would have to wait until 3500.
    struct Step {
        int now;
        Strings fired;
    } steps[] = {
        {1000, {}},                   // not strictly past the interval
        {1001, {"a timer 7/0/42"}},
        {2500, {"a timer 7/1/42"}},    // late: one firing per frame
        {2600, {}},
        {3001, {"a timer 7/2/42"}},
        {9000, {}},                   // ended and removed after the third
    };
    for (const Step& s : steps) {
        log.clear();
        layer->Update(s.now);
        EXPECT_EQ(log, s.fired) << s.now;
    }
    EXPECT_TRUE(layer->GetTimers().IsEmpty());

    // With keepTimer false the timer ends after its first firing although five were asked for.
    // Otherwise the update at 9500 would log index 1 as well.
    layer->keepTimer = false;
    layer->AddTimer(8, 100, 5, 0);
    log.clear();
    layer->Update(9101);
    layer->Update(9500);
    EXPECT_EQ(log, Strings{"a timer 8/0/0"});
    EXPECT_TRUE(layer->GetTimers().IsEmpty());
}

TEST_F(Layer, HidingNotifiesDescendantsBeforeTheLayerAndRepeatsDoNothing)
{
    BareScreen screen;
    auto* parent = AddTop(screen, new LogLayer(log, "p"));
    auto* child = new LogLayer(log, "c");
    parent->AddChild(std::unique_ptr<LogLayer>(child), 0, 0);
    auto* grandchild = new LogLayer(log, "g");
    child->AddChild(std::unique_ptr<LogLayer>(grandchild), 0, 0);

    parent->SetVisible(false);
    EXPECT_EQ(log, (Strings{"g visible", "c visible", "p visible"}));
    // IsVisible is the layer's own flag and IsShown also takes in its ancestors, so hiding the
    // parent changes one and not the other for the grandchild.
    EXPECT_FALSE(grandchild->IsShown());
    EXPECT_TRUE(grandchild->IsVisible());
    EXPECT_TRUE(g_needsRedraw);

    log.clear();
    // The first hide left the flag set, so it is lowered here to show that a repeated one asks for
    // no redraw.
    g_needsRedraw = false;
    parent->SetVisible(false);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(g_needsRedraw);

    parent->SetVisible(true);
    child->SetVisible(false);
    EXPECT_FALSE(child->IsShown());
    EXPECT_TRUE(child->IsParentShown()); // its parent is shown
    EXPECT_FALSE(grandchild->IsShown());
}

TEST_F(Layer, RenderDrawsTheFirstDrawLastChildAfterTheOthers)
{
    BareScreen screen;
    auto* parent = AddTop(screen, new LogLayer(log, "p"));
    const char* names[] = {"a", "b", "c", "d"};
    LogLayer* children[4];
    for (int i = 0; i < 4; ++i) {
        children[i] = parent->AddChild(std::make_unique<LogLayer>(log, names[i]), 0, 0);
    }
    // Both a and c are flagged, but just the first flagged child moves to the end; c keeps its
    // place between b and d.
    children[0]->SetDrawLast(true);
    children[2]->SetDrawLast(true);
    parent->Render();
    EXPECT_EQ(log, (Strings{"p draw", "b draw", "c draw", "d draw", "a draw"}));

    log.clear();
    children[1]->SetVisible(false);
    // Hiding b logged "b visible", which must not mix with the drawing order.
    log.clear();
    parent->Render();
    EXPECT_EQ(log, (Strings{"p draw", "c draw", "d draw", "a draw"}));
}

TEST_F(Layer, ChildQueuedForDeletionGoesAtTheNextRenderOnceEvenWhenQueuedTwice)
{
    BareScreen screen;
    auto* parent = AddTop(screen, new LogLayer(log, "p"));
    auto* child = new LogLayer(log, "c");
    parent->AddChild(std::unique_ptr<LogLayer>(child), 0, 0);
    parent->DeleteChildLater(child);
    parent->DeleteChildLater(child);
    // Queuing alone leaves the child in place, so code still walking the children is not upset.
    // Render then deletes it before the parent draws, and the second request must not lead to a
    // second delete.
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    parent->Render();
    EXPECT_EQ(log, (Strings{"c deleted", "p draw"}));
    EXPECT_TRUE(parent->GetChildren().empty());
}

TEST_F(Layer, MouseEventsArriveInLayerCoordinatesByMessage)
{
    BareScreen screen;
    auto* top = AddTop(screen, new LogLayer(log, "top"), 200, 0);
    auto* child = new LogLayer(log, "c");
    top->AddChild(std::unique_ptr<LogLayer>(child), 100, 50);
    // Offsets add up along the parents: the child is at 200 + 100, 0 + 50 on the screen, so
    // 500,400 becomes 200,350. A message without a matching handler, like 519, is dropped and
    // returns false.
    struct Case {
        unsigned message;
        Strings expected;
    } cases[] = {
        {kMsgLButtonDown, {"c ldown 200,350"}},
        {kMsgRButtonDown, {"c rdown 200,350"}},
        {kMsgRButtonDblClk, {"c rdbl 200,350"}},
        {519, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_FALSE(child->DispatchMouseButton(c.message, 0, 500, 400));
        EXPECT_EQ(log, c.expected) << c.message;
    }

    child->handles = true;
    EXPECT_TRUE(child->DispatchMouseButton(kMsgLButtonDown, 0, 500, 400));
    // A disabled layer refuses the press even though its handler would take it;
    // SetOnlyWhenShown(false) lifts that check.
    child->SetEnabled(false);
    EXPECT_FALSE(child->DispatchMouseButton(kMsgLButtonDown, 0, 500, 400));
    child->SetOnlyWhenShown(false);
    EXPECT_TRUE(child->DispatchMouseButton(kMsgLButtonDown, 0, 500, 400));
}

TEST_F(Layer, FadeInShowsAtAlphaOneAndEndsAtFullAlpha)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    layer->SetVisible(false);
    log.clear();
    layer->FadeIn();
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_EQ(layer->GetAlpha(), 1);
    EXPECT_TRUE(layer->IsInList(CQGLayer::List::Update));

    EXPECT_TRUE(layer->Update(250));
    EXPECT_EQ(layer->GetAlpha(), 128); // 254 * 250 / 500 + 1
    layer->Update(500);
    EXPECT_EQ(layer->GetAlpha(), 255);
    EXPECT_EQ(log, Strings{"a visible"});
    // At 500 the alpha is already 255, but the fade ends when its duration is strictly past, as
    // with timers, so "fade done" comes at 501.
    layer->Update(501);
    EXPECT_EQ(log, (Strings{"a visible", "a fade done"}));
    EXPECT_FALSE(layer->IsFading());

    // A fade to 0 hides the layer when it ends.
    engine->SetGameTime(501);
    layer->StartFade(255, 0, 100, false);
    layer->Update(700);
    EXPECT_FALSE(layer->IsVisible());
}

// A timer handler that closes the screen the layer belongs to.
class SelfDeletingLayer : public CQGLayer {
public:
    bool OnTimer(int, int, int) override
    {
        // The flag set after the delete is a global, so it can still be read once the layer and
        // its members are gone.
        CQGScreen* screen = GetScreen();
        delete screen; // takes this layer with it
        g_screenChanged = true;
        return true;
    }
};

TEST_F(Layer, UpdateTouchesNothingOnceAHandlerDeletedItsScreen)
{
    // The screen is on the heap because the timer handler deletes it; a local one would be
    // destroyed a second time at the end of the test.
    auto* screen = new BareScreen;
    auto* layer = AddTop(*screen, new SelfDeletingLayer);
    layer->FadeIn(); // a fade would write the freed layer's alpha after the timers
    layer->AddTimer(1, 10, 1, 0);
    // Both timers are due at 50. The first takes the screen down, so the second must not run: it
    // would call into the freed layer.
    layer->AddTimer(2, 10, 1, 0);
    layer->Update(50); // under ASan: no use after free
    engine->Update(60, 10); // and the engine's update list no longer holds it
}

TEST_F(Layer, DestroyLeavesEveryListAndTheEnginesPointers)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    layer->SetOwnDrawnRect(QGRect{0, 0, 100, 100});
    engine->AddHoverLayer(layer);
    engine->AddMouseButtonLayer(layer);
    screen.RegisterCommandLayer(layer);
    // The move fills the engine's hover pointer, which works because 50,50 lies in the drawn rect
    // set above. Destroy then has to clear that pointer and the capture pointer besides leaving
    // the lists.
    engine->OnMouseMove(0, 50, 50);
    ASSERT_EQ(engine->GetHoveredLayer(), layer);
    engine->SetCaptureLayer(layer);
    layer->AddTimer(1, 10, 1, 0);
    layer->Destroy();
    EXPECT_FALSE(layer->IsInList(CQGLayer::List::Hover));
    EXPECT_FALSE(layer->IsInList(CQGLayer::List::MouseButton));
    EXPECT_TRUE(screen.GetCommandLayers().IsEmpty());
    EXPECT_EQ(engine->GetCaptureLayer(), nullptr);
    EXPECT_EQ(engine->GetHoveredLayer(), nullptr);
    EXPECT_TRUE(layer->GetTimers().IsEmpty());
    // Neither the pointer nor a press reaches it any more.
    log.clear();
    engine->OnMouseMove(0, 50, 50);
    engine->OnLButtonDown(1, 50, 50);
    EXPECT_EQ(engine->GetHoveredLayer(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(Layer, ListsKeepTheirOwnMembershipSoJoiningTwiceDeliversOnce)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    // The layer needs a drawn area before the press at 50,50 can reach it, so it is rendered
    // first.
    layer->drawRect = QGRect{0, 0, 100, 100};
    layer->Render();
    for (int i = 0; i < 2; ++i) {
        engine->AddMouseButtonLayer(layer);
        screen.RegisterCommandLayer(layer);
    }
    EXPECT_TRUE(layer->IsInList(CQGLayer::List::MouseButton));
    EXPECT_TRUE(layer->IsInList(CQGLayer::List::Command));
    EXPECT_FALSE(layer->IsInList(CQGLayer::List::Hover));
    log.clear();
    engine->OnLButtonDown(1, 50, 50);
    screen.DispatchCommand(9);
    EXPECT_EQ(log, (Strings{"a ldown 50,50", "a command 9"}));

    // Leaving is the list's business too: once out, the layer can join again.
    layer->Destroy();
    EXPECT_FALSE(layer->IsInList(CQGLayer::List::MouseButton));
    EXPECT_FALSE(layer->IsInList(CQGLayer::List::Command));
    // Had Destroy left the layer marked as a member, joining again could be taken for a repeat and
    // ignored.
    screen.RegisterCommandLayer(layer);
    EXPECT_EQ(screen.GetCommandLayers().GetCount(), 1);
    screen.ForgetCommandLayer(layer);
    EXPECT_TRUE(screen.GetCommandLayers().IsEmpty());
}

class TypedProcessor : public CQGFrameProcessor {
public:
    TypedProcessor(std::vector<std::string>& log, int type, bool disposable, const char* name)
        : CQGFrameProcessor(type), m_log(log), m_disposable(disposable), m_name(name)
    {
    }
    // The destructor writes to the log held by reference, so the log must outlive the processor.
    // Here it belongs to the fixture, while the screen is local to the test and goes first.
    ~TypedProcessor() override { m_log.push_back(m_name + " deleted"); }
    bool IsDisposable() const override { return m_disposable; }
    void Reset(bool stopOnly) override { m_log.push_back(m_name + (stopOnly ? " stopped" : " rewound")); }

private:
    std::vector<std::string>& m_log;
    bool m_disposable;
    std::string m_name;
};

TEST_F(Layer, ResetFrameProcessorsRewindsOrStopsEffectsAndDropsDisposableOnes)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    layer->AddFrameProcessor(std::make_unique<TypedProcessor>(log, FRAME_PROCESSOR_EFFECT, false, "effect"), true);
    layer->AddFrameProcessor(std::make_unique<TypedProcessor>(log, FRAME_PROCESSOR_EFFECT, true, "once"), true);
    layer->AddFrameProcessor(std::make_unique<TypedProcessor>(log, FRAME_PROCESSOR_MOVIE, false, "movie"), true);
    EXPECT_TRUE(layer->IsInList(CQGLayer::List::Update));

    // A disposable effect is deleted without a Reset call, so "once stopped" does not appear. The
    // movie is left alone, even below where the mask includes its type.
    layer->ResetFrameProcessors(0x80);
    EXPECT_EQ(log, (Strings{"effect stopped", "once deleted"}));
    log.clear();
    layer->ResetFrameProcessors(FRAME_PROCESSOR_EFFECT | FRAME_PROCESSOR_MOVIE);
    EXPECT_EQ(log, (Strings{"effect rewound"}));
    // Positions count from 0. With "once" gone the effect is 0 and the movie 1, so 2 finds
    // nothing.
    EXPECT_EQ(layer->FindNthFrameProcessorById(-1, 1)->GetType(), FRAME_PROCESSOR_MOVIE);
    EXPECT_EQ(layer->FindNthFrameProcessorById(-1, 2), nullptr);
}
