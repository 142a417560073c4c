/*
 * These tests send window messages straight to CQGWnd::WindowProc under the game window's handle
 * and watch what the engine, the display and the default handling make of them. Switches of the
 * display mode are only queued by the procedure and take effect in ProcessDeferredMessages, while
 * painting, erasing, power and focus messages act at once. Start must come first, since it brings
 * up the engine and the window that the messages go to. The headless platform records the messages
 * passed to the default handling and the windows asked for.
 */
#include "engine/runtime/CQGGameWnd.h"

#include "EngineFixture.h"
#include "engine/base/CQGCrashReporter.h"
#include "platform/headless/RecordingVideoDevice.h"
#include "tests/platform/CrashChild.h"

#include <algorithm>

namespace {

class GameWindow : public EngineFixture {
protected:
    // The base set-up comes first. The default handling then answers 0, and the desktop is one
    // that can hold a window; a test that needs another desktop changes g_settings before Start.
    void SetUp() override
    {
        EngineFixture::SetUp();
        headless::SetDefaultWindowProcAnswer(0);
        g_settings.desktopDepth = 32;
        g_settings.windowFits = true;
    }
    // Reads the handle at each call, because a switch of mode destroys the old window and makes
    // another.
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        return CQGWnd::WindowProc(gameWnd->m_hwnd, message, wParam, lParam);
    }
    bool FullScreen() const { return engine->GetDisplay()->m_fullScreen; }
    // What reached the default handling, but the WM_DESTROY of the old window a switch
    // destroys, which the procedure leaves to the default as every window's.
    static std::vector<uint32_t> Defaults()
    {
        std::vector<uint32_t> messages = DefaultMessages();
        std::erase(messages, static_cast<uint32_t>(WM_DESTROY));
        return messages;
    }
};

// Alt+Enter is answered with 0 and queued. The switch destroys the window, so it runs from the
// queue and not inside that window's own procedure.
TEST_F(GameWindow, AltEnterTogglesFullScreenThroughTheQueue)
{
    Start(false, 10);
    ASSERT_FALSE(FullScreen());
    const intptr_t altEnter = MakeLParam(1, kKeyFlagAlt);
    EXPECT_EQ(Send(WM_SYSCHAR, VK_RETURN, altEnter), 0);
    EXPECT_FALSE(FullScreen()); // not before the queue drains
    ProcessDeferredMessages();
    EXPECT_TRUE(FullScreen());
    EXPECT_TRUE(WindowRequests().back().fullScreen);
    EXPECT_TRUE(g_settings.fullScreen);
    // The switch pauses the engine while it reopens the display; a depth of 0 shows that the pause
    // was given back.
    EXPECT_EQ(engine->Inspect().pauseDepth, 0);
    EXPECT_FALSE(engine->IsSuspended());

    Send(WM_SYSCHAR, VK_RETURN, altEnter);
    ProcessDeferredMessages();
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(WindowRequests().back().fullScreen);

    // Enter without Alt, or another Alt character, is not the toggle.
    Send(WM_SYSCHAR, VK_RETURN, MakeLParam(1, 0));
    Send(WM_SYSCHAR, 'x', altEnter);
    EXPECT_EQ(GetDeferredMessageCount(), 0);
    EXPECT_EQ(Defaults(), (std::vector<uint32_t>{WM_SYSCHAR, WM_SYSCHAR}));
    EXPECT_FALSE(FullScreen());
}

TEST_F(GameWindow, MaximiseSwitchesToFullScreen)
{
    Start(false, 10);
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MAXIMIZE, 0), 0);
    ProcessDeferredMessages();
    EXPECT_TRUE(FullScreen());
    EXPECT_TRUE(Defaults().empty());
}

// The toggle is still queued and drained, but with windowFits false the request for a window ends
// in full screen again.
TEST_F(GameWindow, WindowCannotBeHadSoAltEnterStaysInFullScreen)
{
    g_settings.windowFits = false;
    Start(true, 10);
    Send(WM_SYSCHAR, VK_RETURN, MakeLParam(1, kKeyFlagAlt));
    ProcessDeferredMessages();
    EXPECT_TRUE(FullScreen());
}

// In a window, Alt alone (0) and Alt with a letter are swallowed, and only the space, 32, goes on
// to open the menu. In full screen both rows pass through. The answer is 0 either way, so the
// count of default messages is what tells them apart.
TEST_F(GameWindow, AltAloneIsSwallowedWhileAltSpaceOpensTheMenu)
{
    struct Case {
        bool fullScreen;
        int character;
        bool toDefault;
    } cases[] = {{false, 0, false}, {false, 'f', false}, {false, 32, true}, {true, 0, true}, {true, 32, true}};
    for (const Case& c : cases) {
        Start(c.fullScreen, 10);
        headless::ClearDefaultHandled();
        EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, MakeLParam(c.character, 0)), 0);
        EXPECT_EQ(DefaultMessages().size(), c.toDefault ? 1u : 0u) << c.fullScreen << " " << c.character;
        // The engine goes before the window it was started with, and the next row's Start begins
        // with neither.
        engine.reset();
        gameWnd.reset();
    }
}

TEST_F(GameWindow, MoveAndSizeCommandsAreSwallowedOnlyInFullScreen)
{
    for (bool full : {false, true}) {
        Start(full, 10);
        headless::ClearDefaultHandled();
        for (unsigned command : {SC_MOVE, SC_SIZE, SC_MONITORPOWER})
            Send(WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(DefaultMessages().size(), full ? 0u : 3u);
        // In full screen every point counts as client area, so there is no frame to grab. In a
        // window the 0 is the default handling's answer.
        EXPECT_EQ(Send(WM_NCHITTEST, 0, 0), full ? HTCLIENT : 0);
        engine.reset();
        gameWnd.reset();
    }
}

// The count of presents stays at 1 through the minimised paint and moves again only after the
// restore message.
TEST_F(GameWindow, PaintWhileMinimisedDrawsNothing)
{
    Start(false, 10);
    Send(WM_PAINT, 0, 0);
    EXPECT_EQ(Presents(), 1);
    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    Send(WM_PAINT, 0, 0);
    EXPECT_EQ(Presents(), 1);
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(1024, 768));
    Send(WM_PAINT, 0, 0);
    EXPECT_EQ(Presents(), 2);
}

TEST_F(GameWindow, EraseOnceAfterCreationThenOnlyWhileTheEngineIsStopped)
{
    Start(false, 10);
    auto device = std::make_shared<qg::platform::RecordingVideoDevice>();
    engine->GetDisplay()->SetVideoDevice(device);
    // Reopens the display on the recording device and makes the window anew, which arms the single
    // black erase tested next.
    ASSERT_GE(engine->SetDisplayMode(false, true, false), 0);
    auto blacks = [&] { return std::count(device->events.begin(), device->events.end(), "present black"); };
    // The window was made again: its first erase shows black and the next frame draws it all.
    g_needsRedraw = false;
    EXPECT_EQ(Send(WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(blacks(), 1);
    EXPECT_TRUE(g_needsRedraw);
    EXPECT_EQ(Send(WM_ERASEBKGND, 0, 0), 0);
    EXPECT_EQ(blacks(), 1);
    // The one erase after creation is already used up, so a black present from here on is due to
    // the stopped engine.
    engine->Shutdown(); // stopped
    EXPECT_EQ(Send(WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(blacks(), 2);
}

// In a child process, since the crashed flag stays set for the rest of the process.
TEST_F(GameWindow, AfterACrashBeganTheWindowHandlesNothing)
{
    Start(false, 10);
    const int status = RunInChild([&] {
        SetCrashReportFolder("/nonexistent/");
        qg::platform::CrashContext context;
        context.signal = SIGSEGV;
        CrashFilter(context);
        // Empties the queue and the record after the crash, so the four messages sent below are
        // the only ones counted.
        ClearDeferredMessages();
        headless::ClearDefaultHandled();
        // Queued input and handled messages alike go to the default handling.
        for (uint32_t message : {WM_LBUTTONDOWN, WM_CLOSE, WM_ERASEBKGND, WM_TIMER})
            Send(message, 0, 0);
        ProcessDeferredMessages();
        // Leaves the child at once, without the parent's clean-up or test report. Status 0 needs
        // all four messages in the default handling and an engine that still runs, so WM_CLOSE did
        // not stop it.
        _exit(DefaultMessages().size() == 4 && engine->IsRunning() ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(GameWindow, PowerEventsAndFocusReachTheEngine)
{
    Start(false, 10);
    EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMSUSPEND, 0), 1);
    EXPECT_FALSE(engine->Inspect().drawingEnabled);
    // Asks for a redraw on purpose: the missing present is then due to the suspend and not to an
    // unchanged picture.
    g_needsRedraw = true;
    engine->Draw(false);
    EXPECT_EQ(Presents(), 0);
    Send(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    EXPECT_TRUE(engine->Inspect().drawingEnabled);

    Send(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(engine->Inspect().appActive);
    Send(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(engine->Inspect().appActive);

    Send(WM_MOVE, 0, MakeLParam(40, 60));
    // The client area starts at 40,60 and keeps its 1024 x 768, which gives 1064 and 828.
    EXPECT_EQ(engine->GetDisplay()->m_destination, (QGRect{40, 60, 1064, 828}));
    QGMinMaxInfo info;
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(info.minTrackWidth, 1030);
    EXPECT_EQ(info.maxTrackHeight, 797); // 768 inside frames of 3 and a caption of 23
}

} // namespace
