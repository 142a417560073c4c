/*
 * Brings the platform layer's names into the global namespace, so that code including this header
 * can write WM_PAINT or VK_SHIFT unqualified and still use the platform's own constants, not
 * copies. The helpers at the end split a packed message argument into its 16-bit halves. The
 * signed pair is built on the unsigned pair, so a change to the masking reaches both.
 */
#pragma once
// The window-message vocabulary of the runtime, taken from the platform layer: the message
// record and the classic message, command, size, button and key codes.
#include <cstdint>

#include "platform/Messages.h"
#include "platform/Window.h"

// A window of the platform layer; 0 when none.
using QGWindowHandle = qg::platform::WindowId;
using QGMessageRecord = qg::platform::Message;
// Takes its value from the platform layer, so handles compared with it agree with the platform's
// own notion of no window.
inline constexpr QGWindowHandle kNoWindow = qg::platform::kNoWindow;

using qg::platform::WM_ACTIVATE;
using qg::platform::WM_ACTIVATEAPP;
using qg::platform::WM_APP;
using qg::platform::WM_CHAR;
using qg::platform::WM_CLOSE;
using qg::platform::WM_COMMAND;
using qg::platform::WM_DESTROY;
using qg::platform::WM_DISPLAYCHANGE;
using qg::platform::WM_ENTERMENULOOP;
using qg::platform::WM_ENTERSIZEMOVE;
using qg::platform::WM_ERASEBKGND;
using qg::platform::WM_EXITMENULOOP;
using qg::platform::WM_EXITSIZEMOVE;
using qg::platform::WM_GETMINMAXINFO;
using qg::platform::WM_HSCROLL;
using qg::platform::WM_KEYDOWN;
using qg::platform::WM_KILLFOCUS;
using qg::platform::WM_LBUTTONDBLCLK;
using qg::platform::WM_LBUTTONDOWN;
using qg::platform::WM_LBUTTONUP;
using qg::platform::WM_MOUSEMOVE;
using qg::platform::WM_MOVE;
using qg::platform::WM_NCHITTEST;
using qg::platform::WM_NULL;
using qg::platform::WM_PAINT;
using qg::platform::WM_POWERBROADCAST;
using qg::platform::WM_QUIT;
using qg::platform::WM_RBUTTONDBLCLK;
using qg::platform::WM_RBUTTONDOWN;
using qg::platform::WM_RBUTTONUP;
using qg::platform::WM_SETCURSOR;
using qg::platform::WM_SETFOCUS;
using qg::platform::WM_SIZE;
using qg::platform::WM_SYSCHAR;
using qg::platform::WM_SYSCOMMAND;
using qg::platform::WM_SYSKEYDOWN;
using qg::platform::WM_TIMER;
using qg::platform::WM_USER;
using qg::platform::WM_VSCROLL;

using qg::platform::SC_CLOSE;
using qg::platform::SC_KEYMENU;
using qg::platform::SC_MAXIMIZE;
using qg::platform::SC_MINIMIZE;
using qg::platform::SC_MONITORPOWER;
using qg::platform::SC_MOVE;
using qg::platform::SC_RESTORE;
using qg::platform::SC_SIZE;

using qg::platform::SIZE_MAXHIDE;
using qg::platform::SIZE_MAXIMIZED;
using qg::platform::SIZE_MINIMIZED;
using qg::platform::SIZE_RESTORED;

using qg::platform::HTCLIENT;
using qg::platform::PBT_APMRESUMESUSPEND;
using qg::platform::PBT_APMSUSPEND;

using qg::platform::SW_HIDE;
using qg::platform::SW_MINIMIZE;
using qg::platform::SW_RESTORE;
using qg::platform::SW_SHOW;
using qg::platform::SW_SHOWNORMAL;

using qg::platform::VK_CONTROL;
using qg::platform::VK_RETURN;
using qg::platform::VK_SHIFT;

using qg::platform::kKeyFlagAlt;
using qg::platform::MakeLParam;

// Word halves of a message argument.
inline unsigned LowWord(intptr_t v) { return static_cast<unsigned>(v) & 0xFFFF; }
// The cast keeps the low 32 bits of a wider argument before the shift: 0x12345678 gives 0x1234
// here and 0x5678 from LowWord.
inline unsigned HighWord(intptr_t v) { return (static_cast<unsigned>(v) >> 16) & 0xFFFF; }
// For halves that can be negative, such as mouse coordinates left of the window: 0xFFFF gives -1,
// where LowWord gives 65535.
inline int SignedLowWord(intptr_t v) { return static_cast<int16_t>(LowWord(v)); }
// The same sign extension for the upper half: 0xFFF60000 gives -10.
inline int SignedHighWord(intptr_t v) { return static_cast<int16_t>(HighWord(v)); }
