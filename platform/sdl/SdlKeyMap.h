#pragma once
// SDL key -> Windows virtual-key code. Letters, digits and the function and editing keys follow
// the key's meaning (SDL keycode); punctuation follows its place on a US keyboard (scancode), as
// the VK_OEM_ codes do. Modifiers come back side-specific (VK_LSHIFT ...). 0 when unknown.
namespace qg::platform::sdl {

int VkFromSdlKey(int sdlKeycode, int sdlScancode);

// True for the keys Windows marks extended in lParam bit 24 (right Ctrl/Alt, arrows, editing block).
bool IsExtendedKey(int sdlScancode);

} // namespace qg::platform::sdl
