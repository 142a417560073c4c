#pragma once
// The game's own loop and the player's pointer on the platform's headless backend, shared by the
// end-to-end tests (GameAppFixture) and the game's benchmarks: no test framework in here.
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGWnd.h"
#include "platform/Events.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace headless_game {

// One turn of the program's loop: the headless clock moved on by ms, the messages, then a frame
// while the engine runs. False once the program has quit.
inline bool LoopTurn(int ms)
{
    qg::platform::headless::AdvanceTime(ms);
    QGMessageRecord msg;
    while (qg::platform::PeekMessage(msg)) {
        if (msg.message == WM_QUIT)
            return false;
        CQGWnd::WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
    }
    if (g_engineRunning) {
        ProcessDeferredMessages();
        g_app->m_engine.Tick();
    }
    return true;
}

// The pointer to a point of the game window: the backend's pointer, which the engine reads back
// while it drags, and the move message.
inline void MovePointer(int x, int y)
{
    const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
    qg::platform::Point screen{x, y};
    qg::platform::ClientToScreen(window, screen);
    qg::platform::headless::SetCursorPos(screen.x, screen.y);
    qg::platform::headless::InjectMouseMove(window, x, y);
}

// A left click at a point of the game window with a player's pauses, run(ms) running the loop.
template <class Run>
void Click(int x, int y, Run&& run)
{
    const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
    MovePointer(x, y);
    run(50);
    qg::platform::headless::InjectMouseButton(window, 1, true, x, y);
    run(50);
    qg::platform::headless::InjectMouseButton(window, 1, false, x, y);
    run(100);
}

} // namespace headless_game
