#pragma once
// A test's own connection to the X server it runs under: the pointer moved by warps, relative
// moves and clicks, keys pressed (through XTest), the input focus moved, the root window's
// pixels read back, and a program's window asked whether its event loop still turns (the
// window manager's ping, which SDL answers from its event pump). Loaded at run time, so the
// tests build without the X development headers.
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <thread>

class XTestDisplay {
public:
    // The display DISPLAY names, or the one named.
    explicit XTestDisplay(const char* name = nullptr)
    {
        m_x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!m_x11)
            return;
        Load(m_x11, "XOpenDisplay", m_open);
        Load(m_x11, "XCloseDisplay", m_close);
        Load(m_x11, "XDefaultRootWindow", m_root);
        Load(m_x11, "XWarpPointer", m_warp);
        Load(m_x11, "XSync", m_sync);
        Load(m_x11, "XGetImage", m_getImage);
        Load(m_x11, "XGetPixel", m_getPixel);
        Load(m_x11, "XDestroyImage", m_destroyImage);
        Load(m_x11, "XKeysymToKeycode", m_keycode);
        Load(m_x11, "XInternAtom", m_atom);
        Load(m_x11, "XQueryTree", m_queryTree);
        Load(m_x11, "XGetWindowProperty", m_getProperty);
        Load(m_x11, "XFree", m_free);
        Load(m_x11, "XSendEvent", m_sendEvent);
        Load(m_x11, "XSelectInput", m_selectInput);
        Load(m_x11, "XPending", m_pending);
        Load(m_x11, "XNextEvent", m_nextEvent);
        Load(m_x11, "XSetInputFocus", m_setFocus);
        Load(m_x11, "XFetchName", m_fetchName);
        // A window of the program may go between two requests about it: such errors are
        // answered as failures, not by Xlib's default of ending this process.
        using ErrorHandler = int (*)(void*, void*);
        ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
        Load(m_x11, "XSetErrorHandler", setErrorHandler);
        if (setErrorHandler)
            setErrorHandler(&IgnoreError);
        if (m_xtst) {
            Load(m_xtst, "XTestFakeKeyEvent", m_key);
            Load(m_xtst, "XTestFakeRelativeMotionEvent", m_relative);
            Load(m_xtst, "XTestFakeMotionEvent", m_motion);
            Load(m_xtst, "XTestFakeButtonEvent", m_button);
        }
        if (m_open && m_close && m_root && m_warp && m_sync)
            m_display = m_open(name);
    }
    // The libraries stay loaded for the life of the process: the leak checker at exit then still
    // knows their code and their threads' storage.
    ~XTestDisplay()
    {
        if (m_display)
            m_close(m_display);
    }
    XTestDisplay(const XTestDisplay&) = delete;
    XTestDisplay& operator=(const XTestDisplay&) = delete;

    bool Ready() const { return m_display != nullptr; }
    bool CanMoveRelative() const { return Ready() && m_relative != nullptr; }
    bool CanClickAndRead() const
    {
        return Ready() && m_motion && m_button && m_getImage && m_getPixel && m_destroyImage;
    }

    void WarpTo(int x, int y)
    {
        m_warp(m_display, 0, m_root(m_display), 0, 0, 0, 0, x, y);
        m_sync(m_display, 0);
    }
    void MoveBy(int dx, int dy)
    {
        m_relative(m_display, dx, dy, 0);
        m_sync(m_display, 0);
    }
    // Moves there, then presses and releases the left button, with pauses a player would make.
    void Click(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        m_sync(m_display, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_button(m_display, 1, 1, 0);
        m_sync(m_display, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_button(m_display, 1, 0, 0);
        m_sync(m_display, 0);
    }
    // The left button pressed or released where the pointer is; the pointer moved at once.
    void Button(bool down)
    {
        m_button(m_display, 1, down ? 1 : 0, 0);
        m_sync(m_display, 0);
    }
    void MoveTo(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        m_sync(m_display, 0);
    }
    bool CanPressKeys() const { return Ready() && m_key && m_keycode; }
    // A key (by X keysym, e.g. 0xff1b Escape) pressed or released.
    void Key(unsigned long keysym, bool down)
    {
        const unsigned char code = m_keycode(m_display, keysym);
        if (code != 0)
            m_key(m_display, code, down ? 1 : 0, 0);
        m_sync(m_display, 0);
    }
    // The keyboard focus taken from every window, or given back to the one under the pointer.
    void FocusNowhere() { Focus(kNone); }
    void FocusUnderPointer() { Focus(kPointerRoot); }
    void Focus(unsigned long window)
    {
        if (m_setFocus) {
            m_setFocus(m_display, window, kRevertToPointerRoot, 0);
            m_sync(m_display, 0);
        }
    }

    bool CanDriveWindows() const
    {
        return Ready() && m_setFocus && m_queryTree && m_fetchName && m_free && m_atom && m_sendEvent && m_keycode &&
               m_key;
    }
    // Alt+Enter, pressed and released as a player types it.
    void AltEnter()
    {
        constexpr unsigned long kAltL = 0xffe9, kReturn = 0xff0d;
        const unsigned long steps[][2] = {{kAltL, 1}, {kReturn, 1}, {kReturn, 0}, {kAltL, 0}};
        for (const auto& step : steps) {
            Key(step[0], step[1] != 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
    }
    // The window whose name is the text, searched from the root down (a window manager puts a
    // frame around it); 0 when there is none.
    unsigned long FindWindowNamed(const char* name) { return FindNamed(m_root(m_display), name, 0); }
    // What the window's close box sends: the window manager's delete request.
    bool RequestClose(unsigned long window)
    {
        ClientMessage event{};
        event.type = kClientMessage;
        event.display = m_display;
        event.window = window;
        event.messageType = m_atom(m_display, "WM_PROTOCOLS", 0);
        event.format = 32;
        event.data[0] = static_cast<long>(m_atom(m_display, "WM_DELETE_WINDOW", 0));
        const bool sent = m_sendEvent(m_display, window, 0, 0, &event) != 0;
        m_sync(m_display, 0);
        return sent;
    }

    bool CanPing() const
    {
        return Ready() && m_atom && m_queryTree && m_getProperty && m_free && m_sendEvent && m_selectInput &&
               m_pending && m_nextEvent;
    }
    // The top-level window whose _NET_WM_PID is pid, 0 when there is none (yet).
    unsigned long WindowOfProcess(long pid)
    {
        unsigned long rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!m_queryTree(m_display, m_root(m_display), &rootReturn, &parent, &children, &count))
            return 0;
        const unsigned long pidAtom = m_atom(m_display, "_NET_WM_PID", 1);
        unsigned long found = 0;
        for (unsigned i = 0; i < count && found == 0 && pidAtom != 0; ++i) {
            unsigned long type = 0, items = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            if (m_getProperty(m_display, children[i], pidAtom, 0, 1, 0, 0 /* AnyPropertyType */, &type, &format,
                              &items, &after, &data) == 0 &&
                data != nullptr) {
                if (format == 32 && items == 1 && *reinterpret_cast<long*>(data) == pid)
                    found = children[i];
                m_free(data);
            }
        }
        if (children)
            m_free(children);
        return found;
    }
    // Whether the window's event loop answers a ping within ms.
    bool Ping(unsigned long window, int ms)
    {
        const unsigned long protocols = m_atom(m_display, "WM_PROTOCOLS", 0);
        const unsigned long ping = m_atom(m_display, "_NET_WM_PING", 0);
        const unsigned long root = m_root(m_display);
        if (!m_listening) {
            m_selectInput(m_display, root, kSubstructureNotifyMask);
            m_listening = true;
        }
        const long stamp = ++m_pingStamp;
        ClientMessage out{};
        out.type = kClientMessage;
        out.window = window;
        out.messageType = protocols;
        out.format = 32;
        out.data[0] = static_cast<long>(ping);
        out.data[1] = stamp;
        out.data[2] = static_cast<long>(window);
        m_sendEvent(m_display, window, 0, 0, &out);
        m_sync(m_display, 0);
        for (int waited = 0; waited <= ms; waited += 10) {
            while (m_pending(m_display) > 0) {
                ClientMessage in{};
                m_nextEvent(m_display, &in);
                if (in.type == kClientMessage && in.messageType == protocols && in.data[0] == static_cast<long>(ping) &&
                    in.data[1] == stamp)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The screen's pixel as 0xRRGGBB (0xFFFFFFFF when it cannot be read).
    uint32_t Pixel(int x, int y)
    {
        constexpr unsigned long kAllPlanes = ~0UL;
        constexpr int kZPixmap = 2;
        void* image = m_getImage(m_display, m_root(m_display), x, y, 1, 1, kAllPlanes, kZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        const uint32_t pixel = static_cast<uint32_t>(m_getPixel(image, 0, 0)) & 0xFFFFFF;
        m_destroyImage(image);
        return pixel;
    }

    // Writes the screen's top left width x height pixels as a binary PPM, for a failed test to
    // show what it saw.
    bool SaveScreen(const char* path, int width, int height)
    {
        constexpr unsigned long kAllPlanes = ~0UL;
        constexpr int kZPixmap = 2;
        if (!m_getImage || !m_getPixel || !m_destroyImage)
            return false;
        void* image = m_getImage(m_display, m_root(m_display), 0, 0, width, height, kAllPlanes, kZPixmap);
        if (!image)
            return false;
        FILE* out = std::fopen(path, "wb");
        if (out) {
            std::fprintf(out, "P6\n%d %d\n255\n", width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned long pixel = m_getPixel(image, x, y);
                    const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                                  static_cast<unsigned char>(pixel >> 8),
                                                  static_cast<unsigned char>(pixel)};
                    std::fwrite(rgb, 1, 3, out);
                }
            std::fclose(out);
        }
        m_destroyImage(image);
        return out != nullptr;
    }

private:
    static int IgnoreError(void*, void*) { return 0; }

    static constexpr int kClientMessage = 33;
    static constexpr long kSubstructureNotifyMask = 1L << 19;
    static constexpr unsigned long kNone = 0, kPointerRoot = 1;
    static constexpr int kRevertToPointerRoot = 1;
    // Xlib's XClientMessageEvent, padded to the size of an XEvent.
    struct ClientMessage {
        int type;
        unsigned long serial;
        int sendEvent;
        void* display;
        unsigned long window;
        unsigned long messageType;
        int format;
        long data[5];
        long pad[12];
    };
    static_assert(sizeof(ClientMessage) >= 24 * sizeof(long));

    unsigned long FindNamed(unsigned long window, const char* name, int depth)
    {
        char* text = nullptr;
        if (m_fetchName(m_display, window, &text) && text) {
            const bool same = std::strcmp(text, name) == 0;
            m_free(text);
            if (same)
                return window;
        }
        unsigned long root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        unsigned long found = 0;
        if (depth < 4 && m_queryTree(m_display, window, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i)
                found = FindNamed(children[i], name, depth + 1);
            if (children)
                m_free(children);
        }
        return found;
    }

    template <typename Fn> static void Load(void* library, const char* name, Fn& fn)
    {
        fn = reinterpret_cast<Fn>(dlsym(library, name));
    }

    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_display = nullptr;
    void* (*m_open)(const char*) = nullptr;
    int (*m_close)(void*) = nullptr;
    unsigned long (*m_root)(void*) = nullptr;
    int (*m_warp)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int) = nullptr;
    int (*m_sync)(void*, int) = nullptr;
    void* (*m_getImage)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    unsigned long (*m_getPixel)(void*, int, int) = nullptr;
    int (*m_destroyImage)(void*) = nullptr;
    int (*m_relative)(void*, int, int, unsigned long) = nullptr;
    int (*m_motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*m_button)(void*, unsigned, int, unsigned long) = nullptr;
    int (*m_key)(void*, unsigned, int, unsigned long) = nullptr;
    unsigned char (*m_keycode)(void*, unsigned long) = nullptr;
    unsigned long (*m_atom)(void*, const char*, int) = nullptr;
    int (*m_queryTree)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) = nullptr;
    int (*m_getProperty)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                         unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*m_free)(void*) = nullptr;
    int (*m_sendEvent)(void*, unsigned long, int, long, void*) = nullptr;
    int (*m_selectInput)(void*, unsigned long, long) = nullptr;
    int (*m_pending)(void*) = nullptr;
    int (*m_nextEvent)(void*, void*) = nullptr;
    int (*m_setFocus)(void*, unsigned long, int, unsigned long) = nullptr;
    int (*m_fetchName)(void*, unsigned long, char**) = nullptr;
    bool m_listening = false;
    long m_pingStamp = 0;
};
