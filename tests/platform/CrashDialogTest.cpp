/*
 * Checks the crash dialog's layout arithmetic, the environment rule that decides whether it can be
 * shown, and the placement of a real window under Xvfb. The layout test needs no display, because
 * LayoutCrashDialog is handed the area, the line height and a function that counts the message's
 * lines at a given width. The environment test changes variables of the whole process, so it has
 * to put them back at its end.
 */
#include "platform/CrashDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace qg::platform;

namespace {

// Right() and Bottom() may equal the width and height: a rectangle that touches the far edge still
// counts as inside.
bool Within(const CrashDialogRect& inner, int width, int height)
{
    return inner.x >= 0 && inner.y >= 0 && inner.Right() <= width && inner.Bottom() <= height;
}

} // namespace

TEST(CrashDialog, TheLayoutFitsTheAreaWithItsButtonInside)
{
    // At this height a message 600 wide takes 14 * 600 / 600 + 1 = 15 lines, or 225 pixels; at 300
    // wide it takes 29 lines.
    const int lineHeight = 15;
    // A message that wraps to more lines the narrower it is.
    auto lines = [](int width) { return 14 * 600 / std::max(width, 1) + 1; };
    struct Case {
        int width, height;
        bool fullReport; // room for the report box's 14 lines
    } cases[] = {{2000, 1400, true}, {1008, 720, true}, {640, 430, false}, {320, 200, false}, {100, 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const CrashDialogLayout l = LayoutCrashDialog(c.width, c.height, lineHeight, lines);
        // The dialog may outgrow a tiny area, but only as far as the button and its margins need.
        EXPECT_LE(l.width, std::max(c.width, l.button.width + 24));
        EXPECT_LE(l.height, std::max(c.height, l.button.height + 40));
        EXPECT_LE(l.width, kCrashDialogWidth);
        for (const CrashDialogRect* r : {&l.message, &l.report, &l.button})
            EXPECT_TRUE(Within(*r, l.width, l.height)) << r->x << "," << r->y << " " << r->width << "x" << r->height;
        EXPECT_LE(l.message.Bottom(), l.report.y);
        EXPECT_LE(l.report.Bottom(), l.button.y);
        EXPECT_GE(l.scrollBar.x, l.report.x);
        EXPECT_LE(l.scrollBar.Right(), l.report.Right());
        // The box needs 14 * 15 = 210 pixels for a full report. The equality works both ways: the
        // small areas must also stay below that.
        EXPECT_EQ(l.report.height >= 14 * lineHeight, c.fullReport);
        if (c.height >= 200) {
            EXPECT_GE(l.report.height, 3 * lineHeight) << "the report keeps a few lines";
        }
    }
    // On a roomy screen the dialog is only as tall as it needs.
    const CrashDialogLayout roomy = LayoutCrashDialog(2000, 1400, lineHeight, lines);
    EXPECT_EQ(roomy.message.height, lines(roomy.message.width) * lineHeight);
    EXPECT_LT(roomy.height, 700);
}

TEST(CrashDialog, CanShowOnlyWhereADisplayShowsWindows)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copies are needed because setenv and unsetenv may overwrite what getenv returned. Afterwards
    // the old pointers only tell an unset variable from an empty one.
    const std::string saved[] = {display ? display : "", wayland ? wayland : "", driver ? driver : ""};
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool shows;
    } cases[] = {
        {":0", nullptr, nullptr, true},      {nullptr, "wayland-0", "wayland", true},
        {nullptr, nullptr, nullptr, false},  {"", nullptr, nullptr, false},
        {":0", nullptr, "offscreen", false}, {":0", nullptr, "dummy", false},
    };
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        set("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(CrashDialogCanShow(), c.shows) << (c.display ? c.display : "-") << " " << (c.driver ? c.driver : "-");
    }
    set("DISPLAY", display ? saved[0].c_str() : nullptr);
    set("WAYLAND_DISPLAY", wayland ? saved[1].c_str() : nullptr);
    set("SDL_VIDEODRIVER", driver ? saved[2].c_str() : nullptr);
}

// On a real X display of 1024 x 768 (run by ctest under Xvfb): a long report, and the whole
// dialog, its button included, stays on the screen.
TEST(XvfbCrashDialog, AWindowWithALongReportFitsTheScreen)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    std::string report;
    // 120 lines are far more than the screen holds, so the report box has to stay limited instead
    // of growing with its text.
    for (int i = 0; i < 120; ++i)
        report += "0000000000401000  00007FFC12345678  SomeFunction+0x1F 0001:0000000000001000 /usr/games/mossbrook\r\n";
    const std::string message(
        "We are sorry, but an unexpected error has occured. Please try running the game again.\n\n"
        "If problems persist, please try the following:\n\n1. Upgrade your driver; and\n\n2. Install.");
    CrashDialogShown shown;
    ASSERT_TRUE(ShowCrashDialog("Fatal Error!", message, report, &shown, true));
    EXPECT_GE(shown.x, 0);
    EXPECT_GE(shown.y, 0);
    EXPECT_LE(shown.x + shown.layout.width, 1024);
    EXPECT_LE(shown.y + shown.layout.height, 768);
    EXPECT_LE(shown.y + shown.layout.button.Bottom(), 768 - 8);
    EXPECT_GE(shown.layout.report.height, 10 * 14);
}
