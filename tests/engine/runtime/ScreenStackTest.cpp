/*
 * Runs an engine's stack of screens through pushes, closes, removals, switches and overlay
 * changes, and checks the outcome mainly through one text log that screens and layers append to.
 * The order of the entries is the evidence, so tests clear the log once their setup is done. Time
 * moves on only when a test calls Frame, and loops that wait for a fade or switch have a frame
 * limit, so a stuck one ends in a failed check instead of a hang.
 */
#include <memory>
#include "EngineFixture.h"

using Strings = std::vector<std::string>;

namespace {

// A top layer that logs each time it is drawn.
class DrawLogLayer : public CQGLayer {
public:
    DrawLogLayer(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Draw() override { m_log.push_back(m_name + " drawn"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The layer is added in Create and not in the constructor, so " drawn" entries can appear only
// once the screen has been built.
class DrawnScreen : public LogScreen {
public:
    DrawnScreen(std::vector<std::string>& log, std::string name) : LogScreen(log, name), m_log(log), m_name(name) {}
    void Create() override
    {
        LogScreen::Create();
        AddLayer(std::make_unique<DrawLogLayer>(m_log, m_name));
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

} // namespace

class ScreenStack : public EngineFixture {
protected:
    // One frame of ms milliseconds: the update, then a draw that shows pending screens.
    void Frame(int ms)
    {
        Advance(static_cast<uint32_t>(ms));
        // The update gets the time at the end of the frame, the game time plus ms, along with the
        // step itself.
        engine->Update(engine->GetGameTime() + ms, ms);
        engine->Draw(false);
    }
    void Push(CQGScreen* screen, bool transparent = true, bool dim = false, bool fadeIn = false)
    {
        // Takes ownership of the raw pointer, so callers pass a fresh object and must not delete
        // it.
        engine->PushScreen(std::unique_ptr<CQGScreen>(screen), transparent, dim, fadeIn);
        engine->Draw(false);
    }
    Strings Drawn()
    {
        Strings out;
        // Keeps the log's order and drops entries such as "a close", so tests can compare drawing
        // from back to front alone.
        for (const std::string& s : log)
            if (s.ends_with(" drawn"))
                out.push_back(s);
        return out;
    }
};

TEST_F(ScreenStack, TwoClosesInOneFrameFadeOutTheTwoTopScreens)
{
    Start(false, 10);
    Push(new LogScreen(log, "a"));
    Push(new LogScreen(log, "b"));
    Push(new LogScreen(log, "c"));
    log.clear();

    // Each close returns the screen that is left on top: closing c gives b at index 1, closing b
    // gives a at index 0. The closed screens stay in the stack while they fade, so the indices do
    // not shift yet.
    EXPECT_EQ(engine->CloseTopScreen(), engine->GetScreen(1));
    EXPECT_EQ(engine->CloseTopScreen(), engine->GetScreen(0));
    EXPECT_EQ(engine->GetTopScreen(), engine->GetScreen(0));
    for (int i = 0; i < 40 && engine->GetScreenCount() > 1; ++i)
        Frame(20);
    ASSERT_EQ(engine->GetScreenCount(), 1);
    // Both fades end in the same frame; the newer fade goes first and the other one frame later.
    EXPECT_EQ(log, (Strings{"b close", "b deleted", "c close", "c deleted"}));
}

TEST_F(ScreenStack, RemoveDuringAFadeOutDeletesTheScreenBelow)
{
    Start(false, 10);
    Push(new LogScreen(log, "a"));
    Push(new LogScreen(log, "b"));
    // Kept as a pointer because b moves from index 1 to index 0 when a is deleted beneath it.
    CQGScreen* b = engine->GetScreen(1);
    log.clear();
    engine->CloseTopScreen();
    EXPECT_EQ(engine->RemoveTopScreen(), nullptr);
    EXPECT_EQ(log, (Strings{"a close", "a deleted"}));
    ASSERT_EQ(engine->GetScreenCount(), 1);
    EXPECT_EQ(engine->GetScreen(0), b);
    EXPECT_TRUE(g_screenChanged);
}

TEST_F(ScreenStack, OpaquePushHidesTheScreensBelowOnlyAfterItsFadeIn)
{
    Start(false, 10);
    Push(new DrawnScreen(log, "below"));
    // Pushed directly and not through Push, whose extra draw would show the dialog before the log
    // is cleared.
    engine->PushScreen(std::make_unique<DrawnScreen>(log, "dialog"), false, true, true);
    log.clear();
    Frame(20); // shown, fade starts
    Frame(200);
    // While the dialog fades in, the screen below still shows through it.
    EXPECT_EQ(Drawn(), (Strings{"below drawn", "dialog drawn", "below drawn", "dialog drawn"}));
    // Fade state 0 means that no fade is running; the wait is at most 20 x 50 = 1000 ms.
    for (int i = 0; i < 20 && engine->GetScreen(1)->GetFadeState() != 0; ++i)
        Frame(50);
    ASSERT_EQ(engine->GetScreen(1)->GetFadeState(), 0);
    log.clear();
    g_needsRedraw = true;
    engine->Draw(false);
    EXPECT_EQ(Drawn(), Strings{"dialog drawn"});
}

TEST_F(ScreenStack, OverlaySurvivesSwitchesAndOnlyNullRemovesIt)
{
    Start(false, 10);
    engine->SetOverlayScreen(std::make_unique<LogScreen>(log, "overlay"));
    CQGScreen* overlay = engine->GetOverlayScreen();
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "one"));
    for (int i = 0; i < 100 && engine->Inspect().switchState != 0; ++i)
        Frame(30);
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "two"));
    for (int i = 0; i < 100 && engine->Inspect().switchState != 0; ++i)
        Frame(30);
    EXPECT_EQ(engine->GetOverlayScreen(), overlay);
    EXPECT_EQ(std::count(log.begin(), log.end(), "overlay deleted"), 0);
    engine->SetOverlayScreen(nullptr);
    // The count is taken after a draw, so the test holds whether the overlay is deleted in the
    // call or in the draw.
    engine->Draw(false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "overlay deleted"), 1);
}

TEST_F(ScreenStack, SwitchDuringASwitchFreesTheReplacedScreenAndKeepsTheNestingBalanced)
{
    Start(false, 10);
    // Set to a known value before the switch, so the last checks can tell that it was put back.
    engine->GetDisplay()->m_waitForVerticalBlank = false;
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "first"));
    Frame(100);
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "second"));
    EXPECT_EQ(log, Strings{"first deleted"}); // never built, so no close
    for (int i = 0; i < 100 && engine->Inspect().switchState != 0; ++i)
        Frame(30);
    EXPECT_EQ(engine->Inspect().vblankNesting, 0);
    EXPECT_FALSE(engine->GetDisplay()->m_waitForVerticalBlank);
    ASSERT_EQ(engine->GetScreenCount(), 1);
}

TEST_F(ScreenStack, TwoDimmedDialogsRaiseTheNestingOnceAndLowerItOnce)
{
    Start(false, 10);
    Push(new LogScreen(log, "a"));
    Push(new LogScreen(log, "b"), true, true);
    Push(new LogScreen(log, "c"), true, true);
    // Two dimming dialogs were pushed, yet the count is 1: it is raised for the dimming as a
    // whole, not per dialog.
    EXPECT_EQ(engine->Inspect().vblankNesting, 1);
    EXPECT_TRUE(engine->GetDisplay()->m_waitForVerticalBlank);
    for (int i = 0; i < 20; ++i)
        Frame(30);
    EXPECT_EQ(engine->GetScreen(0)->GetDimAlpha(), 128);
    EXPECT_EQ(engine->Inspect().vblankNesting, 0);
}

TEST_F(ScreenStack, SwitchDuringADialogsFadeOutDeletesTheDialogWithTheStack)
{
    Start(false, 10);
    Push(new LogScreen(log, "base"));
    Push(new LogScreen(log, "dialog"));
    engine->CloseTopScreen();
    engine->SwitchScreen(std::make_unique<LogScreen>(log, "next"));
    log.clear();
    // Stops at state 3 and not at 0, to look at the log before the new screen is shown by the draw
    // below.
    for (int i = 0; i < 100 && engine->Inspect().switchState != 3; ++i)
        Frame(15);
    // The dialog's own fade ended first; whatever was left went with the stack at black.
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog deleted"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "base deleted"), 1);
    EXPECT_EQ(engine->Inspect().fadingScreens, 0);
    engine->Draw(false);
    ASSERT_EQ(engine->GetScreenCount(), 1);
}
