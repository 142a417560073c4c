// The whole game on a 1920 x 1080 desktop whose display offers that one mode, as a virtual X
// server or a 16:9 monitor does: full screen scales the picture into the middle of the screen,
// Alt+Enter switches to a window and back again and again without an error, the focus leaving
// and coming back restores the picture without making the window again, and the close box
// still ends the program with its saves written. With and without hardware drawing and
// -Widescreen.
#include "GameAppFixture.h"

#include "platform/VideoDevice.h"

namespace {

struct WideCase {
    const char* name;
    const char* switches;
};

void PrintTo(const WideCase& c, std::ostream* out) { *out << c.name; }

class WideDesktop : public GameAppFixture, public testing::WithParamInterface<WideCase> {
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        headless::SetDesktop(1920, 1080, 32, 60);
        headless::SetWorkArea({0, 0, 1920, 1050});
        SetVideoDeviceFactory([] {
            qg::platform::HeadlessVideoConfig config;
            config.desktop = {1920, 1080, 32, 60};
            config.modes = {{1920, 1080, 32, 60}};
            return std::shared_ptr<qg::platform::VideoDevice>(qg::platform::CreateHeadlessVideoDevice(config));
        });
        SetCommandLine(CQGString((std::string("mossbrook ") + GetParam().switches).c_str()));
    }
    void TearDown() override
    {
        GameAppFixture::TearDown();
        SetVideoDeviceFactory(
            [] { return std::shared_ptr<qg::platform::VideoDevice>(qg::platform::CreateDefaultVideoDevice()); });
    }

    CQGDisplay& Display() const { return *g_app->m_engine.GetDisplay(); }
    void AltEnter()
    {
        const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
        headless::InjectKey(window, qg::platform::VK_MENU, true);
        headless::InjectKey(window, VK_RETURN, true);
        headless::InjectKey(window, VK_RETURN, false);
        headless::InjectKey(window, qg::platform::VK_MENU, false);
        ASSERT_TRUE(Pump(600)) << "the game ended";
    }
    // Full screen on the whole desktop, the picture 1440 x 1080 between two bars.
    void ExpectScaledFullScreen(int round)
    {
        EXPECT_TRUE(Display().m_fullScreen) << round;
        EXPECT_TRUE(Display().m_scaled) << round;
        EXPECT_EQ(Display().m_screenRect, (QGRect{0, 0, 1920, 1080})) << round;
        EXPECT_EQ(Display().m_presentation, (QGRect{240, 0, 1680, 1080})) << round;
        EXPECT_TRUE(Display().HasDevice()) << round;
    }
    void ExpectNoMessage()
    {
        for (const auto& box : headless::MessageBoxes())
            ADD_FAILURE() << "message: " << box.text;
    }
    // Frames keep coming: the picture is presented again after a change.
    void ExpectPresenting()
    {
        const int before = Display().m_presentCount;
        g_needsRedraw = true;
        ASSERT_TRUE(Pump(300));
        EXPECT_GT(Display().m_presentCount, before);
    }
};

TEST_P(WideDesktop, AltEnterSwitchesToAWindowAndBackAgainAndAgain)
{
    StartWithPlayers({"Tess"});
    ASSERT_NE(Top<CMenuScreen>(), nullptr);
    ExpectScaledFullScreen(0);
    for (int round = 1; round <= 3; ++round) {
        AltEnter();
        EXPECT_FALSE(Display().m_fullScreen) << round;
        EXPECT_EQ(Display().m_presentation, (QGRect{0, 0, 1024, 768})) << round;
        ExpectPresenting();
        AltEnter();
        ExpectScaledFullScreen(round);
        ExpectPresenting();
    }
    ExpectNoMessage();
    Quit();
    EXPECT_TRUE(fs::exists(SaveFolder() / "highscores.dat"));
    EXPECT_TRUE(fs::exists(root / "config" / "TolvoGrib" / "Mossbrook Manor" / "settings.ini"));
}

TEST_P(WideDesktop, TheFocusLeavesAndComesBackWithoutTheWindowMadeAgain)
{
    StartWithPlayers({"Tess"});
    ExpectScaledFullScreen(0);
    const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
    headless::ClearCreatedWindows();
    for (int round = 1; round <= 2; ++round) {
        // As SDL does for a full-screen window: it goes to the task bar while another has the focus.
        headless::InjectFocus(window, false);
        headless::InjectMinimised(window);
        ASSERT_TRUE(Pump(1000));
        headless::InjectRestored(window);
        headless::InjectFocus(window, true);
        ASSERT_TRUE(Pump(1000));
        ExpectScaledFullScreen(round);
        ExpectPresenting();
    }
    EXPECT_TRUE(headless::CreatedWindows().empty()) << "the game window was made again";
    EXPECT_EQ(g_app->m_gameWnd->m_hwnd, window);
    ExpectNoMessage();
    // The close box is heard, and the exit writes the saves.
    for (const char* file : {"0.usr", "highscores.dat"})
        fs::remove(SaveFolder() / file);
    Quit();
    for (const char* file : {"0.usr", "highscores.dat"})
        EXPECT_TRUE(fs::exists(SaveFolder() / file)) << file;
}

INSTANTIATE_TEST_SUITE_P(GameEndToEnd, WideDesktop,
                         testing::Values(WideCase{"Hardware", ""}, WideCase{"Software", "-no3d"},
                                         WideCase{"HardwareWidescreen", "-Widescreen"},
                                         WideCase{"SoftwareWidescreen", "-no3d -Widescreen"}),
                         [](const testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

} // namespace
