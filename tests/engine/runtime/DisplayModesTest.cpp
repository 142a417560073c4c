// Opening the display with its retries, the option switches that reopen it with the game clock
// stopped, the frame period and the windowed-mode timer, and the engine's sound and image
// services, on a recording video device whose opens fail as each test says.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineFixture.h"
#include "engine/display/CQGImage.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/StringTable.h"
#include "platform/headless/RecordingVideoDevice.h"

namespace {

using qg::platform::VideoOpenParams;

// What one open of the device was asked for, and the settings it saw.
struct OpenTry {
    bool fullScreen;
    bool wideScreen;
    int depth;
    bool device3D;
    friend bool operator==(const OpenTry&, const OpenTry&) = default;
};

// Lets a failed comparison print an open as text, such as "full wide 32 3D", in place of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const OpenTry& t)
{
    return out << (t.fullScreen ? "full" : "window") << (t.wideScreen ? " wide" : "") << " " << t.depth
               << (t.device3D ? " 3D" : " software");
}

// Puts a recording device under the engine. Each open is first noted in tries, then duringOpen
// runs, and then refuse decides whether the open fails; both hooks may be left empty. Tests set
// them after StartAndForget when only later opens matter.
class DisplayModes : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        device = std::make_shared<qg::platform::RecordingVideoDevice>();
        device->modes = {{1024, 768, 32, 60}, {1024, 768, 16, 60}};
        device->failOpenIf = [this](const VideoOpenParams& p) {
            // Noted before the refusal, so failed opens count as well. Wide screen is no part of
            // the open's parameters and is read from the settings as they stand at this moment.
            tries.push_back({p.fullScreen, g_settings.wideScreen, p.depth, p.device3D});
            if (duringOpen)
                duringOpen();
            return refuse && refuse(p);
        };
        // Hands out the same device each time, so a test can change its modes or has3D between two
        // engines.
        SetVideoDeviceFactory([this] { return device; });
        g_settings.screenWidth = 1280;
        g_settings.screenHeight = 1024;
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        // The factory set in SetUp captures this fixture, so it is replaced before the fixture
        // goes away.
        SetVideoDeviceFactory([] { return std::shared_ptr<qg::platform::VideoDevice>(qg::platform::CreateDefaultVideoDevice()); });
        for (const std::string& path : files)
            std::remove(path.c_str());
    }

    // The timer calls so far, as "set id period" and "kill id".
    static std::vector<std::string> Timers()
    {
        std::vector<std::string> calls;
        for (const auto& t : headless::TimerCalls())
            calls.push_back(t.set ? "set " + std::to_string(t.id) + " " + std::to_string(t.intervalMs)
                                  : "kill " + std::to_string(t.id));
        return calls;
    }

    // Starts the engine and then drops what the start recorded, so later checks see only what the
    // test itself causes. A period of -1 has the engine take the frame period from the refresh
    // rate.
    void StartAndForget(bool fullScreen, int period = -1)
    {
        Start(fullScreen, period);
        tries.clear();
        headless::ClearTimerCalls();
        headless::ClearMessageBoxes();
    }

    // Two seconds of stereo silence as a WAV file.
    std::string SilentWav()
    {
        // 88200 frames at 44100 a second last two seconds; a frame is two channels of 16 bits, or
        // 4 bytes, which makes 352800 bytes of sound.
        const uint32_t frames = 88200, bytes = frames * 4;
        std::vector<uint8_t> wav(44 + bytes, 0);
        // Writes the low n bytes of a number, lowest first, as the WAV header wants whatever the
        // byte order of the machine.
        auto put = [&](size_t at, uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                wav[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        std::memcpy(&wav[0], "RIFF", 4);
        // The RIFF size leaves out its own 8 leading bytes: 44 + bytes - 8 = 36 + bytes.
        put(4, 36 + bytes, 4);
        std::memcpy(&wav[8], "WAVEfmt ", 8);
        put(16, 16, 4);
        put(20, 1, 2);
        put(22, 2, 2);
        put(24, 44100, 4);
        put(28, 44100 * 4, 4);
        put(32, 4, 2);
        put(34, 16, 2);
        std::memcpy(&wav[36], "data", 4);
        put(40, bytes, 4);
        // The process id keeps test runs side by side apart, and the count of files keeps two
        // sounds of one test apart.
        std::string path = ::testing::TempDir() + "/display_modes_" + std::to_string(getpid()) + "_" +
                           std::to_string(files.size()) + ".wav";
        FILE* f = std::fopen(path.c_str(), "wb");
        // The ASSERT macros return without a value and cannot be used in a function that gives
        // back a string, so a failed open is reported here and then skipped over.
        EXPECT_TRUE(f);
        if (f) {
            std::fwrite(wav.data(), 1, wav.size(), f);
            std::fclose(f);
        }
        files.push_back(path);
        return path;
    }

    std::shared_ptr<qg::platform::RecordingVideoDevice> device;
    std::function<bool(const VideoOpenParams&)> refuse;
    std::function<void()> duringOpen;
    std::vector<OpenTry> tries;
    std::vector<std::string> files;
};

TEST_F(DisplayModes, AFailedFullScreenOpenRetriesWithoutWideScreenThenAtDesktopDepthThenInSoftware)
{
    // The desktop depth differs from the 32 bits tried first, so the retry at desktop depth can be
    // told from the first try.
    g_settings.desktopDepth = 16;
    struct Case {
        const char* name;
        bool wide;
        std::function<bool(const VideoOpenParams&)> refuse;
        std::vector<OpenTry> tries;
        bool opened;
    };
    // The retries run from wide to normal, then to the 16-bit desktop depth, then to software at
    // 32 bits. A step that would change nothing is left out: without wide screen the second try is
    // already the one at desktop depth. What was given up stays given up, so wide screen does not
    // come back in a later try.
    const Case cases[] = {
        {"wide screen cannot open", true, [](const VideoOpenParams&) { return g_settings.wideScreen; },
         {{true, true, 32, true}, {true, false, 32, true}}, true},
        {"only the desktop depth opens", false, [](const VideoOpenParams& p) { return p.depth != 16; },
         {{true, false, 32, true}, {true, false, 16, true}}, true},
        {"only software opens", true, [](const VideoOpenParams& p) { return p.device3D; },
         {{true, true, 32, true}, {true, false, 32, true}, {true, false, 16, true}, {true, false, 32, false}}, true},
        {"nothing opens", false, [](const VideoOpenParams&) { return true; },
         {{true, false, 32, true}, {true, false, 16, true}, {true, false, 32, false}}, false},
    };
    for (const Case& c : cases) {
        g_settings.wideScreen = g_settings.wideScreenAvailable = c.wide;
        g_settings.hardwareAcceleration = true;
        g_settings.screenWidth = 1024;
        g_settings.screenHeight = 768;
        refuse = c.refuse;
        tries.clear();
        headless::ClearMessageBoxes();
        // Init is called directly here, because the last case expects it to fail.
        engine = std::make_unique<CQGEngine>();
        hiddenWnd = std::make_unique<CQGHiddenWnd>();
        gameWnd = std::make_unique<CQGGameWnd>();
        ASSERT_TRUE(hiddenWnd->Create());
        // Drops the hidden window's own request, so what is left to count is one game window for
        // each try.
        headless::ClearCreatedWindows();
        EXPECT_EQ(engine->Init(hiddenWnd.get(), gameWnd.get(), true, -1), c.opened) << c.name;
        EXPECT_EQ(tries, c.tries) << c.name;
        // Every retry made the game window again, able to carry the 3D device when it was to try one.
        ASSERT_EQ(WindowRequests().size(), c.tries.size()) << c.name;
        for (size_t i = 0; i < c.tries.size(); ++i)
            EXPECT_EQ(WindowRequests()[i].for3D, c.tries[i].device3D) << c.name << ", try " << i;
        EXPECT_FALSE(g_settings.wideScreen) << c.name; // stored as off at exit
        EXPECT_EQ(headless::MessageBoxes().size(), c.opened ? 0u : 1u) << c.name;
        // Reaching software switches the acceleration setting off, even in the case where software
        // does not open either.
        if (c.tries.back().device3D == false) {
            EXPECT_FALSE(g_settings.hardwareAcceleration) << c.name;
            EXPECT_FALSE(engine->GetDisplay()->m_direct3DCapable) << c.name;
        }
        engine.reset();
    }
}

// A switch made straight through SetDisplayMode gives the negative code back after a single try;
// the chain of retries belongs to the start of the engine.
TEST_F(DisplayModes, WithoutFallbacksAFailureReturnsAtOnce)
{
    StartAndForget(false);
    refuse = [](const VideoOpenParams&) { return true; };
    EXPECT_LT(engine->SetDisplayMode(true, false, false), 0);
    EXPECT_EQ(tries.size(), 1u);
}

TEST_F(DisplayModes, APortraitDesktopWithout3DFallsBackToAWindowThatKeepsItsTimer)
{
    device->has3D = false;
    // Taller than wide, and without 3D there is no full screen on such a desktop, so the start
    // asks for full screen and ends in a window.
    g_settings.screenWidth = 768;
    g_settings.screenHeight = 1024;
    Start(true, -1);
    EXPECT_FALSE(engine->GetDisplay()->m_fullScreen);
    std::vector<QGWindowRequest> shown = WindowRequests();
    // The helper window is asked for as hidden and is no part of the fallback. What remains is the
    // covering window of the first attempt and the framed one after it.
    std::erase_if(shown, [](const QGWindowRequest& r) { return r.hidden; });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].fullScreen);
    EXPECT_FALSE(shown[1].fullScreen);
    // One set and no kill: giving up full screen must not stop the timer that drives the window.
    EXPECT_EQ(Timers(), std::vector<std::string>{"set 36211 160"});
    engine.reset();

    // Without a desktop that can show a window there is nothing to fall back to.
    g_settings.windowFits = false;
    engine = std::make_unique<CQGEngine>();
    gameWnd = std::make_unique<CQGGameWnd>();
    EXPECT_FALSE(engine->Init(hiddenWnd.get(), gameWnd.get(), true, -1));
    EXPECT_FALSE(headless::MessageBoxes().empty());
}

// The period is 1000 / rate in whole milliseconds, so 60 gives 16 and 75 gives 13. An unknown
// rate, -1, falls back to 16. The window timer runs at ten times the period.
TEST_F(DisplayModes, FramePeriodAndWindowTimerFollowTheRefreshRate)
{
    struct Case {
        int rate;
        int period;
        const char* timer;
    } cases[] = {{60, 16, "set 36211 160"}, {75, 13, "set 36211 130"}, {-1, 16, "set 36211 160"}};
    for (const Case& c : cases) {
        SetRefreshRate(c.rate);
        // Cleared before the start and not after it, since it is the start that sets the timer.
        headless::ClearTimerCalls();
        Start(false, -1);
        EXPECT_EQ(engine->GetFramePeriod(), c.period) << c.rate;
        EXPECT_EQ(Timers(), std::vector<std::string>{c.timer}) << c.rate;
        EXPECT_TRUE(engine->Inspect().timerRunning);
        engine.reset();
    }
}

TEST_F(DisplayModes, FullScreenStopsTheTimerAndPlacesTheCornerIconAtThePhysicalCorner)
{
    StartAndForget(false, -1);
    ASSERT_TRUE(engine->SetFullScreen(true));
    EXPECT_EQ(Timers(), std::vector<std::string>{"kill 36211"});
    EXPECT_FALSE(engine->Inspect().timerRunning);
    // The icon is 16 pixels square and ends at the right edge of the 1024 wide screen, so it
    // begins at 1008.
    EXPECT_EQ(GetCornerRect(), (QGRect{1008, 0, 1024, 16}));
    ASSERT_TRUE(engine->SetFullScreen(false));
    EXPECT_EQ(Timers().back(), "set 36211 160");
    engine.reset();

    // A wide desktop shows the picture pillar-boxed: the icon sits in the physical top-right
    // corner, right of the logical screen.
    device->modes = {{1600, 900, 32, 60}, {1024, 768, 32, 60}};
    g_settings.screenWidth = 1600;
    g_settings.screenHeight = 900;
    g_settings.wideScreen = g_settings.wideScreenAvailable = true;
    Start(true, -1);
    ASSERT_TRUE(engine->GetDisplay()->m_scaled);
    const QGRect corner = GetCornerRect();
    EXPECT_GT(corner.left, 1024);
    EXPECT_EQ(corner.right - corner.left, 16);
    EXPECT_EQ(corner.top, 0);
    // Maps the icon's right edge back to the desktop. At 900 / 768 the picture is 1200 wide with
    // bars of 200 on each side, so the physical edge lies near 1024 + 200 / 1.171875 = 1194.67 in
    // logical units. The rectangle holds whole numbers, hence the tolerance of one pixel.
    const CQGVector2 physical = engine->GetDisplay()->m_logicalToScreen.TransformPoint(float(corner.right), 0);
    EXPECT_NEAR(physical.x, 1600, 1);
}

TEST_F(DisplayModes, EverySwitchReopensTheDisplayWhileTheGameClockStandsStill)
{
    struct Case {
        const char* name;
        std::function<bool(CQGEngine&)> flip;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"full screen", [](CQGEngine& e) { return e.SetFullScreen(true); }, [] { return g_settings.fullScreen; }},
        {"hardware acceleration", [](CQGEngine& e) { return e.SetHardwareAcceleration(false); },
         [] { return !g_settings.hardwareAcceleration; }},
        {"wide screen", [](CQGEngine& e) { return e.SetWideScreen(true); }, [] { return g_settings.wideScreen; }},
        {"custom cursor", [](CQGEngine& e) { return e.SetCustomCursor(false); }, [] { return !g_settings.customCursor; }},
    };
    for (const Case& c : cases) {
        // Fresh settings for each row, so one switch cannot change the starting point of the next.
        // Full screen is turned off to match the windowed start.
        g_settings = CQGSettingsValues{};
        g_settings.fullScreen = false;
        StartAndForget(false, 10);
        engine->Tick();
        // The game clock is the time since clockBase. Both distances are noted before the switch
        // and must be the same after it, although 700 ms pass during the open: the base and the
        // last frame time have to move on by the same 700.
        const uint32_t gameClock = Now() - engine->Inspect().clockBase;
        const uint32_t sinceFrame = Now() - engine->Inspect().lastFrameTime;
        bool suspendedDuringOpen = false;
        duringOpen = [&] {
            suspendedDuringOpen = engine->IsSuspended();
            Advance(700); // the mode change takes its time
        };
        EXPECT_TRUE(c.flip(*engine)) << c.name;
        // The hook refers to locals of this row, so it is taken away before they go.
        duringOpen = nullptr;
        EXPECT_EQ(tries.size(), 1u) << c.name;
        EXPECT_TRUE(c.done()) << c.name;
        EXPECT_TRUE(suspendedDuringOpen) << c.name;
        EXPECT_FALSE(engine->IsSuspended()) << c.name;
        EXPECT_EQ(Now() - engine->Inspect().clockBase, gameClock) << c.name;
        // The first frame after the switch does not count the switch as elapsed time.
        EXPECT_EQ(Now() - engine->Inspect().lastFrameTime, sinceFrame) << c.name;

        // The same value again opens nothing.
        tries.clear();
        // Asking for the value already set still reports success, but must not reopen the display.
        EXPECT_TRUE(c.flip(*engine)) << c.name;
        EXPECT_TRUE(tries.empty()) << c.name;
        engine.reset();
    }
}

TEST_F(DisplayModes, SwitchesTheDesktopCannotTakeChangeNothing)
{
    device->has3D = false;
    g_settings.hardwareAcceleration = false;
    StartAndForget(false, 10);
    // Acceleration that cannot be had is reported as false, with the setting left off.
    EXPECT_FALSE(engine->SetHardwareAcceleration(true));
    EXPECT_FALSE(g_settings.hardwareAcceleration);

    g_settings.screenWidth = 768;
    g_settings.screenHeight = 1024;
    // Here the refusal is quiet: the call returns true though the display stays in its window, so
    // a caller has to look at m_fullScreen for the real state.
    EXPECT_TRUE(engine->SetFullScreen(true)); // portrait without 3D
    EXPECT_FALSE(engine->GetDisplay()->m_fullScreen);
    engine.reset();

    g_settings.screenWidth = 1280;
    g_settings.screenHeight = 1024;
    // At 8 bits there can be no window, so leaving full screen is declined in the same quiet way
    // and the device is not opened.
    g_settings.desktopDepth = 8;
    StartAndForget(true, 10);
    EXPECT_TRUE(engine->SetFullScreen(false));
    EXPECT_TRUE(engine->GetDisplay()->m_fullScreen);
    EXPECT_TRUE(tries.empty());
}

// The setting goes back to its old value and one error box is shown. The pause taken for the
// switch is kept, since no display was opened to draw on.
TEST_F(DisplayModes, AFailedSwitchShowsTheErrorAndKeepsTheEngineStopped)
{
    g_settings.hardwareAcceleration = false;
    StartAndForget(false, 10);
    refuse = [](const VideoOpenParams&) { return true; };
    EXPECT_FALSE(engine->SetHardwareAcceleration(true));
    EXPECT_FALSE(g_settings.hardwareAcceleration);
    EXPECT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_TRUE(engine->IsSuspended());
}

// The display code picks the text. A missing-device code has its own message, which turns into the
// portrait message with flags 0x30 on a desktop taller than wide, while other codes are printed in
// hexadecimal on either desktop.
TEST_F(DisplayModes, ErrorBoxTextsByCode)
{
    const qg::platform::StringTableEntry strings[] = {
        {64, "Mossbrook Test"},
        {68, "Portrait Mode is unsupported."},
        {69, "Install the graphics libraries: "},
        {70, "Graphics error %X: "},
    };
    qg::platform::SetStringTable(strings, std::size(strings));
    struct Case {
        int width, height;
        // Codes are signed 32-bit numbers, so 0x88760091 is a negative one and needs a cast in its
        // row. Printed with %X it shows the same digits again.
        int32_t code;
        std::string text;
        unsigned type;
    };
    const std::string address = "https://www.libsdl.org/";
    const Case cases[] = {
        {1024, 768, kDisplayNoDirectDraw, "Install the graphics libraries: " + address, 0x10},
        {1024, 768, kDisplayNoDesktopSize, "Graphics error F000FFFE: " + address, 0x10},
        // On a portrait desktop only the missing-device code is the portrait case.
        {768, 1024, kDisplayNoDirectDraw, "Portrait Mode is unsupported.", 0x30},
        {768, 1024, kDisplayNoDesktopSize, "Graphics error F000FFFE: " + address, 0x10},
        {768, 1024, static_cast<int32_t>(0x88760091), "Graphics error 88760091: " + address, 0x10},
    };
    for (const Case& c : cases) {
        g_settings.screenWidth = c.width;
        g_settings.screenHeight = c.height;
        // A stored test version is put in first, so finding it empty afterwards shows that the
        // error box cleared it.
        g_settings.lastTestVersion = "7";
        headless::ClearMessageBoxes();
        ShowDisplayError(c.code, nullptr);
        ASSERT_EQ(headless::MessageBoxes().size(), 1u);
        EXPECT_EQ(headless::MessageBoxes()[0].text, c.text);
        EXPECT_EQ(headless::MessageBoxes()[0].flags, c.type);
        EXPECT_TRUE(g_settings.lastTestVersion.IsEmpty()) << "the capability test runs again next time";
    }
}

TEST_F(DisplayModes, NoFrameIsDrawnWhileTheErrorBoxIsOpen)
{
    StartAndForget(false, 10);
    CQGDisplay* display = engine->GetDisplay();
    // Starts as true, so the check below also fails if the box never opened and the hook never
    // ran.
    bool began = true;
    headless::SetWhileMessageBox([&] { began = display->BeginScene(true, false); });
    ShowDisplayError(kDisplayNoInterface, display);
    EXPECT_FALSE(began);
    EXPECT_TRUE(display->BeginScene(true, false)); // reopened once the box is gone
    display->EndScene(true);
}

// A window is asked for in each row, and the desktop decides. The first row already has its framed
// window and makes none; the other two end in full screen, and the setting follows the forced
// result.
TEST_F(DisplayModes, AWindowIsForcedFullScreenWhenTheDesktopCannotHoldIt)
{
    StartAndForget(false, 10);
    struct Case {
        int depth;
        bool fits;
        bool fullScreen;
    };
    const Case cases[] = {{32, true, false}, {8, true, true}, {32, false, true}};
    for (const Case& c : cases) {
        g_settings.desktopDepth = c.depth;
        g_settings.windowFits = c.fits;
        headless::ClearCreatedWindows();
        ASSERT_EQ(engine->SetDisplayMode(false, false, false), 0);
        EXPECT_EQ(engine->GetDisplay()->m_fullScreen, c.fullScreen);
        EXPECT_EQ(g_settings.fullScreen, c.fullScreen);
        EXPECT_EQ(device->opens.back().fullScreen, c.fullScreen);
        // Forced full screen makes a covering window in place of the framed one.
        ASSERT_EQ(WindowRequests().size(), c.fullScreen ? 1u : 0u);
        if (c.fullScreen) {
            EXPECT_TRUE(WindowRequests()[0].fullScreen);
        }
    }
}

TEST_F(DisplayModes, TheWindowsPlaceIsKeptAcrossAFullScreenSpell)
{
    gameWnd = std::make_unique<CQGGameWnd>();
    // Stands in for the platform's answer about where the window is. It is set before Init, so the
    // 0xFFFF checked below proves that the first open did not ask for the place.
    gameWnd->windowOrigin = [](int& x, int& y) {
        x = 120;
        y = 80;
        return true;
    };
    engine = std::make_unique<CQGEngine>();
    hiddenWnd = std::make_unique<CQGHiddenWnd>();
    ASSERT_TRUE(hiddenWnd->Create());
    ASSERT_TRUE(engine->Init(hiddenWnd.get(), gameWnd.get(), false, 10));
    EXPECT_EQ(gameWnd->m_savedX, 0xFFFF); // not yet in a window when it opened
    EXPECT_EQ(gameWnd->m_savedY, 0xFFFF);
    // The place is saved on the way out of the window, while the window is still there to be
    // asked.
    ASSERT_TRUE(engine->SetFullScreen(true));
    EXPECT_EQ(gameWnd->m_savedX, 120);
    EXPECT_EQ(gameWnd->m_savedY, 80);
    headless::ClearCreatedWindows();
    ASSERT_TRUE(engine->SetFullScreen(false));
    // The return makes one new window, at the saved place and not centred.
    ASSERT_EQ(WindowRequests().size(), 1u);
    EXPECT_EQ(WindowRequests()[0].x, 120);
    EXPECT_EQ(WindowRequests()[0].y, 80);
}

// The failure to make the window shows its own box, so ShowDisplayError stays silent for this
// code; otherwise the player would get two boxes for one failure.
TEST_F(DisplayModes, AWindowThatCannotBeMadeFailsWithTheWindowCodeAndOneBox)
{
    StartAndForget(false, 10);
    headless::SetWindowCreationFails(true);
    EXPECT_EQ(engine->SetDisplayMode(true, true, false), kDisplayNoMainWindow);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Unable to create the main game window.");
    ShowDisplayError(kDisplayNoMainWindow, engine->GetDisplay()); // already shown: no second box
    EXPECT_EQ(headless::MessageBoxes().size(), 1u);
}

TEST_F(DisplayModes, TheDriverTheCapabilityTestFindsIsWrittenToThe3DSettings)
{
    // Takes away any replacement for the capability test and resets its run count, so the test
    // itself runs during this start.
    Set3DCapabilityTestOverride(nullptr);
    Reset3DTestRunCount();
    qg::platform::HeadlessVideoConfig config;
    config.adapter.driverFile = "display.drv";
    config.adapter.driverDescription = "NVIDIA GeForce";
    // The configuration is copied into the factory, which stays in place until TearDown, after
    // this local is gone. It also takes the place of the recording device, so tries stays empty
    // here.
    SetVideoDeviceFactory([config] { return qg::platform::CreateHeadlessVideoDevice(config); });
    CapabilityEnvironment().fileDate = [](const std::string&, int& y, int& m, int& d) {
        y = 2004, m = 3, d = 9;
        return true;
    };
    StartAndForget(false, 10);
    // Puts the real file dates back as soon as the start is over, so the fixed date does not reach
    // another test.
    ResetCapabilityEnvironment();
    EXPECT_EQ((store.strings[{QGSettingsRoot::CurrentUser, k3DKey, "Driver"}]), "display.drv");
    EXPECT_EQ((store.strings[{QGSettingsRoot::CurrentUser, k3DKey, "DriverDescription"}]), "NVIDIA GeForce");
    // The date is written without leading zeros: month 3 and day 9 give 2004-3-9.
    EXPECT_EQ((store.strings[{QGSettingsRoot::CurrentUser, k3DKey, "DriverDate"}]), "2004-3-9");
    EXPECT_TRUE(g_settings.initError3D.IsEmpty()) << g_settings.initError3D.c_str();
}

TEST_F(DisplayModes, EngineDrawnPointerHidesTheSystemPointerAfterASwitch)
{
    StartAndForget(false, 10);
    ASSERT_TRUE(engine->IsEngineDrawnCursor());
    headless::ClearCursorsShown();
    ASSERT_TRUE(engine->SetFullScreen(true));
    // Cursor 0 is no system pointer. The window made by the switch must have none either, or its
    // next WM_SETCURSOR would show the arrow over the pointer that the engine draws.
    EXPECT_EQ(headless::CursorsShown(), std::vector<uint32_t>{0u});
    EXPECT_EQ(gameWnd->m_cursor, 0u);
}

// Adds a running engine with the sound output open. The controller belongs to the engine, so the
// pointer is good only while that engine lives.
class EngineSound : public DisplayModes {
protected:
    void SetUp() override
    {
        DisplayModes::SetUp();
        StartAndForget(false, 10);
        ASSERT_TRUE(g_soundOutputOpen);
        sound = engine->GetSound();
    }
    void TearDown() override
    {
        DisplayModes::TearDown();
    }
    // Loads a silent stream under id 7, starts it as the voice-over and returns its channel; a
    // channel of 0 means that nothing plays.
    CQGAudioHandle PlayVoice()
    {
        EXPECT_TRUE(sound->LoadStream(7, SilentWav().c_str(), 0, 0, false));
        sound->PlayVoiceOver(7, 0, 0);
        return sound->GetVoiceChannel();
    }
    int State(CQGAudioHandle channel) { return qg::platform::GetAudio().ChannelIsActive(channel); }
    int Volume(CQGAudioHandle channel)
    {
        // -1 is no possible volume, so a query that fills in nothing cannot match an expected
        // value.
        int volume = -1;
        qg::platform::GetAudio().ChannelGetAttributes(channel, &volume, nullptr);
        return volume;
    }
    CQGSoundController* sound = nullptr;
};

TEST_F(EngineSound, VolumeSettersStoreTheSettingAndReachTheController)
{
    engine->SetSoundsVolume(40);
    EXPECT_EQ(g_settings.soundsVolume, 40);
    EXPECT_EQ(sound->GetSoundVolume(), 40);
    // With the sounds switched off the new number is still stored, but the controller gets 0; the
    // choice survives until they are switched on again.
    g_settings.soundsOn = false;
    engine->SetSoundsVolume(50);
    EXPECT_EQ(g_settings.soundsVolume, 50);
    EXPECT_EQ(sound->GetSoundVolume(), 0);

    // Sets a music limit of 30. The music volume below is kept as 70, while the sequencer plays at
    // the lower of the two, 30.
    sound->DuckMusic(0, 30);
    engine->SetMusicVolume(70);
    EXPECT_EQ(g_settings.musicVolume, 70);
    EXPECT_EQ(sound->GetMusicVolume(), 70);
    EXPECT_EQ(sound->GetSequencer().GetVolume(), 30); // held under the music limit
    g_settings.musicOn = false;
    engine->SetMusicVolume(80);
    EXPECT_EQ(sound->GetMusicVolume(), 0);
    EXPECT_EQ(sound->GetSequencer().GetVolume(), 0);

    const CQGAudioHandle voice = PlayVoice();
    ASSERT_NE(voice, 0u);
    engine->SetVoiceOverVolume(55);
    EXPECT_EQ(g_settings.voiceOverVolume, 55);
    EXPECT_EQ(Volume(voice), 55);
    g_settings.voiceOverOn = false;
    engine->SetVoiceOverVolume(65);
    EXPECT_EQ(Volume(voice), 0);

    // Without the sound output only the settings change.
    g_soundOutputOpen = false;
    // Both flags are on again, so the zeros seen below are left from before and not caused by a
    // flag: with the output closed, the setters do not reach the controller.
    g_settings.musicOn = g_settings.voiceOverOn = true;
    engine->SetMusicVolume(20);
    engine->SetVoiceOverVolume(25);
    EXPECT_EQ(g_settings.musicVolume, 20);
    EXPECT_EQ(g_settings.voiceOverVolume, 25);
    EXPECT_EQ(sound->GetMusicVolume(), 0);
    EXPECT_EQ(Volume(voice), 0);
    // The flag is global, so it is put back before the tear-down and later tests.
    g_soundOutputOpen = true;
}

// The engine's pause and the game's pause are kept apart, and the voice plays only when neither
// holds it. Lifting the engine's pause must therefore leave a voice paused by the game as it is.
TEST_F(EngineSound, TheEnginesVoiceOverPauseNeverUndoesThePauseOfTheGame)
{
    const CQGAudioHandle voice = PlayVoice();
    ASSERT_EQ(State(voice), qg::platform::kChannelPlaying);

    engine->PauseVoiceOverForApp(true);
    EXPECT_EQ(State(voice), qg::platform::kChannelPaused);
    engine->PauseVoiceOverForApp(false);
    EXPECT_EQ(State(voice), qg::platform::kChannelPlaying);

    engine->PauseVoiceOver(true);
    EXPECT_EQ(State(voice), qg::platform::kChannelPaused);
    engine->PauseVoiceOverForApp(true);
    engine->PauseVoiceOverForApp(false);
    EXPECT_EQ(State(voice), qg::platform::kChannelPaused);
    engine->PauseVoiceOver(false);
    EXPECT_EQ(State(voice), qg::platform::kChannelPlaying);

    // With pause-while-inactive a switch holds the voice-over while the display reopens.
    engine->SetPauseWhileInactive(true);
    // -1 is no channel state, so the check also fails if the switch never opened the display.
    int stateDuringOpen = -1;
    duringOpen = [&] { stateDuringOpen = State(voice); };
    ASSERT_TRUE(engine->SetWideScreen(true));
    EXPECT_EQ(stateDuringOpen, qg::platform::kChannelPaused);
    EXPECT_EQ(State(voice), qg::platform::kChannelPlaying);
}

TEST_F(DisplayModes, ImageQueriesAndGutterFillingByRegisteredId)
{
    StartAndForget(false, 10);
    // The display takes ownership at the registration below. The bare pointer is kept to look at
    // the pixels later and is good only while the display holds the image.
    auto* sheet = new CQGImage;
    sheet->width = 34;
    sheet->height = 4;
    sheet->bitsPerPixel = 24;
    sheet->hasColourKey = 1;
    sheet->colourKey = 0x102030; // red 0x10, green 0x20, blue 0x30
    sheet->AllocatePixels();
    // Writes each column's number into the first byte of its 3-byte pixels, so a copied pixel
    // tells which column it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 34; ++x)
            sheet->Row(y)[x * 3] = uint8_t(x);
    engine->GetDisplay()->RegisterImage(900, std::unique_ptr<CQGImage>(sheet));

    CQGImageInfo info;
    engine->GetImageInfo(900, info);
    EXPECT_EQ(info.width, 34);
    EXPECT_EQ(info.height, 4);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.hasColourKey, 1);
    // The query gives the colour key with red in the low byte, the reverse of how the image stores
    // it: 0x102030 comes out as 0x302010.
    EXPECT_EQ(info.colourKey, 0x302010);
    // Puts in a value that is not zero, so the 0 after the next call shows that an unknown id
    // clears the result and does not leave old data in it.
    info.width = 5;
    engine->GetImageInfo(901, info);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.colourKey, 0);

    // One row of three frames in 34 columns leaves frames 10 wide with gutters of 2: frames at
    // 0-9, 12-21 and 24-33. Each gutter column takes the nearest frame edge, so column 10 copies
    // column 9 and column 11 copies column 12.
    engine->PadFrameGutters(900, 1, 3);
    EXPECT_EQ(sheet->Row(2)[10 * 3], 9);
    EXPECT_EQ(sheet->Row(2)[11 * 3], 12);
    EXPECT_TRUE(sheet->gutterPadded);
    engine->PadFrameGutters(901, 1, 3); // none: nothing happens
}

} // namespace
