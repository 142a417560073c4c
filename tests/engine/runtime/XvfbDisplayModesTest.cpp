// On a real X display (run by ctest under Xvfb): the application starts on SDL's windows and
// switches from full screen to a window and back through the platform's window and mode calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGSystemServices.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/StringTable.h"
#include "platform/Window.h"
#include "XvfbProgramFolder.h"

namespace {

const qg::platform::StringTableEntry kStrings[] = {
    {64, "Mossbrook X"},
    {65, "MossbrookXWindow"},
    {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
};

// Create adds no layers, so whatever the test sees of the window comes from the engine and the
// platform, not from a screen's drawing.
class EmptyScreen : public CQGScreen {
public:
    void Create() override {}
};

// The hooks for splash, game start and saving do nothing, so the run from Init to Run needs no
// game data and leaves no saved state.
class XApp : public CQGGameApp {
public:
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return std::make_unique<EmptyScreen>(); }
    void OnSplashFinished() override {}
    void InitGame() override {}
    void SaveGameState() override {}
};

TEST(XvfbDisplayModes, FullScreenAndWindowSwitchOnTheRealDisplay)
{
    // Skipping comes before the folder is made and the platform started, so there is nothing to
    // undo.
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    // This also points the XDG variables into the new folder, so it has to come before anything
    // looks up the player's folders.
    const std::filesystem::path root = MakeXvfbProgramFolder("qg_xmodes_");

    ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Sdl));
    ResetSystemServices();
    // The lambda holds root by reference, so it may be called only while root exists; the reset at
    // the end comes before root goes out of scope.
    SystemServices().executablePath = [&root] {
        return CQGString(qg::platform::ToEnginePath((root / "program" / "mossbrook").string()).c_str());
    };
    qg::platform::SetStringTable(kStrings, std::size(kStrings));
    // These globals outlive a test, so they are put back to defaults before the application reads
    // or fills them.
    g_appNames = CQGAppNames{};
    g_settings = CQGSettingsValues{};
    g_registryDefaultsForced = false;
    SetCommandLine(CQGString("mossbrook -no3d"));
    {
        XApp app;
        app.BuildNamesAndFolders();
        ASSERT_TRUE(RegisterWindowClasses());
        ASSERT_TRUE(app.Init());
        ASSERT_TRUE(g_engine);
        CQGDisplay* display = g_engine->GetDisplay();
        const CQGDesktopFacts desktop = SystemServices().desktopFacts();
        // The windowed half below needs a desktop with room for the window; on failure the message
        // gives the desktop's size.
        ASSERT_TRUE(g_settings.windowFits) << desktop.screenWidth << " x " << desktop.screenHeight;
        ASSERT_TRUE(display->m_fullScreen);

        int width = 0, height = 0;
        ASSERT_TRUE(g_engine->SetFullScreen(false));
        EXPECT_FALSE(display->m_fullScreen);
        EXPECT_TRUE(g_engine->Inspect().timerRunning);
        // Asserted because width and height are reused: after a failed call the comparisons would
        // judge old numbers.
        ASSERT_TRUE(qg::platform::GetClientSize(app.m_gameWnd->m_hwnd, width, height));
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);

        ASSERT_TRUE(g_engine->SetFullScreen(true));
        EXPECT_TRUE(display->m_fullScreen);
        EXPECT_FALSE(g_engine->Inspect().timerRunning);
        ASSERT_TRUE(qg::platform::GetClientSize(app.m_gameWnd->m_hwnd, width, height));
        EXPECT_EQ(width, desktop.screenWidth);
        EXPECT_EQ(height, desktop.screenHeight);
        EXPECT_FALSE(g_engine->IsSuspended());

        // The quit is requested before Run is entered, so the loop finds it waiting and returns 0
        // instead of running on for input.
        ASSERT_TRUE(app.RequestQuit());
        EXPECT_EQ(app.Run(), 0);
    }
    // The application's scope has closed by now, so its windows and engine are gone before the
    // platform is shut down.
    qg::platform::ReleaseInstanceLock();
    qg::platform::Shutdown();
    ResetSystemServices();
    g_appNames = CQGAppNames{};
    std::filesystem::remove_all(root);
}

} // namespace
