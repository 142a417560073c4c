#pragma once
// Keyboard and mouse-button state, in place of GetKeyState and GetAsyncKeyState.
// VK_SHIFT, VK_CONTROL and VK_MENU count either side; VK_LBUTTON etc. the mouse buttons.
#include <cstdint>

namespace qg::platform {

// The key as of the input turned into messages so far: bit 0x8000 (negative) when down,
// bit 1 toggled (Caps Lock and friends).
int16_t GetKeyState(int vk);

// The key now, read from the backend: bit 0x8000 when down. At start, before any window, this
// reflects the modifiers held as the program started as well as the backend can tell.
int16_t GetAsyncKeyState(int vk);

// The MK_ flags of the mouse buttons and Shift/Ctrl held now.
uint32_t GetMouseKeyFlags();

} // namespace qg::platform
