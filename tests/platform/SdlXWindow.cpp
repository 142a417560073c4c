/*
 * Asks SDL for the native window details and returns the X11 window id from them.
 */
#include "tests/platform/SdlXWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

unsigned long XWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL checks this version, so it must be set before the call.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}
