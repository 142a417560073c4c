#pragma once
// Controls of the headless backend, for tests. Each acts only while Backend::Headless is
// installed; Init(Backend::Headless) resets all of it (clock 0, 1024 x 768 x 32 desktop at
// 60 Hz with work area 0,0,1024,740, no keys down, no boxes recorded, answers IDOK/IDYES).
#include "platform/Messages.h"
#include "platform/Window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qg::platform::headless {

// The millisecond clock behind TimeGetTime; Sleep advances it too.
void SetTime(uint32_t ms);
void AdvanceTime(uint32_t ms);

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

// The clipboard's text as the headless backend holds it.
std::string ClipboardText();

} // namespace qg::platform::headless
