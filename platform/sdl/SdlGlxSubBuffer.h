#pragma once
// Shows part of an OpenGL window's back buffer without a swap, where the window's GLX offers it
// (GLX_MESA_copy_sub_buffer). A frame that changed only a glint then sends the glint's
// rectangle to the window; a swap makes a software GL compose and send the whole window.
#include <SDL.h>

namespace qg::platform {

class SdlGlxSubBuffer {
public:
    // Looks the copy up for the window whose GLX context is current (the renderer just drew);
    // false, and Available() false, where there is none: not X11, an EGL context, or no such
    // extension.
    bool Attach(SDL_Window* window);
    void Detach();
    bool Available() const { return m_copy != nullptr; }
    // The back buffer's rectangle (window pixels, top-left origin) onto the window. The copy
    // flushes what the renderer has sent.
    void Copy(const SDL_Rect& rect, int windowHeight) const;

private:
    using CopyCall = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    CopyCall m_copy = nullptr;
};

} // namespace qg::platform
