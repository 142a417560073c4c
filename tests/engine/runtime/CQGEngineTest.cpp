/*
 * Steps the engine by hand on a simulated clock and checks its frame pacing, presents, clock
 * pauses, screen switches, fades and shutdown. Start makes an engine; tests then either call Tick,
 * which takes its time from the clock and sleeps out the frame, or pass times to Update and call
 * Draw themselves. Sleeps are recorded and also move the clock on, so every moment can be worked
 * out exactly. Results are read from Inspect, from the count of presents and from a log in which
 * the test screens note their events. Layers living on a test's stack are taken out with
 * ForgetLayer before they go out of scope.
 */
#include "engine/runtime/CQGEngine.h"

#include <algorithm>

#include "EngineFixture.h"

namespace {

using Engine = EngineFixture;

TEST_F(Engine, FramePeriodFollowsTheRefreshRateClampedTo60To100)
{
    // The period is 1000 divided by the clamped rate, rounded down: 75 gives 13, 85 gives 11, and
    // 144 counts as 100 and gives 10. Rates of 0 and -1 end up at the lower limit like 30 does.
    struct Case {
        int rate;
        int period;
    } cases[] = {{-1, 16}, {0, 16}, {30, 16}, {60, 16}, {75, 13}, {85, 11}, {100, 10}, {144, 10}};
    for (const Case& c : cases) {
        SetRefreshRate(c.rate);
        Start();
        EXPECT_EQ(engine->GetFramePeriod(), c.period) << c.rate;
        EXPECT_TRUE(engine->Inspect().followRefresh);
        headless::ClearSleeps();
        // With no layers the frame takes no simulated time, so the sleep is the whole period.
        engine->Tick();
        ASSERT_EQ(headless::Sleeps().size(), 1u);
        EXPECT_EQ(headless::Sleeps()[0], static_cast<uint32_t>(c.period)) << c.rate;
        engine.reset();
    }
    SetRefreshRate(144);
    // A period given at the start wins over the refresh rate, which would have made it 10.
    Start(false, 25);
    EXPECT_FALSE(engine->Inspect().followRefresh);
    EXPECT_EQ(engine->GetFramePeriod(), 25);
}

TEST_F(Engine, FrameSleepsWhatIsLeftOfThePeriod)
{
    Start(false, 20);
    ClockLayer layer;
    engine->AddUpdateLayer(&layer);
    // A frame that uses up the period exactly still sleeps, for 0 ms, while one that overruns by 1
    // ms does not sleep at all. An unsigned subtraction without that check would turn 20 - 21 into
    // an enormous sleep.
    struct Case {
        uint32_t cost;
        int sleep; // -1: none
    } cases[] = {{0, 20}, {5, 15}, {19, 1}, {20, 0}, {21, -1}, {400, -1}};
    for (const Case& c : cases) {
        layer.cost = c.cost;
        headless::ClearSleeps();
        engine->Tick();
        if (c.sleep < 0) {
            EXPECT_TRUE(headless::Sleeps().empty()) << c.cost;
        } else {
            ASSERT_EQ(headless::Sleeps().size(), 1u) << c.cost;
            EXPECT_EQ(headless::Sleeps()[0], static_cast<uint32_t>(c.sleep)) << c.cost;
        }
    }
    // The engine outlives this local layer and keeps a plain pointer to it, so the layer has to be
    // withdrawn here.
    engine->ForgetLayer(&layer);
}

TEST_F(Engine, PresentIsForcedOnTheFirstFrameAndAfterASecondWithoutOne)
{
    Start(false, 10);
    // The clock stands at 5000, so far more than a second seems to have passed and the first frame
    // presents.
    engine->Tick(); // last present time starts at 0
    EXPECT_EQ(Presents(), 1);
    EXPECT_EQ(engine->Inspect().lastPresentTime, 5000u);
    struct Step {
        uint32_t advance; // ms after the previous frame's sleep
        int presents;
    } steps[] = {{0, 1}, {500, 1}, {470, 1}, {0, 2}, {0, 2}, {980, 2}, {0, 3}};
    // Each frame adds its 10 ms sleep to the clock: the third frame checks at exactly 1000 ms
    // since the present, the fourth at 1010.
    for (const Step& s : steps) {
        Advance(s.advance);
        engine->Tick();
        EXPECT_EQ(Presents(), s.presents) << "at " << Now();
    }
}

TEST_F(Engine, DrawsOnlyWhenNeededAndRedrawsAStaleFlipBuffer)
{
    Start(true, 10);
    g_needsRedraw = false; // opening the display asks for a full redraw
    engine->Draw(false);
    EXPECT_EQ(Presents(), 0); // nothing changed, nothing asked

    g_needsRedraw = true;
    engine->Draw(false);
    EXPECT_EQ(Presents(), 1);
    // The content version goes up when a new picture is drawn; the buffer versions tell which
    // picture each buffer of the flip chain holds.
    EXPECT_EQ(engine->Inspect().contentVersion, 1);
    EXPECT_FALSE(g_needsRedraw);

    // The other buffer of the flip chain still holds an old picture: a forced present draws.
    int counted = engine->GetDisplay()->m_presentCount;
    engine->Draw(true);
    EXPECT_EQ(Presents(), 2);
    // The stale buffer is brought up to the existing picture, so its own version moves to 1 while
    // the content version stays.
    EXPECT_EQ(engine->Inspect().contentVersion, 1);
    EXPECT_EQ(engine->Inspect().bufferVersions[1], 1);
    // Both buffers are current: a forced present only presents.
    engine->Draw(true);
    EXPECT_EQ(Presents(), 3);
    EXPECT_EQ(engine->GetDisplay()->m_presentCount, counted + 2);
    EXPECT_EQ(engine->Inspect().contentVersion, 1);
}

TEST_F(Engine, NestedPausesShiftTheClockBaseByTheWholeSpan)
{
    Start(false, 10);
    uint32_t base = engine->Inspect().clockBase;
    SetNow(10000);
    engine->PauseClock(true);
    SetNow(10500);
    engine->PauseClock(true);
    SetNow(11000);
    engine->PauseClock(false);
    // Closing the inner pause leaves the base alone; it moves once, when the last pause ends.
    EXPECT_EQ(engine->Inspect().clockBase, base);
    SetNow(12345);
    engine->PauseClock(false);
    // The span runs from the first pause to the last resume, 12345 - 10000 = 2345 ms, however many
    // pauses were nested in it.
    EXPECT_EQ(engine->Inspect().clockBase, base + 2345);
    EXPECT_EQ(engine->Inspect().pauseDepth, 0);
    engine->Tick();
    // Game time is the clock less the base, which comes to 10000 - base: the moment the first
    // pause began.
    EXPECT_EQ(engine->GetGameTime(), static_cast<int>(12345 - base - 2345));
    // A resume with nothing paused changes nothing.
    engine->PauseClock(false);
    EXPECT_EQ(engine->Inspect().pauseDepth, 0);
    EXPECT_EQ(engine->Inspect().clockBase, base + 2345);
}

TEST_F(Engine, RepeatedMinimiseMessagesPauseTheClockOnce)
{
    Start(false, 10);
    engine->Tick();
    uint32_t base = engine->Inspect().clockBase;
    Advance(100);
    // Two minimise messages and one SIZE_MAXHIDE arrive in a row. They must count as one pause,
    // because a single restore follows and would otherwise leave the clock stopped.
    for (int i = 0; i < 3; ++i)
        engine->OnWindowSizeChanged(i == 2 ? SIZE_MAXHIDE : SIZE_MINIMIZED);
    EXPECT_EQ(engine->Inspect().pauseDepth, 1);
    // A minimised engine reports itself as not initialised until it is restored.
    EXPECT_FALSE(engine->IsInitialised());
    Advance(7000);
    engine->OnWindowSizeChanged(SIZE_RESTORED);
    EXPECT_EQ(engine->Inspect().pauseDepth, 0);
    EXPECT_TRUE(engine->IsInitialised());
    EXPECT_FALSE(engine->Inspect().minimised);
    // The 100 ms before the minimise stay in the game time; the base moves by just the 7000 ms
    // spent minimised.
    EXPECT_EQ(engine->Inspect().clockBase, base + 7000);
    Advance(50);
    int before = engine->GetGameTime();
    engine->Tick();
    EXPECT_GT(engine->GetGameTime(), before); // the game clock runs again
}

TEST_F(Engine, FirstFrameAfterAPauseDoesNotGetThePauseAsElapsedTime)
{
    // The fade out of a switch moves by elapsed / 3, so its value shows the elapsed time.
    struct Case {
        const char* stop;
        bool tickWhileStopped;
        int elapsed; // of the first frame after the stop
    } cases[] = {
        {"minimised", false, 40}, // its 10 ms sleep before the stop plus 30 after
        {"minimised", true, 30},  // a tick during the stop brings the frame clock along
        {"inactive", false, 40},
        {"inactive", true, 30},
    };
    for (const Case& c : cases) {
        Start(false, 10);
        bool minimise = std::string(c.stop) == "minimised";
        // The pause flag is on only for the inactive cases, so each way of stopping is tried by
        // itself.
        engine->SetPauseWhileInactive(!minimise);
        engine->SwitchScreen(std::make_unique<LogScreen>(log, "s"));
        engine->Tick();
        ASSERT_EQ(engine->Inspect().switchValue, 255);
        if (minimise)
            engine->OnWindowSizeChanged(SIZE_MINIMIZED);
        else
            engine->SetAppActive(false);
        // A minute is far longer than the whole fade of 765 ms, so any of it leaking into the next
        // frame would finish the fade out.
        Advance(60000);
        if (c.tickWhileStopped)
            engine->Tick();
        EXPECT_EQ(engine->Inspect().switchValue, 255);
        if (minimise)
            engine->OnWindowSizeChanged(SIZE_RESTORED);
        else
            engine->SetAppActive(true);
        Advance(30);
        engine->Tick();
        // An elapsed time of 40 lowers the value by 13 to 242, and 30 lowers it by 10 to 245; the
        // division rounds down.
        EXPECT_EQ(engine->Inspect().switchValue, 255 - c.elapsed / 3) << c.stop << " " << c.tickWhileStopped;
        EXPECT_EQ(engine->Inspect().switchState, 1);
        engine.reset();
    }
}

TEST_F(Engine, TickDoesNothingWhileStoppedForAnyReason)
{
    struct Case {
        const char* why;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer.
        void (*stop)(CQGEngine&);
    } cases[] = {
        {"shut down", [](CQGEngine& e) { e.Shutdown(); }},
        {"minimised", [](CQGEngine& e) { e.OnWindowSizeChanged(SIZE_MINIMIZED); }},
        {"inactive with pause", [](CQGEngine& e) {
             e.SetPauseWhileInactive(true);
             e.SetAppActive(false);
         }},
    };
    for (const Case& c : cases) {
        Start(false, 10);
        ClockLayer layer;
        engine->AddUpdateLayer(&layer);
        c.stop(*engine);
        headless::ClearSleeps();
        engine->Tick();
        EXPECT_EQ(layer.updates, 0) << c.why;
        EXPECT_TRUE(headless::Sleeps().empty()) << c.why;
        // A running engine would present on its very first frame, so a count of 0 shows that the
        // tick stopped before drawing.
        EXPECT_EQ(Presents(), 0) << c.why;
        engine->ForgetLayer(&layer);
        engine.reset();
    }
}

TEST_F(Engine, InactivityWithThePauseFlagStopsTheGameClock)
{
    Start(false, 10);
    engine->SetPauseWhileInactive(true);
    uint32_t base = engine->Inspect().clockBase;
    // The active time base is a second clock base, and it has to shift by the same span as the
    // game clock's.
    uint32_t activeBase = engine->GetActiveTimeBase();
    Advance(100);
    engine->SetAppActive(false);
    EXPECT_TRUE(engine->Inspect().paused);
    engine->SetAppActive(false); // the same value again changes nothing
    EXPECT_EQ(engine->Inspect().pauseDepth, 1);
    Advance(4000);
    engine->SetAppActive(true);
    EXPECT_FALSE(engine->Inspect().paused);
    // The shift covers the 4000 ms of inactivity and leaves out the 100 ms that ran before it.
    EXPECT_EQ(engine->Inspect().clockBase, base + 4000);
    EXPECT_EQ(engine->GetActiveTimeBase(), activeBase + 4000);
}

TEST_F(Engine, ActivationReachesScreensNotFadingOut)
{
    Start(false, 10);
    Stack(std::make_unique<LogScreen>(log, "a"));
    Stack(std::make_unique<LogScreen>(log, "b"));
    Stack(std::make_unique<LogScreen>(log, "c"));
    // The closed screen stays in the stack while it fades, yet it must no longer hear about
    // activation.
    engine->CloseTopScreen(); // c fades out
    log.clear();
    engine->SetAppActive(false);
    // The message travels from the top of the stack down.
    EXPECT_EQ(log, (std::vector<std::string>{"b app off", "a app off"}));
    EXPECT_TRUE(engine->GetSound()->IsSuspended());
}

TEST_F(Engine, SwitchFadesOutBuildsShowsAndFadesIn)
{
    Start(false, 10);
    Stack(std::make_unique<LogScreen>(log, "old"));
    log.clear();
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "new"));
    EXPECT_EQ(engine->Inspect().switchState, 1);
    EXPECT_TRUE(engine->GetDisplay()->m_waitForVerticalBlank);

    // The value drops by a third of the elapsed time: 762 / 3 = 254 leaves 1, and another 3 ms
    // reach 0 and the next state.
    engine->Update(0, 3 * 254); // 254 down
    EXPECT_EQ(engine->Inspect().switchValue, 1);
    engine->Update(0, 3);
    EXPECT_EQ(engine->Inspect().switchState, 2);
    // Reaching black does not touch the old screen yet; closing it and building the new one wait
    // for the next update.
    EXPECT_TRUE(log.empty());
    engine->Update(0, 30);
    EXPECT_EQ(engine->Inspect().switchState, 3);
    // The old screen is closed and deleted before the new one creates its content.
    EXPECT_EQ(log, (std::vector<std::string>{"old close", "old deleted", "new create", "new fade-in start"}));
    EXPECT_TRUE(g_screenChanged);
    log.clear();

    engine->Update(0, 600); // the first step after building does not count
    // Counting this step would raise the value by 200 and swallow most of the fade-in, as building
    // a screen can take long.
    EXPECT_EQ(engine->Inspect().switchValue, 0);
    engine->Draw(false); // puts the pending screen on view
    EXPECT_EQ(log, std::vector<std::string>{"new show"});
    ASSERT_EQ(engine->GetScreenCount(), 1);
    engine->Update(0, 3 * 255);
    EXPECT_EQ(engine->Inspect().switchState, 0);
    EXPECT_EQ(engine->Inspect().switchValue, 255);
    EXPECT_EQ(log.back(), "new fade-in done");
    // The stack holds the screen by now, so the switch has let go of it, and the wait for the
    // vertical blank that it turned on is undone.
    EXPECT_FALSE(engine->Inspect().switchScreenHeld);
    EXPECT_EQ(engine->Inspect().vblankNesting, 0);
    EXPECT_FALSE(engine->GetDisplay()->m_waitForVerticalBlank);
}

TEST_F(Engine, ScreenDeletedByItsFadeStopsTheRestOfTheFrame)
{
    Start(false, 10);
    // This pointer is good until the fade deletes the screen, so nothing may read it after the
    // update at 625.
    auto* closing = Stack(std::make_unique<LogScreen>(log, "closing"));
    engine->CloseTopScreen(); // a 425 ms fade-out from its first step
    log.clear();
    ClockLayer layer;
    engine->AddUpdateLayer(&layer);

    // The fade begins at this first step, at 200, and so ends at 200 + 425 = 625; at 400 the
    // screen is still partly visible.
    engine->Update(200, 16);
    EXPECT_EQ(layer.updates, 1);
    engine->Update(400, 16);
    EXPECT_EQ(layer.updates, 2);
    EXPECT_GT(closing->GetFadeAlpha(), 0);
    engine->Update(625, 16);
    EXPECT_EQ(log, (std::vector<std::string>{"closing close", "closing deleted"}));
    EXPECT_EQ(engine->GetScreenCount(), 0);
    EXPECT_EQ(engine->Inspect().fadingScreens, 0);
    EXPECT_EQ(layer.updates, 2); // the update list was not walked in that frame
    engine->Update(640, 16);
    EXPECT_EQ(layer.updates, 3);
    engine->ForgetLayer(&layer);
}

TEST_F(Engine, CloseAllAndShutdownClosesEveryScreenAndDeletesThem)
{
    Start(false, 10);
    Stack(std::make_unique<LogScreen>(log, "bottom"));
    Stack(std::make_unique<LogScreen>(log, "top"));
    engine->SetOverlayScreen(std::make_unique<LogScreen>(log, "overlay"));
    log.clear();
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "pending"));
    engine->CloseAllAndShutdown();
    // Screens close from the bottom of the stack up, then the overlay. Just these three entries
    // are compared in order; the deletions after them are counted instead, whatever their
    // sequence.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"bottom close", "top close", "overlay close"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("pending deleted")), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("overlay deleted")), 1);
    // The pending screen was never created, so it is deleted without a close.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("pending close")), 0);
    EXPECT_FALSE(engine->IsInitialised());
    EXPECT_TRUE(engine->IsSuspended());
    EXPECT_EQ(engine->GetScreenCount(), 0);
    engine->Release();
    EXPECT_FALSE(g_engineRunning);
    EXPECT_EQ(engine->GetDisplay(), nullptr);
}

TEST_F(Engine, ViewTransformNarrowsTheVisibleArea)
{
    Start(false, 10);
    // The matrix maps x to 2x - 512 and y to 2y - 384. Solving for the edges 0 and 1024 gives 256
    // and 768, and for 0 and 768 it gives 192 and 576.
    CQGMatrix zoom(2, 0, -512, 0, 2, -384);
    engine->SetViewTransform(&zoom);
    EXPECT_TRUE(engine->GetDisplay()->IsViewTransformOn());
    EXPECT_EQ(engine->GetDisplay()->VisibleArea(), (QGRect{256, 192, 768, 576}));
    CQGVector2 back = engine->Inspect().inverseViewMatrix.TransformPoint(0, 0);
    EXPECT_FLOAT_EQ(back.x, 256);
    EXPECT_FLOAT_EQ(back.y, 192);
    engine->SetViewTransform(nullptr);
    EXPECT_FALSE(engine->GetDisplay()->IsViewTransformOn());
}

} // namespace

namespace {

TEST_F(Engine, SecondSwitchBeforeTheFirstIsBuiltReplacesItCleanly)
{
    Start(false, 10);
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "first"));
    // Takes the value down by 100 to 155, so the restart at 255 can be seen below.
    engine->Update(0, 300);
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "second"));
    // The earlier screen was never built or shown; it goes at once, and the fade restarts.
    EXPECT_EQ(log, std::vector<std::string>{"first deleted"});
    EXPECT_EQ(engine->Inspect().switchValue, 255);
    // The replaced switch must not leave its own count behind; at 2, one finished fade would not
    // turn the waiting off again.
    EXPECT_EQ(engine->Inspect().vblankNesting, 1);
    // The limit of ten rounds makes a switch that gets stuck fail the checks below instead of
    // looping for ever. Each round needs the draw as well, since drawing is what puts the built
    // screen on view.
    for (int i = 0; i < 10 && engine->Inspect().switchState != 0; ++i) {
        engine->Update(0, 3 * 255);
        engine->Draw(false);
    }
    EXPECT_EQ(engine->Inspect().switchState, 0);
    EXPECT_EQ(engine->Inspect().vblankNesting, 0);
    EXPECT_FALSE(engine->GetDisplay()->m_waitForVerticalBlank);
    ASSERT_EQ(engine->GetScreenCount(), 1);
    EXPECT_EQ(log.back(), "second fade-in done");
}

TEST_F(Engine, PacingSurvivesTheClockWrapping)
{
    // This is 16 ms before the 32-bit clock wraps, so a 20 ms frame ends at 4. Unsigned
    // differences stay right across the wrap, whereas comparing the two times directly would not.
    SetNow(0xFFFFFFF0u);
    Start(false, 20);
    headless::ClearSleeps();
    engine->Tick(); // the frame is due after the clock wrapped
    ASSERT_EQ(headless::Sleeps().size(), 1u);
    EXPECT_EQ(headless::Sleeps()[0], 20u);
    EXPECT_EQ(Now(), 0x00000004u);
    engine->Tick();
    // The clock went from 0xFFFFFFF0 to 4, and the game time still counts that as 20 ms.
    EXPECT_EQ(engine->GetGameTime(), 20);
}

} // namespace
