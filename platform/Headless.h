#pragma once
// Controls of the headless backend, for tests. Each acts only while Backend::Headless is
// installed; Init(Backend::Headless) resets all of it (clock 0, 1024 x 768 x 32 desktop at
// 60 Hz with work area 0,0,1024,740, no keys down, no boxes recorded, answers IDOK/IDYES,
// nothing recorded, the real folders, lock and default window handling).
#include "platform/Messages.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qg::platform::headless {

// The millisecond clock behind TimeGetTime; Sleep advances it too.
void SetTime(uint32_t ms);
void AdvanceTime(uint32_t ms);
// Every Sleep's length, in order.
const std::vector<uint32_t>& Sleeps();
void ClearSleeps();

// Input as the backend would see it: goes through the same translation into messages as SDL's
// events (key flags, Alt, double clicks, text to WM_CHAR) and updates the key state.
// Coordinates are client coordinates; time is the current clock.
void InjectKey(WindowId window, int vk, bool down, bool repeat = false);
void InjectText(WindowId window, std::string_view utf8);
void InjectMouseMove(WindowId window, int x, int y);
// button: 1 left, 2 middle, 3 right.
void InjectMouseButton(WindowId window, int button, bool down, int x, int y);
void InjectMouseWheel(WindowId window, int delta);
void InjectFocus(WindowId window, bool gained);
void InjectMinimised(WindowId window);
void InjectRestored(WindowId window);
void InjectMaximised(WindowId window);
void InjectCloseBox(WindowId window);
void InjectExposed(WindowId window);

// Holds a key without a message (modifiers held at start).
void SetKeyDown(int vk, bool down);

void SetDesktop(int width, int height, int depth, int refreshRate);
void SetWorkArea(const Rect& area);
void SetCursorPos(int x, int y);
// What GetWindowUnderPointer answers (kNoWindow: another program's window); without a value,
// the last made visible window whose frame holds the pointer.
void SetWindowUnderPointer(std::optional<WindowId> window);

struct MessageBoxRecord {
    WindowId owner;
    std::string caption; // Windows-1252, as passed
    std::string text;
    uint32_t flags;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();
// The answer of the next boxes (IDOK for MB_OK boxes stays IDOK); 0 restores the default.
void SetMessageBoxAnswer(int answer);
// Runs inside every box from now on, as the user's time while it is open (empty: nothing).
void SetWhileMessageBox(std::function<void()> whileOpen);

// The clipboard's text as the headless backend holds it.
std::string ClipboardText();

// Every CreateWindow that reached the backend (hidden windows too), in order, as asked.
struct WindowCreation {
    std::string className;
    std::string title;
    uint32_t style;
    uint32_t flags; // kWindowHidden, kWindowFullScreen, kWindowFor3D
    int x, y, width, height;
};
const std::vector<WindowCreation>& CreatedWindows();
void ClearCreatedWindows();
// While set, every CreateWindow fails (and is still recorded).
void SetWindowCreationFails(bool fails);

// The commands of every ShowWindow on a shown (not hidden) window, in order.
const std::vector<int>& ShowCommands();
void ClearShowCommands();

// The pointer of every SetCursor, in order (0: hidden).
const std::vector<uint32_t>& CursorsShown();
void ClearCursorsShown();

// Every SetTimer (set) and KillTimer (not set), in order.
struct TimerCall {
    WindowId window;
    uintptr_t id;
    uint32_t intervalMs; // 0 for a kill
    bool set;
};
const std::vector<TimerCall>& TimerCalls();
void ClearTimerCalls();

// The messages DefWindowProc was given, in order. With an answer set, DefWindowProc returns it
// and does nothing else; without one it acts as usual.
const std::vector<Message>& DefaultHandled();
void ClearDefaultHandled();
void SetDefaultWindowProcAnswer(std::optional<intptr_t> answer);

// The messages waiting in the queue, oldest first, without taking them; and dropping them.
std::vector<Message> QueuedMessages();
void ClearQueuedMessages();

// The shell folders (native paths) SpecialFolder answers from now on: only these ids have one.
// Without a call, the real lookup answers.
void SetSpecialFolders(const std::map<int, std::string>& folders);

// The one-copy lock as AcquireInstanceLock answers it without touching any file; without a
// value, the real lock in the runtime folder.
void SetInstanceLock(std::optional<InstanceLock> answer);
// While the lock is set: what RaiseRunningCopy answers; each request is recorded.
struct RaiseRequest {
    std::string className;
    std::string title;
};
void SetRaiseAnswer(bool raised);
const std::vector<RaiseRequest>& RaiseRequests();

// The program's version parts GetFileVersion answers; without a value, the built-in one.
void SetFileVersion(std::optional<std::array<uint16_t, 4>> parts);

} // namespace qg::platform::headless
