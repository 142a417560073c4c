#pragma once
// The desktop and window-frame measures, in place of GetSystemMetrics, SPI_GETWORKAREA and
// the screen DC's BITSPIXEL. Frame sizes describe the frame our windows get from CreateWindow.
#include "platform/Window.h"

namespace qg::platform {

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CYCAPTION = 4,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
    SM_CYSMCAPTION = 51,
    SM_CXVIRTUALSCREEN = 78,
    SM_CYVIRTUALSCREEN = 79,
};

// The value of an SM_ index above; 0 for any other.
int GetSystemMetrics(int index);

// The usable desktop area (without panels); false when the backend cannot tell.
bool GetWorkArea(Rect& area);

// Bits per pixel of the desktop (32 under SDL unless it reports otherwise).
int GetDesktopDepth();

// The desktop's refresh rate in Hz, 0 when unknown.
int GetDesktopRefreshRate();

// Milliseconds within which a second click is a double click.
uint32_t GetDoubleClickTime();

} // namespace qg::platform
