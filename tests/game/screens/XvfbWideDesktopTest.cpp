// The real program on an X server of 1920 x 1080 of the test's own, which offers that one mode
// (as a virtual server or a 16:9 monitor does), with and without a small window manager run on
// it, with and without hardware drawing and -Widescreen: the full-screen picture is scaled into
// the middle of the screen between two black bars; Alt+Enter goes to a window and back, again and
// again, and the program keeps running; the keyboard focus leaves and comes back and the picture
// comes back; the close box (or SIGTERM) then ends it at once with its settings and saves written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Paths.h"
#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

namespace fs = std::filesystem;
using real_program::OwnXServer;
using real_program::ProgramRun;

struct WideRun {
    const char* name;
    std::vector<std::string> switches;
    bool windowManager;
    bool bySignal; // ended by SIGTERM rather than the close box
};

void PrintTo(const WideRun& r, std::ostream* out) { *out << r.name; }

bool Black(uint32_t rgb) { return (rgb & 0xFFFFFF) == 0; }

// The picture scaled into x 240 .. 1680 (a 1440 x 1080 band): black bars either side, and the
// picture at both ends of the band, beyond where a 1024-pixel picture (unscaled in a corner, or
// a centred window) would end.
bool ScaledIntoTheMiddle(XTestDisplay& x, std::string& seen)
{
    const int barsX[] = {60, 200, 1720, 1880}, ys[] = {100, 540, 1000};
    bool bars = true;
    int leftLit = 0, rightLit = 0;
    for (int y : ys) {
        for (int bx : barsX)
            bars = bars && Black(x.Pixel(bx, y));
        leftLit += !Black(x.Pixel(300, y));
        rightLit += !Black(x.Pixel(1620, y));
    }
    seen = std::string(bars ? "black bars" : "no black bars") + ", picture at x 300 in " + std::to_string(leftLit) +
           " and at x 1620 in " + std::to_string(rightLit) + " of 3 rows";
    return bars && leftLit >= 1 && rightLit >= 1;
}

// The picture in a 1024 x 768 window in the middle of the screen: nothing beyond the window,
// the picture inside it. The old window going leaves a black screen for a while before the new
// one shows, and keys sent then reach no window.
bool InAWindow(XTestDisplay& x, std::string& seen)
{
    const int outsideX[] = {60, 300, 1620, 1880}, insideX[] = {600, 960, 1300}, ys[] = {300, 540, 800};
    bool outside = true;
    int inside = 0;
    for (int y : ys) {
        for (int ox : outsideX)
            outside = outside && Black(x.Pixel(ox, y));
        for (int ix : insideX)
            inside += !Black(x.Pixel(ix, y));
    }
    seen = std::string(outside ? "black" : "picture") + " beyond the window, picture at " + std::to_string(inside) +
           " of 9 points inside it";
    return outside && inside >= 3;
}

enum class Shown { FullScreen, Window };

// Polls until the picture shows so: a switch takes longer on a loaded machine.
bool WaitFor(XTestDisplay& x, int seconds, std::string& seen, Shown shown = Shown::FullScreen)
{
    for (int i = 0; i < seconds * 4; ++i) {
        if (shown == Shown::FullScreen ? ScaledIntoTheMiddle(x, seen) : InAWindow(x, seen))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

// A child process run on the display until the test ends.
class Helper {
public:
    Helper(std::vector<std::string> command, const std::string& display)
    {
        m_child = fork();
        if (m_child == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& word : command)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Helper()
    {
        if (Running()) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // False once it has ended (a window manager that found no font ends at once).
    bool Running()
    {
        if (m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == m_child)
            m_child = -1;
        return m_child > 0;
    }

private:
    pid_t m_child = -1;
};

class XvfbWideDesktop : public testing::TestWithParam<WideRun> {};

TEST_P(XvfbWideDesktop, SwitchesLosesTheFocusAndEndsWithItsSaves)
{
    const char* server = std::getenv("QG_XVFB_SERVER");
    if (!std::getenv("QG_XVFB") || !server)
        GTEST_SKIP() << "runs with an X server of its own only";
    const WideRun& param = GetParam();
    OwnXServer display(server, "1920x1080x24");
    ASSERT_FALSE(display.Name().empty());
    std::unique_ptr<Helper> windowManager;
    if (param.windowManager) {
        // Its default font is not among the server's core fonts; "fixed" always is.
        windowManager = std::make_unique<Helper>(std::vector<std::string>{"evilwm", "-fn", "fixed"}, display.Name());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(windowManager->Running()) << "the window manager did not start";
    }

    const fs::path root = fs::temp_directory_path() / ("qg_xvfb_wide_" + std::to_string(getpid()) + "_" + param.name);
    real_program::MakeHome(root);
    const fs::path saves = real_program::SavesOf(root);
    ASSERT_TRUE(real_program::PutPlayerInPlace(saves, "Tess"));
    const fs::path settings = root / "config" / "TolvoGrib" / "Mossbrook Manor" / "settings.ini";

    ProgramRun run(root, {.display = display.Name(), .switches = param.switches});
    ASSERT_TRUE(run.Started());
    XTestDisplay x(display.Name().c_str());
    ASSERT_TRUE(x.CanClickAndRead() && x.CanDriveWindows());
    std::string seen;
    ASSERT_TRUE(WaitFor(x, 90, seen)) << "full screen at start: " << seen;

    int status = 0;
    for (int round = 1; round <= 3; ++round) {
        x.WarpTo(960, 540);
        x.AltEnter();
        ASSERT_TRUE(WaitFor(x, 30, seen, Shown::Window)) << "no window after Alt+Enter, round " << round << ": " << seen;
        ASSERT_FALSE(run.Ended(0, status)) << "the program ended going to a window, round " << round;
        // Without a window manager nobody gives the new window the keyboard: the player would
        // click into it first.
        x.WarpTo(500, 400);
        if (unsigned long window = x.FindWindowNamed("Mossbrook Manor"))
            x.Focus(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        x.AltEnter();
        ASSERT_TRUE(WaitFor(x, 30, seen)) << "back in full screen, round " << round << ": " << seen;
        ASSERT_FALSE(run.Ended(0, status)) << "the program ended going back to full screen, round " << round;
    }

    // The focus goes to nowhere and comes back: the picture comes back and stays.
    for (int round = 1; round <= 2; ++round) {
        x.FocusNowhere();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        x.WarpTo(960, 540);
        x.FocusUnderPointer();
        if (unsigned long window = x.FindWindowNamed("Mossbrook Manor"))
            x.Focus(window);
        EXPECT_TRUE(WaitFor(x, 20, seen)) << "after the focus came back, round " << round << ": " << seen;
        ASSERT_FALSE(run.Ended(0, status)) << "the program ended when the focus came back";
    }
    // The picture stays: a window made again and again would show black now and then.
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_TRUE(ScaledIntoTheMiddle(x, seen)) << "the picture went after the focus came back: " << seen;
    }

    fs::remove(settings);
    fs::remove(saves / "highscores.dat");
    if (param.bySignal) {
        ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
    } else {
        const unsigned long window = x.FindWindowNamed("Mossbrook Manor");
        ASSERT_NE(window, 0u) << "no window of the program on the display";
        ASSERT_TRUE(x.RequestClose(window));
    }
    ASSERT_TRUE(run.Ended(30, status)) << "the program still runs 30 s after it was asked to end";
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(settings));
    EXPECT_TRUE(fs::exists(saves / "highscores.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, XvfbWideDesktop,
    testing::Values(WideRun{"SoftwareWidescreen", {"-no3d", "-Widescreen"}, false, true},
                    WideRun{"SoftwareWithWindowManager", {"-no3d"}, true, false},
                    WideRun{"Hardware", {}, false, false},
                    WideRun{"HardwareWidescreenWithWindowManager", {"-Widescreen"}, true, true}),
    [](const testing::TestParamInfo<WideRun>& info) { return std::string(info.param.name); });

} // namespace
