/*
 * Copies part of a window's back buffer to the screen through a GLX extension, where the window
 * and its GL context allow it. Attach has to succeed first: it checks the window system, the
 * current drawable and the extension list, then keeps the call with its display and drawable. Copy
 * does nothing while no call is kept, as after Detach.
 */
#include "platform/sdl/SdlGlxSubBuffer.h"

#include <SDL_syswm.h>

#include <cstring>

namespace qg::platform {

bool SdlGlxSubBuffer::Attach(SDL_Window* window)
{
    Detach();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it has to be filled in before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return false;
    using QueryExtensions = const char* (*)(Display*, int);
    using CurrentDrawable = XID (*)();
    auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto current = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    // The window's GL context has to be current already, or the drawables do not match and Attach
    // fails.
    if (!extensions || !current || current() != info.info.x11.window)
        return false;
    // Names are looked up whether the server offers them or not: the extension list tells.
    const char* list = extensions(info.info.x11.display, DefaultScreen(info.info.x11.display));
    const char* name = "GLX_MESA_copy_sub_buffer";
    const size_t length = std::strlen(name);
    bool offered = false;
    // Only a whole word counts, so a longer extension name containing this one is passed over.
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            offered = true;
    if (!offered)
        return false;
    m_copy = reinterpret_cast<CopyCall>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    m_display = info.info.x11.display;
    m_drawable = info.info.x11.window;
    return m_copy != nullptr;
#else
    (void)window;
    return false;
#endif
}

void SdlGlxSubBuffer::Detach()
{
    m_copy = nullptr;
    m_display = nullptr;
    m_drawable = 0;
}

// With a window height of 600, a rectangle at y 100 and 50 high starts at GL row 600 - 100 - 50 =
// 450.
void SdlGlxSubBuffer::Copy(const SDL_Rect& rect, int windowHeight) const
{
    // GL counts rows from the bottom.
    if (m_copy && rect.w > 0 && rect.h > 0)
        m_copy(m_display, m_drawable, rect.x, windowHeight - rect.y - rect.h, rect.w, rect.h);
}

} // namespace qg::platform
