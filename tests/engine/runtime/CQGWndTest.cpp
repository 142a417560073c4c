/*
 * These tests feed messages to the base window procedure and check which handler runs, when it
 * runs and what is returned. Input, close and display-change messages go into one queue shared by
 * all windows and reach their handlers only in ProcessDeferredMessages; the others are handled
 * inside the call. The procedure finds the window object from its handle, and a handle without an
 * object falls to the default handling. LoggingWnd turns each handler call into a text line, so
 * one log shows the order across windows.
 */
#include "engine/runtime/CQGWnd.h"

#include <string>
#include <vector>

#include "RuntimeFixture.h"

namespace {

// Writes every handler call it gets as one line.
class LoggingWnd : public CQGWnd {
public:
    explicit LoggingWnd(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}

    void OnKeyDown(unsigned key, unsigned, unsigned) override { Log("key " + std::to_string(key)); }
    void OnChar(unsigned ch, unsigned, unsigned) override { Log("char " + std::to_string(ch)); }
    void OnMouseMove(unsigned flags, int x, int y) override { Log(Point("move", flags, x, y)); }
    void OnLButtonDown(unsigned flags, int x, int y) override
    {
        Log(Point("ldown", flags, x, y));
        // Input handled while the queue drains may queue more; it must run in the same drain.
        if (chainOnClick)
            PostDeferredMessage(this, WM_CHAR, 'z', 0);
    }
    void OnLButtonUp(unsigned flags, int x, int y) override { Log(Point("lup", flags, x, y)); }
    void OnLButtonDblClk(unsigned flags, int x, int y) override { Log(Point("ldbl", flags, x, y)); }
    void OnRButtonDown(unsigned flags, int x, int y) override { Log(Point("rdown", flags, x, y)); }
    void OnRButtonUp(unsigned flags, int x, int y) override { Log(Point("rup", flags, x, y)); }
    void OnRButtonDblClk(unsigned flags, int x, int y) override { Log(Point("rdbl", flags, x, y)); }
    void OnClose() override { Log("close"); }
    void OnDisplayChange(unsigned bits, unsigned w, unsigned h) override
    {
        Log("display " + std::to_string(bits) + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnMove(int x, int y) override { Log("moved " + std::to_string(x) + "," + std::to_string(y)); }
    void OnTimer(unsigned id) override { Log("timer " + std::to_string(id)); }
    // Reports only SC_CLOSE as handled; any other command goes on to the default handling after
    // being logged.
    bool OnSysCommand(unsigned command, int, int) override
    {
        Log("syscommand " + std::to_string(command));
        return command == SC_CLOSE;
    }
    // Maximise alone is put off to the queue, so the system command test sees all three ways:
    // queued, handled and defaulted.
    bool ShouldQueueSysCommand(unsigned command, int, int) override { return command == SC_MAXIMIZE; }

    bool chainOnClick = false;

private:
    void Log(const std::string& line) { m_log.push_back(m_name + ": " + line); }
    static std::string Point(const char* what, unsigned flags, int x, int y)
    {
        return std::string(what) + " " + std::to_string(flags) + " " + std::to_string(x) + "," + std::to_string(y);
    }
    // Held by reference so that several windows can write to one log, which therefore has to
    // outlive them.
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The default handling answers 77 here, a value these handlers do not return, so a result of 77
// shows that a message took the default path. The queue belongs to no single window and is emptied
// before each test.
class WindowProc : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        headless::SetDefaultWindowProcAnswer(77);
        ClearDeferredMessages();
    }
    std::vector<std::string> log;
};

TEST_F(WindowProc, InputIsQueuedAndDrainedInOrderWithLateAppends)
{
    LoggingWnd a(log, "a"), b(log, "b");
    // 0xFFFF in a coordinate asks for a centred window on that axis.
    ASSERT_TRUE(a.CreateWindowed(0xFFFF, 0xFFFF));
    ASSERT_TRUE(b.CreateWindowed(0xFFFF, 0xFFFF));
    a.chainOnClick = true;

    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_MOUSEMOVE, 1, MakeLParam(10, 20)), 0);
    CQGWnd::WindowProc(b.m_hwnd, WM_KEYDOWN, 'Q', 0);
    // This click queues a further character while the queue is being drained. It lands behind the
    // close and display messages already waiting, so "char 122", the 'z', comes last in the log.
    CQGWnd::WindowProc(a.m_hwnd, WM_LBUTTONDOWN, 1, MakeLParam(11, 21));
    CQGWnd::WindowProc(b.m_hwnd, WM_CLOSE, 0, 0);
    // The low half of the last argument is the width and the high half the height, while 16 is the
    // colour depth.
    CQGWnd::WindowProc(a.m_hwnd, WM_DISPLAYCHANGE, 16, MakeLParam(800, 600));
    EXPECT_TRUE(log.empty()); // nothing runs inside the window procedure
    EXPECT_EQ(GetDeferredMessageCount(), 5);

    ProcessDeferredMessages();
    const std::vector<std::string> expected = {
        "a: move 1 10,20", "b: key 81", "a: ldown 1 11,21", "b: close", "a: display 16 800x600", "a: char 122",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(GetDeferredMessageCount(), 0);
}

// Each coordinate is a signed 16-bit half: -5 travels as 0xFFFB and would come out as 65531 if
// read unsigned. The rows reach both ends of the range, -32768 and 32767.
TEST_F(WindowProc, MouseMessagesKeepTheSignOfTheirCoordinates)
{
    LoggingWnd a(log, "a");
    ASSERT_TRUE(a.CreateWindowed(0xFFFF, 0xFFFF));
    struct Case {
        uint32_t message;
        int x, y;
        const char* line;
    } cases[] = {
        {WM_MOUSEMOVE, -5, -300, "a: move 0 -5,-300"},   {WM_LBUTTONUP, 1100, -1, "a: lup 0 1100,-1"},
        {WM_LBUTTONDBLCLK, -32768, 32767, "a: ldbl 0 -32768,32767"}, {WM_RBUTTONDOWN, 0, 0, "a: rdown 0 0,0"},
        {WM_RBUTTONUP, -1, 5, "a: rup 0 -1,5"},          {WM_RBUTTONDBLCLK, 3, -3, "a: rdbl 0 3,-3"},
    };
    for (const Case& c : cases) {
        log.clear();
        CQGWnd::WindowProc(a.m_hwnd, c.message, 0, MakeLParam(c.x, c.y));
        ProcessDeferredMessages();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], c.line);
    }
    log.clear();
    // A move is handled inside the call, so the line is there without draining the queue.
    CQGWnd::WindowProc(a.m_hwnd, WM_MOVE, 0, MakeLParam(-8, -20));
    EXPECT_EQ(log, std::vector<std::string>{"a: moved -8,-20"});
}

TEST_F(WindowProc, SystemCommandsAreQueuedHandledOrDefaulted)
{
    LoggingWnd a(log, "a");
    ASSERT_TRUE(a.CreateWindowed(0xFFFF, 0xFFFF));
    // The low four bits are cut off before the command is compared or passed on: 0xF032 becomes
    // 0xF030, logged as 61488. Being queued, it is logged after the close and minimise commands
    // sent later.
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_SYSCOMMAND, SC_MAXIMIZE | 0x2, 0), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0), 77);
    ProcessDeferredMessages();
    const std::vector<std::string> expected = {"a: syscommand 61536", "a: syscommand 61472", "a: syscommand 61488"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(DefaultMessages(), std::vector<uint32_t>{WM_SYSCOMMAND});
}

// Destroy works once and then reports false, and the old handle no longer leads to the object. For
// such a handle even a key press is not queued but goes straight to the default handling.
TEST_F(WindowProc, DestroyedOrUnknownWindowsTakeTheDefaultPath)
{
    LoggingWnd a(log, "a");
    ASSERT_TRUE(a.CreateWindowed(0xFFFF, 0xFFFF));
    QGWindowHandle old = a.m_hwnd;
    EXPECT_TRUE(a.Destroy());
    EXPECT_FALSE(a.Destroy());
    EXPECT_EQ(a.m_hwnd, kNoWindow);
    EXPECT_EQ(CQGWnd::FromHandle(old), nullptr);
    for (QGWindowHandle window : {kNoWindow, old, QGWindowHandle{12345}}) {
        headless::ClearDefaultHandled();
        EXPECT_EQ(CQGWnd::WindowProc(window, WM_KEYDOWN, 'A', 0), 77);
        EXPECT_EQ(CQGWnd::WindowProc(window, WM_TIMER, 1, 0), 77);
        EXPECT_EQ(DefaultMessages().size(), 2u);
    }
    EXPECT_EQ(GetDeferredMessageCount(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowProc, ImmediateMessagesAndTheirResults)
{
    LoggingWnd a(log, "a");
    ASSERT_TRUE(a.CreateWindowed(0xFFFF, 0xFFFF));
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_TIMER, 36211, 0), 0);
    EXPECT_EQ(log, std::vector<std::string>{"a: timer 36211"});
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_PAINT, 0, 0), 77);       // not handled: default
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_NCHITTEST, 0, 0), 77);   // -2: default
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_USER + 5, 0, 0), 1);     // base user handler takes it
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_USER + 33, 0, 0), 77);
    // Numbers from 0xC000 up are the range of registered messages; the base handler takes this
    // one, while WM_APP below goes to the default.
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, 0xC123, 0, 0), 1);
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_APP, 0, 0), 77);
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0), 1);
    // Of the two power events only the suspend is answered with 1; event 10 is left to the
    // default.
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_POWERBROADCAST, 10, 0), 77);
    EXPECT_FALSE(a.m_activated);
    CQGWnd::WindowProc(a.m_hwnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(a.m_activated);
    EXPECT_TRUE(a.m_appActive);
    // A result of 1 tells the system that the cursor is set, which keeps the default handling from
    // replacing it.
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_SETCURSOR, 0, 0), 1);
    EXPECT_EQ(headless::CursorsShown(), std::vector<uint32_t>{Arrow()});
    a.m_cursor = 0; // no window cursor: the default handles it
    EXPECT_EQ(CQGWnd::WindowProc(a.m_hwnd, WM_SETCURSOR, 0, 0), 77);
    // An activated window object cannot create a second window.
    EXPECT_FALSE(a.CreateWindowed(0, 0));
    QGWindowHandle handle = a.m_hwnd;
    // The destroy message itself makes the object forget its handle, without a call to Destroy.
    CQGWnd::WindowProc(handle, WM_DESTROY, 0, 0);
    EXPECT_EQ(a.m_hwnd, kNoWindow);
}

// Each axis is placed on its own. 0xFFFF centres on the whole desktop, so y is (1200 - 797) / 2 =
// 201 and does not use the work area's 1160. A given position is pulled back until the outer
// window lies in the work area: 1800 becomes 1920 - 1030 = 890, and -50 becomes 0.
TEST_F(WindowProc, WindowedPlacementStaysInTheWorkArea)
{
    SetDesktop(1920, 1200, 1920, 1160);
    // The window's outer size: 1024 x 768 inside frames of 3 and a caption of 23.
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {0xFFFF, 0xFFFF, (1920 - 1030) / 2, (1200 - 797) / 2},
        {-50, -50, 0, 0},
        {1800, 900, 1920 - 1030, 1160 - 797},
        {100, 0xFFFF, 100, (1200 - 797) / 2},
    };
    for (const Case& c : cases) {
        CQGWnd w;
        ASSERT_TRUE(w.CreateWindowed(c.x, c.y));
        const QGWindowRequest made = WindowRequests().back();
        EXPECT_EQ(made.x, c.wantX);
        EXPECT_EQ(made.y, c.wantY);
        EXPECT_EQ(made.width, 1030);
        EXPECT_EQ(made.height, 797);
        EXPECT_FALSE(made.fullScreen);
    }
}

} // namespace
