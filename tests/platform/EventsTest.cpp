/*
 * Feeds made-up input into the headless backend and checks the Windows-style messages that come
 * out, their order and their packed parameters. Injected input waits in a queue until PeekMessage
 * or GetMessage takes it, and DispatchMessage then hands it to the window procedure. Tests of the
 * translation therefore look at what Drain returns, while tests of the default handling dispatch
 * first and look at g_received. Time is the headless clock, which the tests move by hand, so the
 * limits can be checked to the millisecond.
 */
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qg::platform;

namespace {

// A global because a window procedure is a plain function with no place for a test object. It
// outlives each test, so SetUp empties it.
std::vector<Message> g_received;

// Records what reaches the procedure and leaves the rest to the default handling.
intptr_t RecordingProc(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp)
{
    g_received.push_back({w, m, wp, lp});
    return DefWindowProc(w, m, wp, lp);
}

// Starts each test with two window classes that share a procedure and differ in CS_DBLCLKS, and
// with one visible window of the double-click class.
class EventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Init(Backend::Headless));
        g_received.clear();
        ASSERT_TRUE(RegisterWindowClass("Game", CS_DBLCLKS, RecordingProc, 0));
        ASSERT_TRUE(RegisterWindowClass("Plain", 0, RecordingProc, 0));
        window = Make("Game");
    }
    void TearDown() override { Shutdown(); }

    WindowId Make(const char* cls)
    {
        WindowDesc d;
        d.className = cls;
        d.title = "Mossbrook Manor";
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        // This is the outer size: the frame takes 6 pixels each way and the caption 23, which
        // leaves a client area of 1024 x 768.
        d.width = 1024 + 6;
        d.height = 768 + 6 + 23;
        return CreateWindow(d);
    }

    // Takes the messages off the queue without dispatching them, so the window procedure sees none
    // of them unless the caller passes them on.
    std::vector<Message> Drain()
    {
        std::vector<Message> out;
        Message m;
        while (PeekMessage(m))
            out.push_back(m);
        return out;
    }

    WindowId window = kNoWindow;
};

} // namespace

TEST_F(EventsTest, DoubleClicksFollowTheTimeAndRectangleRule)
{
    struct Case {
        const char* what;
        uint32_t delay;
        int dx, dy;
        int secondButton;
        uint32_t expected;
    };
    // The limits are inclusive: 500 ms still makes a double click and 501 does not, and 2 pixels
    // off still counts while 3 do not. Button 1 is the left one and 3 the right.
    const Case cases[] = {
        {"quick, same place", 200, 0, 0, 1, WM_LBUTTONDBLCLK},
        {"at the time limit", 500, 0, 0, 1, WM_LBUTTONDBLCLK},
        {"too slow", 501, 0, 0, 1, WM_LBUTTONDOWN},
        {"inside the rectangle", 100, 2, -2, 1, WM_LBUTTONDBLCLK},
        {"outside the rectangle", 100, 3, 0, 1, WM_LBUTTONDOWN},
        {"other button", 100, 0, 0, 3, WM_RBUTTONDOWN},
        {"right twice", 100, 0, 0, 3, WM_RBUTTONDOWN}, // the first was left
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Init(Backend::Headless)); // forget the last click
        ASSERT_TRUE(RegisterWindowClass("Game", CS_DBLCLKS, RecordingProc, 0));
        WindowId w = Make("Game");
        headless::InjectMouseButton(w, 1, true, 100, 100);
        headless::InjectMouseButton(w, 1, false, 100, 100);
        headless::AdvanceTime(c.delay);
        headless::InjectMouseButton(w, c.secondButton, true, 100 + c.dx, 100 + c.dy);
        std::vector<Message> got = Drain();
        ASSERT_EQ(got.size(), 3u) << c.what;
        EXPECT_EQ(got[0].message, WM_LBUTTONDOWN) << c.what;
        EXPECT_EQ(got[1].message, WM_LBUTTONUP) << c.what;
        EXPECT_EQ(got[2].message, c.expected) << c.what;
    }
}

TEST_F(EventsTest, AThirdClickAndAPlainClassGetPlainDowns)
{
    for (int i = 0; i < 3; ++i) {
        headless::InjectMouseButton(window, 1, true, 10, 10);
        headless::InjectMouseButton(window, 1, false, 10, 10);
        headless::AdvanceTime(50);
    }
    std::vector<uint32_t> downs;
    for (const Message& m : Drain())
        if (m.message != WM_LBUTTONUP)
            downs.push_back(m.message);
    // The double click uses up the first two clicks, so the third starts afresh instead of pairing
    // with the second, although it comes only 50 ms later.
    EXPECT_EQ(downs, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));

    WindowId plain = Make("Plain");
    // Same place, same button and no time between them: everything but the class style speaks for
    // a double click.
    headless::InjectMouseButton(plain, 1, true, 10, 10);
    headless::InjectMouseButton(plain, 1, true, 10, 10);
    for (const Message& m : Drain())
        EXPECT_EQ(m.message, WM_LBUTTONDOWN) << "no double clicks without CS_DBLCLKS";
}

TEST_F(EventsTest, MouseMessagesCarryFlagsAndSignedCoordinates)
{
    headless::SetKeyDown(VK_LSHIFT, true);
    headless::InjectMouseButton(window, 3, true, 5, 6);
    // Left of and above the client area the coordinates are negative. Each is packed into 16 bits,
    // so -20 is stored as 0xFFEC and would come out as 65516 if it were not read as signed.
    headless::InjectMouseMove(window, -20, -3);
    std::vector<Message> got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[0].wParam, static_cast<uintptr_t>(MK_RBUTTON | MK_SHIFT));
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(XFromLParam(got[1].lParam), -20);
    EXPECT_EQ(YFromLParam(got[1].lParam), -3);
    // No release was injected, so the right button still counts as held.
    EXPECT_EQ(GetMouseKeyFlags(), static_cast<uint32_t>(MK_RBUTTON | MK_SHIFT));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "either Shift counts as Shift";
    EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
}

TEST_F(EventsTest, KeysBecomeTheMessagesWindowsPosts)
{
    struct Step {
        int vk;
        bool down;
    };
    struct Expected {
        uint32_t message;
        uintptr_t wParam;
        // Whether the Alt flag is expected in the upper half of lParam. It is separate from the
        // choice of message: AltGr sets it on plain key messages, and F10 is a system key without
        // it.
        bool alt;
    };
    struct Case {
        const char* what;
        std::vector<Step> keys;
        const char* text; // UTF-8 text input after the keys, or null
        std::vector<Expected> expected;
    };
    // A letter gets its WM_CHAR from text input, while Enter, Ctrl+C and the Alt combinations get
    // theirs from the key itself. Text that arrives along with Alt+Space must therefore be
    // dropped, or the space would come twice. Ctrl+C gives 3 because C is the third letter. AltGr
    // arrives as Ctrl plus right Alt, so Ctrl being down is what keeps those keys from becoming
    // system keys.
    const Case cases[] = {
        {"a letter: the character comes from text input", {{'A', true}}, "a",
         {{WM_KEYDOWN, 'A', false}, {WM_CHAR, 'a', false}}},
        {"Windows-1252 text", {}, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         {{WM_CHAR, 0xE9, false}, {WM_CHAR, 0x80, false}, {WM_CHAR, '?', false}}},
        {"Enter", {{VK_RETURN, true}, {VK_RETURN, false}}, nullptr,
         {{WM_KEYDOWN, VK_RETURN, false}, {WM_CHAR, 13, false}, {WM_KEYUP, VK_RETURN, false}}},
        {"Alt+Enter",
         {{VK_LMENU, true}, {VK_RETURN, true}},
         nullptr,
         {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYDOWN, VK_RETURN, true}, {WM_SYSCHAR, 13, true}}},
        {"Alt+Space, text ignored", {{VK_RMENU, true}, {VK_SPACE, true}}, " ",
         {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYDOWN, VK_SPACE, true}, {WM_SYSCHAR, ' ', true}}},
        {"Alt alone", {{VK_LMENU, true}, {VK_LMENU, false}}, nullptr,
         {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYUP, VK_MENU, false}}},
        {"Ctrl+C", {{VK_LCONTROL, true}, {'C', true}}, nullptr,
         {{WM_KEYDOWN, VK_CONTROL, false}, {WM_KEYDOWN, 'C', false}, {WM_CHAR, 3, false}}},
        {"AltGr is not a system key", {{VK_LCONTROL, true}, {VK_RMENU, true}, {'E', true}}, "\xE2\x82\xAC",
         {{WM_KEYDOWN, VK_CONTROL, false}, {WM_KEYDOWN, VK_MENU, true}, {WM_KEYDOWN, 'E', true}, {WM_CHAR, 0x80, false}}},
        {"F10", {{VK_F10, true}}, nullptr, {{WM_SYSKEYDOWN, VK_F10, false}}},
    };
    for (const Case& c : cases) {
        // Several cases end with keys still down, such as Alt+Enter, so without a new Init they
        // would change the messages of the next case.
        ASSERT_TRUE(Init(Backend::Headless));
        ASSERT_TRUE(RegisterWindowClass("Game", CS_DBLCLKS, RecordingProc, 0));
        WindowId w = Make("Game");
        for (const Step& s : c.keys)
            headless::InjectKey(w, s.vk, s.down);
        if (c.text != nullptr)
            headless::InjectText(w, c.text);
        std::vector<Message> got = Drain();
        // Stops here on a wrong count, because the loop below uses the same index for both lists.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, c.expected[i].message) << c.what << " #" << i;
            EXPECT_EQ(got[i].wParam, c.expected[i].wParam) << c.what << " #" << i;
            EXPECT_EQ((HiWord(static_cast<uintptr_t>(got[i].lParam)) & kKeyFlagAlt) != 0, c.expected[i].alt)
                << c.what << " #" << i;
        }
    }
}

TEST_F(EventsTest, KeyFlagsMarkRepeatsAndReleases)
{
    headless::InjectKey(window, VK_LEFT, true);
    // The last argument marks the press as an automatic repeat, which shows up as the
    // previous-down bit.
    headless::InjectKey(window, VK_LEFT, true, true);
    headless::InjectKey(window, VK_LEFT, false);
    std::vector<Message> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].lParam & (kLParamPreviousDown | kLParamReleased), 0);
    EXPECT_NE(got[1].lParam & kLParamPreviousDown, 0);
    EXPECT_NE(got[2].lParam & kLParamReleased, 0);
    EXPECT_EQ(LoWord(static_cast<uintptr_t>(got[0].lParam)), 1u) << "repeat count";
}

TEST_F(EventsTest, TheCloseBoxGoesThroughTheSystemCommandToDestroy)
{
    headless::InjectCloseBox(window);
    Message m;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_SYSCOMMAND);
    EXPECT_EQ(m.wParam, static_cast<uintptr_t>(SC_CLOSE));
    // One dispatch leads to all three recorded messages: the default handling turns SC_CLOSE into
    // WM_CLOSE, and that into the destruction of the window, which sends WM_DESTROY.
    DispatchMessage(m);
    std::vector<uint32_t> seen;
    for (const Message& r : g_received)
        seen.push_back(r.message);
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(DispatchMessage({window, WM_PAINT, 0, 0}), 0) << "a gone window takes nothing";
}

TEST_F(EventsTest, AltF4AndAltSpaceReachTheSystemCommand)
{
    // Alt is not released, so it applies to both keys that follow. Space has to come before F4,
    // because F4 ends with the window destroyed.
    headless::InjectKey(window, VK_LMENU, true);
    headless::InjectKey(window, VK_SPACE, true);
    headless::InjectKey(window, VK_F4, true);
    for (const Message& m : Drain())
        DispatchMessage(m);
    // The system commands arise during dispatch, so they are looked up in g_received and not among
    // the drained messages.
    std::vector<uintptr_t> commands;
    for (const Message& r : g_received)
        if (r.message == WM_SYSCOMMAND)
            commands.push_back(r.wParam);
    EXPECT_EQ(commands, (std::vector<uintptr_t>{SC_KEYMENU, SC_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(EventsTest, WindowChangesArriveInWindowsOrder)
{
    headless::InjectFocus(window, true);
    headless::InjectMinimised(window);
    headless::InjectFocus(window, false);
    headless::InjectRestored(window);
    headless::InjectExposed(window);
    headless::InjectMaximised(window);
    std::vector<std::pair<uint32_t, uintptr_t>> got;
    for (const Message& m : Drain())
        got.emplace_back(m.message, m.wParam);
    // Gaining focus activates the program first and then the window; losing it goes the other way
    // round, and the focus message comes last both times. Maximising arrives only as a system
    // command, with no WM_SIZE of its own here.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_ACTIVATEAPP, 1}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0},   {WM_SIZE, SIZE_MINIMIZED},
        {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, 0}, {WM_KILLFOCUS, 0}, {WM_SIZE, SIZE_RESTORED},
        {WM_ERASEBKGND, 0}, {WM_PAINT, 0}, {WM_SYSCOMMAND, SC_MAXIMIZE},
    };
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(EventsTest, TimersQuitAndWaitingNeverHang)
{
    // The timer is first due at 100, so 99 ms bring nothing and one more brings the message.
    ASSERT_TRUE(SetTimer(window, 36211, 100));
    headless::AdvanceTime(99);
    Message m;
    EXPECT_FALSE(PeekMessage(m));
    headless::AdvanceTime(1);
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 36211u);
    // Waiting with only a timer running moves the headless clock to it.
    ASSERT_TRUE(GetMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    // The first tick came at 100, so the next is due at 200, and GetMessage moved the clock there
    // by itself.
    EXPECT_EQ(TimeGetTime(), 200u);
    // The timer must be gone before the last GetMessage below, which would otherwise find a tick
    // to wait for.
    EXPECT_TRUE(KillTimer(window, 36211));
    EXPECT_FALSE(KillTimer(window, 36211));

    // The posted message comes out before the quit. GetMessage returns false for WM_QUIT but still
    // fills in the message, with the exit code in wParam.
    PostMessage(window, WM_USER, 1, 2);
    PostQuitMessage(3);
    ASSERT_TRUE(GetMessage(m));
    EXPECT_EQ(m.message, static_cast<uint32_t>(WM_USER));
    EXPECT_FALSE(GetMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    // The call before has used up the quit. With no message and no timer left, the headless
    // backend returns false where a real wait would block.
    EXPECT_FALSE(GetMessage(m)) << "nothing left to wait for";
}

TEST_F(EventsTest, WindowsKeepTheirDataAndDieWithTheirMessages)
{
    int owner = 0;
    SetWindowUserData(window, &owner);
    EXPECT_EQ(GetWindowUserData(window), &owner);
    EXPECT_EQ(FindWindow("Game", "Mossbrook Manor"), window);
    EXPECT_EQ(FindWindow("Game", "Other"), kNoWindow);
    int w = 0, h = 0;
    ASSERT_TRUE(GetClientSize(window, w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // A class that was not registered gives no window.
    EXPECT_EQ(CreateWindow({"Unknown", "x", 0, 0, 0, 0, 10, 10}), kNoWindow);

    WindowDesc hidden;
    hidden.className = "Plain";
    hidden.flags = kWindowHidden;
    WindowId sound = CreateWindow(hidden);
    ASSERT_NE(sound, kNoWindow);
    // A hidden window has a valid id but no native window behind it.
    EXPECT_EQ(GetNativeWindow(sound), nullptr);

    // The queued move and the capture are set up so that destroying the window has both to clear
    // away.
    headless::InjectMouseMove(window, 1, 1);
    SetCapture(window);
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(GetCapture(), kNoWindow);
    EXPECT_EQ(GetWindowUserData(window), nullptr);
    Message m;
    EXPECT_FALSE(PeekMessage(m)) << "queued input of a destroyed window is dropped";
    EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(EventsTest, TheWindowUnderThePointerIsTheTopmostOneHoldingIt)
{
    WindowDesc d;
    d.className = "Plain";
    d.style = WS_POPUP | WS_VISIBLE;
    d.x = 500;
    d.y = 300;
    d.width = 200;
    d.height = 100;
    const WindowId over = CreateWindow(d);
    ASSERT_NE(over, kNoWindow);
    // The point 550,350 lies inside both windows, since the second covers x 500 to 700 and y 300
    // to 400, and the one created later wins. The x of 2000 is beyond the right edge of both.
    const struct {
        int x, y;
        WindowId expected;
    } cases[] = {{10, 10, window}, {550, 350, over}, {2000, 10, kNoWindow}};
    for (const auto& c : cases) {
        headless::SetCursorPos(c.x, c.y);
        EXPECT_EQ(GetWindowUnderPointer(), c.expected) << c.x << "," << c.y;
    }
    // Another program's window over ours.
    headless::SetCursorPos(10, 10);
    // kNoWindow forces the answer that none of our windows is there, whereas nullopt lifts the
    // override, so the answer comes from the window positions again.
    headless::SetWindowUnderPointer(kNoWindow);
    EXPECT_EQ(GetWindowUnderPointer(), kNoWindow);
    headless::SetWindowUnderPointer(std::nullopt);
    // The pointer is still within the window's rectangle, so this shows that a hidden window is
    // passed over.
    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(GetWindowUnderPointer(), kNoWindow);
}
