/*
 * Feeds the program's message loop from one process-wide queue and a list of running timers. A
 * caller asking for a message gets the front of the queue; when that is empty the backend is
 * pumped, and timers that are due become WM_TIMER only if the queue is still empty after that.
 * GetMessage repeats this until something arrives, waiting no longer than the nearest timer
 * allows. The queue and the timers have no lock, so their users must stay on one thread.
 */
#include "platform/Events.h"

#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "platform/backend/Core.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace qg::platform {
namespace backend {
namespace {

struct Timer {
    WindowId window;
    uintptr_t id;
    uint32_t interval;
    uint32_t due;
};

struct Queue {
    std::deque<Message> messages;
    std::vector<Timer> timers;
};

// Built on first use, so a call made while other static objects are being constructed still finds
// a working queue.
Queue& Q()
{
    static Queue queue;
    return queue;
}

uint32_t Now() { return Current() == nullptr ? 0 : Current()->Now(); }

// Posts WM_TIMER for every timer that is due; true when any was.
bool FireTimers()
{
    bool any = false;
    uint32_t now = Now();
    for (Timer& t : Q().timers) {
        // The signed difference keeps working when the 32-bit clock wraps: with due 5, a now of
        // 0xFFFFFFFB gives -10 (not yet), and a now of 7 gives 2 (due).
        if (static_cast<int32_t>(now - t.due) >= 0) {
            Q().messages.push_back({t.window, WM_TIMER, t.id, 0});
            // Counted from now, not from the old due time, so missed ticks are dropped: an
            // interval of 100 due at 1000 but served at 1250 posts one message and is next due at
            // 1350.
            t.due = now + t.interval;
            any = true;
        }
    }
    return any;
}

// Milliseconds until the next timer is due, or fallback when none runs.
uint32_t UntilNextTimer(uint32_t fallback)
{
    uint32_t now = Now();
    uint32_t best = fallback;
    for (const Timer& t : Q().timers) {
        // An overdue timer gives a negative value, which must become 0; cast directly it would
        // turn into a huge wait.
        int32_t left = static_cast<int32_t>(t.due - now);
        uint32_t wait = left < 0 ? 0 : static_cast<uint32_t>(left);
        if (wait < best)
            best = wait;
    }
    return best;
}

bool Take(Message& message)
{
    if (Q().messages.empty())
        return false;
    message = Q().messages.front();
    Q().messages.pop_front();
    return true;
}

void PumpOnce(bool wait, uint32_t timeout)
{
    if (Current() != nullptr)
        Current()->Pump(wait, timeout);
    ServeRaiseRequests();
    // Holding timers back until the queue is empty keeps a slow loop from piling up WM_TIMER
    // messages.
    if (Q().messages.empty())
        FireTimers();
}

} // namespace

void Post(const Message& message) { Q().messages.push_back(message); }

void ForgetWindowMessages(WindowId window)
{
    auto& m = Q().messages;
    for (auto it = m.begin(); it != m.end();)
        it = it->window == window ? m.erase(it) : it + 1;
}

void ForgetWindowTimers(WindowId window)
{
    auto& ts = Q().timers;
    for (auto it = ts.begin(); it != ts.end();)
        it = it->window == window ? ts.erase(it) : it + 1;
}

const std::deque<Message>& QueuedMessages() { return Q().messages; }

void ClearMessages() { Q().messages.clear(); }

void ResetQueue()
{
    Q().messages.clear();
    Q().timers.clear();
}

} // namespace backend

bool PeekMessage(Message& message)
{
    if (backend::Take(message))
        return true;
    backend::PumpOnce(false, 0);
    return backend::Take(message);
}

bool GetMessage(Message& message)
{
    for (;;) {
        if (!backend::Take(message)) {
            // Wake now and then to answer a second copy's raise request.
            backend::PumpOnce(true, backend::UntilNextTimer(50));
            if (!backend::Take(message)) {
                if (CurrentBackend() != Backend::Headless || backend::Current() == nullptr)
                    continue;
                // Headless: nothing can arrive on its own except a timer; never hang.
                if (backend::Q().timers.empty()) {
                    message = {kNoWindow, WM_QUIT, 0, 0};
                    return false;
                }
                // A timer exists here, so the sleep lasts until the nearest one is due; the next
                // round pumps and checks the timers again.
                backend::Current()->Sleep(backend::UntilNextTimer(UINT32_MAX));
                continue;
            }
        }
        return message.message != WM_QUIT;
    }
}

intptr_t DispatchMessage(const Message& message)
{
    if (message.window == kNoWindow)
        return 0;
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

void PostMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    backend::Post({window, message, wParam, lParam});
}

void PostQuitMessage(int exitCode)
{
    // Going through intptr_t extends the sign, so an exit code of -1 comes back as -1 when wParam
    // is cast to int.
    backend::Post({kNoWindow, WM_QUIT, static_cast<uintptr_t>(static_cast<intptr_t>(exitCode)), 0});
}

bool SetTimer(WindowId window, uintptr_t id, uint32_t intervalMs)
{
    if (!IsWindow(window))
        return false;
    if (backend::Current() != nullptr)
        backend::Current()->NoteTimer(window, id, intervalMs, true);
    uint32_t due = backend::Now() + intervalMs;
    // Setting a running timer again restarts it in place, so a window and id pair occurs once in
    // the list and KillTimer can stop at its first match.
    for (backend::Timer& t : backend::Q().timers)
        if (t.window == window && t.id == id) {
            t.interval = intervalMs;
            t.due = due;
            return true;
        }
    backend::Q().timers.push_back({window, id, intervalMs, due});
    return true;
}

bool KillTimer(WindowId window, uintptr_t id)
{
    if (backend::Current() != nullptr)
        backend::Current()->NoteTimer(window, id, 0, false);
    auto& ts = backend::Q().timers;
    for (auto it = ts.begin(); it != ts.end(); ++it)
        if (it->window == window && it->id == id) {
            ts.erase(it);
            return true;
        }
    return false;
}

} // namespace qg::platform
