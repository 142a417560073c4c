#pragma once
// The message queue, in place of PeekMessage, GetMessage, DispatchMessage and PostQuitMessage.
// The backend's events (SDL events, or what a headless test injects) become Messages here:
// WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held or for F10) with VK codes
// and the Alt bit, WM_CHAR from text input in Windows-1252 (WM_SYSCHAR with Alt), mouse
// messages with MK_ flags and client coordinates, double clicks for CS_DBLCLKS classes (the same
// button again within GetDoubleClickTime and the SM_CXDOUBLECLK x SM_CYDOUBLECLK rectangle),
// WM_SYSCOMMAND SC_CLOSE for the close box, SC_MAXIMIZE for the maximise button,
// WM_ACTIVATEAPP/WM_ACTIVATE/WM_SETFOCUS/WM_KILLFOCUS on focus changes, WM_SIZE on size,
// minimise and restore, WM_MOVE, WM_ERASEBKGND + WM_PAINT on exposure, WM_DISPLAYCHANGE when
// the desktop mode changes, WM_TIMER from SetTimer. A running first copy's raise request
// (SingleInstance.h) is served by every pump. There is no TranslateMessage: the character
// messages come with the keys. SDL's quit request (a signal) arrives as SC_CLOSE to the first
// window, or as WM_QUIT when there is none.
#include "platform/Messages.h"

namespace qg::platform {

// Takes the next message without waiting; false when there is none.
bool PeekMessage(Message& message);

// Waits for the next message; false when it is WM_QUIT (message then holds it).
bool GetMessage(Message& message);

// Hands the message to its window's class procedure; 0 when the window is gone.
intptr_t DispatchMessage(const Message& message);

// Appends a message to the queue.
void PostMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Queues WM_QUIT with the exit code; it comes after the messages already queued.
void PostQuitMessage(int exitCode);

} // namespace qg::platform
