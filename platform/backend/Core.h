#pragma once
// The shared middle of the platform layer: the window table, the message queue and the
// translation of backend input into messages. Backends feed it; the public interfaces read it.
// Internal to platform/.
#include "platform/backend/Backend.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace qg::platform::backend {

// Frame measures our windows get: SM_CXDLGFRAME, SM_CYDLGFRAME, SM_CYCAPTION, SM_CYSMCAPTION.
constexpr int kFrameX = 3, kFrameY = 3, kCaption = 23, kSmallCaption = 18;
constexpr int kDoubleClickWidth = 4, kDoubleClickHeight = 4;
constexpr uint32_t kDoubleClickTime = 500;

WindowRecord* FindWindowRecord(WindowId id);
WindowRecord* FindWindowRecordByNative(const void* native);
// Visible windows with a native window, oldest first.
std::vector<WindowRecord*> NativeWindows();

// Appends to the message queue.
void Post(const Message& message);

// The queue as it stands, and dropping every message in it (the timers stay).
const std::deque<Message>& QueuedMessages();
void ClearMessages();

// The handle of a backend pointer picture; 0 for none.
CursorHandle CursorHandleOf(const void* native);

// Drops the queued messages and the timers of a window being destroyed.
void ForgetWindowMessages(WindowId window);
void ForgetWindowTimers(WindowId window);

// Forget every window (destroying native ones first when asked), message, timer, input state.
void ResetWindowTable(bool destroyNative);
void ResetQueue();
void ResetInput();
void ResetCursors();

// Input from the backend. Times are backend milliseconds.
// vk may be a side-specific VK_LSHIFT..VK_RMENU; messages carry the generic code.
void OnKey(WindowId window, int vk, int scanCode, bool extended, bool down, bool repeat);
void OnText(WindowId window, std::string_view utf8);
void OnMouseMove(WindowId window, int x, int y);
// button: 1 left, 2 middle, 3 right.
void OnMouseButton(WindowId window, int button, bool down, int x, int y, uint32_t time);
void OnMouseWheel(WindowId window, int delta, int x, int y);
void OnFocus(WindowId window, bool gained);
void OnMinimised(WindowId window);
void OnRestored(WindowId window);
void OnMaximised(WindowId window);
void OnCloseBox(WindowId window);
void OnExposed(WindowId window);
void OnMoved(WindowId window, int clientX, int clientY);
void OnResized(WindowId window, int clientWidth, int clientHeight);
void OnDesktopChanged(int depth, int width, int height);
// Key held without a message (state at start); updates GetKeyState too.
void SetKeyHeld(int vk, bool down);

// The translator's own view of a key (generic codes count either side).
bool TranslatorKeyDown(int vk);

} // namespace qg::platform::backend
