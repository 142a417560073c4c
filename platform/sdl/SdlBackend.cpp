// The SDL2 backend: real windows, input, message boxes and the system clock.
#include "platform/Codepage1252.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/backend/Core.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlVideoDriver.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qg::platform::backend {
namespace {

// The monotonic clock is not moved when the system time is set, so the difference of two readings
// stays meaningful. The seconds are widened to 64 bits before the multiplication: 2 s and 5 ns
// give 2000000005.
uint64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// The modifiers held as the program starts. SDL learns the keyboard only once a window has the
// focus, so under X11 ask the server directly.
struct HeldAtStart {
    bool shift = false, control = false, alt = false;
};

// Needs SDL video to be up, since the driver has no name before that. The flags stay false when
// the driver is not X11, or when the library, one of its four functions or the display cannot be
// had. It opens a connection of its own, apart from SDL's, and closes it before returning.
HeldAtStart QueryX11Modifiers()
{
    HeldAtStart held;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return held;
    // Looked up at run time, so a system without this library only leaves the flags false.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr)
        return held;
    using OpenFn = void* (*)(const char*);
    using CloseFn = int (*)(void*);
    using KeymapFn = int (*)(void*, char*);
    using KeycodeFn = unsigned char (*)(void*, unsigned long);
    auto open = reinterpret_cast<OpenFn>(dlsym(lib, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseFn>(dlsym(lib, "XCloseDisplay"));
    auto keymap = reinterpret_cast<KeymapFn>(dlsym(lib, "XQueryKeymap"));
    auto keycode = reinterpret_cast<KeycodeFn>(dlsym(lib, "XKeysymToKeycode"));
    if (open != nullptr && close != nullptr && keymap != nullptr && keycode != nullptr) {
        if (void* display = open(nullptr)) {
            // XQueryKeymap fills 32 bytes with one bit for each of the 256 possible keycodes.
            char keys[32] = {};
            keymap(display, keys);
            // Keycode 50 is bit 2 of byte 6, as 50 / 8 is 6 and 50 % 8 is 2. A keysym that no key
            // carries gives keycode 0, which must count as up and not be looked up in the map.
            auto isDown = [&](unsigned long keysym) {
                unsigned kc = keycode(display, keysym);
                return kc != 0 && (keys[kc / 8] & (1 << (kc % 8))) != 0;
            };
            // Two keysyms are tested for each modifier, the left key's and the right key's,
            // because either one holds it.
            held.shift = isDown(0xFFE1) || isDown(0xFFE2);
            held.control = isDown(0xFFE3) || isDown(0xFFE4);
            held.alt = isDown(0xFFE9) || isDown(0xFFEA);
            close(display);
        }
    }
    dlclose(lib);
    return held;
}

// Losing the X server ends the program at once, with a line on standard error. Xlib's own
// handler calls exit(), and the exit's destructors would talk to the lost display again and wait
// for it for ever, keeping the one-copy lock.
int OnLostXDisplay(void*)
{
    // The size less one leaves out the terminating zero. write goes straight to the descriptor;
    // text left in a stdio buffer would be lost, as _exit does not flush it.
    static const char kMessage[] = "The connection to the display was lost.\n";
    [[maybe_unused]] const ssize_t written = write(2, kMessage, sizeof kMessage - 1);
    _exit(1);
}

// Must run after SDL video is up, as the driver name is null until then. Does nothing under
// drivers other than X11.
void EndOnLostXDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    // The library SDL loaded: the handler is process-wide.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the library is in the process already; without one there
    // is no Xlib connection to guard.
    if (lib == nullptr)
        return;
    using Handler = int (*)(void*);
    using SetHandlerFn = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandlerFn>(dlsym(lib, "XSetIOErrorHandler")))
        set(OnLostXDisplay);
    // Gives back only the reference that dlopen added. The handler is a function of this program,
    // so it stays valid.
    dlclose(lib);
}

// The pointer's place on the desktop as the X server knows it. SDL's global mouse state is a
// cache that only raw relative motion refreshes, so after an absolute move (a warp) it keeps the
// old place; the server's own answer has no such lag. False when the display is not X11.
bool QueryX11Pointer(Point& point)
{
    // On every path that returns false, point is left as it was, so the caller can fill it from
    // another source.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return false;
    using RootFn = unsigned long (*)(void*);
    using QueryFn = int (*)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned*);
    // Both addresses are kept after the first success, and queryPointer alone tells whether they
    // are there.
    static RootFn defaultRoot = nullptr;
    static QueryFn queryPointer = nullptr;
    if (queryPointer == nullptr) {
        // SDL has loaded the library already; this only finds it.
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
        if (lib == nullptr)
            return false;
        defaultRoot = reinterpret_cast<RootFn>(dlsym(lib, "XDefaultRootWindow"));
        queryPointer = reinterpret_cast<QueryFn>(dlsym(lib, "XQueryPointer"));
        if (defaultRoot == nullptr || queryPointer == nullptr) {
            // Set back to null even if only the other function was missing, so that a later call
            // looks both up again and never calls a null defaultRoot.
            queryPointer = nullptr;
            return false;
        }
    }
    std::vector<WindowRecord*> windows = NativeWindows();
    // The connection to the server is taken from a window, so without one there is nothing to ask.
    if (windows.empty())
        return false;
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(windows.front()->native), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return false;
    void* display = info.info.x11.display;
    unsigned long root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    // XQueryPointer returns zero when the pointer is on another screen than the given root window;
    // the coordinates would then not belong to this desktop.
    if (!queryPointer(display, defaultRoot(display), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
        return false;
    point = {rootX, rootY};
    return true;
}

// SIGTERM, SIGINT and SIGHUP all ask the program to end as its close box does, so its saves are
// written; the pump acts on the request. A message box runs its own loop, which would never see
// it: while one is up (the loading error, nothing left to save) a signal ends the program at once.
volatile std::sig_atomic_t g_quitAsked = 0;
// Set and cleared by MessageBoxUp and read by the signal handler. A volatile sig_atomic_t is the
// kind of variable that a handler may share with the code it interrupts.
volatile std::sig_atomic_t g_inMessageBox = 0;

// Runs at an arbitrary point of the program, so it only sets a flag or calls _exit, both of which
// are allowed in a handler. The exit code follows the shell's custom of 128 plus the signal:
// SIGTERM, 15, gives 143.
extern "C" void OnQuitSignal(int signal)
{
    if (g_inMessageBox)
        _exit(128 + signal);
    g_quitAsked = 1;
}

// Must come after SDL video has started, so that these handlers replace the ones SDL put in.
void InstallQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls carry on after the handler instead of failing with EINTR in
    // code that does not expect it.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// Marks a message box up for as long as it lives.
class MessageBoxUp {
public:
    // The mark is a plain flag and not a count, so two of these must not overlap: the end of the
    // inner one would clear it for the outer one too.
    MessageBoxUp() { g_inMessageBox = 1; }
    ~MessageBoxUp() { g_inMessageBox = 0; }
    // A copy would clear the flag at its own end while the box was still up.
    MessageBoxUp(const MessageBoxUp&) = delete;
    MessageBoxUp& operator=(const MessageBoxUp&) = delete;
};

// False as well while SDL has no video driver. Under the two named drivers nobody could see a box
// or answer it, so MessageBox would wait without end.
bool BoxesCanShow()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Joins the window records to SDL in both directions. Calls on the overrides act on the SDL window
// kept in a record's native pointer; SDL's events come in through Pump, and Translate turns them
// into calls such as OnKey and OnResized with the record's id. Start has to succeed before the
// rest is used.
class SdlBackend final : public Backend {
public:
    // The order matters: the steps that ask for the driver's name need the video subsystem. On
    // failure started_ stays false, so the destructor does not shut down what was never started.
    bool Start()
    {
        // Without this SDL would send a quit event when the last window closes, and Translate
        // would treat that as a request to end, even if the window is only being made again.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The click that brings a window to the front is also delivered to it as a button event,
        // instead of being swallowed.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
            return false;
        }
        // Typed characters arrive as SDL_TEXTINPUT only while text input is on; Translate hands
        // them to OnText.
        SDL_StartTextInput();
        // In place of SDL's own handlers, which know SIGTERM and SIGINT only.
        InstallQuitSignals();
        started_ = true;
        EndOnLostXDisplay();
        HeldAtStart held = QueryX11Modifiers();
        // The query does not keep the two sides apart, so a held modifier is recorded as its left
        // key, whichever one is down.
        if (held.shift)
            SetKeyHeld(VK_LSHIFT, true);
        if (held.control)
            SetKeyHeld(VK_LCONTROL, true);
        if (held.alt)
            SetKeyHeld(VK_LMENU, true);
        // The starting values that CheckDesktop compares with. Without them the first display
        // event would report a change that never happened.
        DesktopMode(lastWidth_, lastHeight_, lastDepth_, lastRefresh_);
        return true;
    }

    ~SdlBackend() override
    {
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Cut to 32 bits, the milliseconds wrap to zero about every 49.7 days. An unsigned difference
    // of two readings is still right across the wrap if the span is shorter than that.
    uint32_t Now() override { return static_cast<uint32_t>(MonotonicNs() / 1000000u); }
    uint64_t PerformanceCounter() override { return MonotonicNs(); }
    // The counter runs in nanoseconds, hence this many counts to a second.
    uint64_t PerformanceFrequency() override { return 1000000000u; }
    // A zero wait gives up the processor without sleeping, so a loop that polls with zero lets
    // other threads run.
    void Sleep(uint32_t ms) override
    {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    // Blocks at most once, for the first event, then empties the queue without waiting. A request
    // to quit that is already noted skips the wait, or it could lie unheeded for the whole
    // timeout.
    void Pump(bool wait, uint32_t timeoutMs) override
    {
        SDL_Event e;
        if (wait && !g_quitAsked && SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs)) != 0)
            Translate(e);
        while (SDL_PollEvent(&e) != 0)
            Translate(e);
        if (g_quitAsked) {
            // Cleared before it is acted on, so that a signal arriving during the close is kept
            // for the next call and not wiped out.
            g_quitAsked = 0;
            AskToQuit();
        }
    }

    // On success the record owns the new SDL window through native, until DestroyNative. On
    // failure native is left alone and the reason goes to standard error.
    bool CreateNative(WindowRecord& w) override
    {
        Uint32 flags = 0;
        if (!w.visible)
            flags |= SDL_WINDOW_HIDDEN;
        if ((w.flags & kWindowFullScreen) != 0)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        else if ((w.style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        Point origin{w.x, w.y};
        // The record places the outer frame, while SDL places the client area, so a window with a
        // caption is moved right and down by the frame and the title bar. WS_CAPTION is made of
        // more than one bit in Win32, so the whole mask is compared; a border bit alone is no
        // caption.
        if ((w.style & WS_CAPTION) == WS_CAPTION && (w.flags & kWindowFullScreen) == 0) {
            origin.x += kFrameX;
            origin.y += kFrameY + kCaption;
        }
        std::string title = Cp1252ToUtf8(w.title);
        // An empty client area becomes one pixel wide or high for SDL; the sizes in the record are
        // not changed here.
        const int width = w.clientWidth > 0 ? w.clientWidth : 1, height = w.clientHeight > 0 ? w.clientHeight : 1;
        SDL_Window* window = nullptr;
        // A driver without a display gets no 3D device, and its 3D library is only loaded to go.
        if ((w.flags & kWindowFor3D) != 0 && !NoDisplayDriver()) {
            window = SDL_CreateWindow(title.c_str(), origin.x, origin.y, width, height, flags | SDL_WINDOW_OPENGL);
            KeepGlDriversLoaded();
        }
        // No 3D library or visual: a plain window, which a 3D device makes again if it can.
        if (window == nullptr)
            window = SDL_CreateWindow(title.c_str(), origin.x, origin.y, width, height, flags);
        if (window == nullptr) {
            std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
            return false;
        }
        // A full-screen window takes the size of the desktop and not the one asked for. The record
        // must follow: one that asked for 640 by 480 on a desktop of 1920 by 1080 then holds the
        // larger size.
        if ((w.flags & kWindowFullScreen) != 0) {
            int cw = 0, ch = 0;
            SDL_GetWindowSize(window, &cw, &ch);
            w.clientWidth = cw;
            w.clientHeight = ch;
        }
        w.native = window;
        return true;
    }

    // Native is cleared because the record can outlive its window and must not keep a pointer to
    // freed memory.
    void DestroyNative(WindowRecord& w) override
    {
        SDL_DestroyWindow(static_cast<SDL_Window*>(w.native));
        w.native = nullptr;
    }

    // The record's visible flag is not touched here; it follows when SDL's shown or hidden event
    // reaches TranslateWindowEvent. A window to be minimised, maximised or restored is shown
    // first, since it may be hidden.
    void Show(WindowRecord& w, int command) override
    {
        auto* window = static_cast<SDL_Window*>(w.native);
        switch (command) {
        case SW_HIDE:
            SDL_HideWindow(window);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            SDL_ShowWindow(window);
            SDL_MinimizeWindow(window);
            break;
        case SW_MAXIMIZE:
            SDL_ShowWindow(window);
            SDL_MaximizeWindow(window);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(window);
            SDL_RestoreWindow(window);
            break;
        default:
            SDL_ShowWindow(window);
            break;
        }
    }

    // Records hold Windows-1252 text and SDL takes UTF-8, so accented letters would come out wrong
    // without the conversion.
    void SetTitle(WindowRecord& w) override
    {
        std::string title = Cp1252ToUtf8(w.title);
        SDL_SetWindowTitle(static_cast<SDL_Window*>(w.native), title.c_str());
    }

    // SDL reports no result, so true means only that the request was made; a window manager may
    // refuse it.
    bool Raise(WindowRecord& w) override
    {
        SDL_RaiseWindow(static_cast<SDL_Window*>(w.native));
        return true;
    }

    // The resource has to be a complete BMP with its file header, because SDL parses it as a file.
    // If it is missing or cannot be read, the window keeps the icon it has.
    void SetIcon(WindowRecord& w) override
    {
        std::span<const uint8_t> bmp = FindResource(ResourceType::Icon, w.iconId);
        if (bmp.empty())
            return;
        SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
        // The 1 makes SDL close the stream whether or not the load succeeds, so rw must not be
        // freed again.
        if (SDL_Surface* icon = SDL_LoadBMP_RW(rw, 1)) {
            SDL_SetWindowIcon(static_cast<SDL_Window*>(w.native), icon);
            // SDL keeps a copy of its own for the window, so the surface can go at once.
            SDL_FreeSurface(icon);
        }
    }

    // The lowest four bits of flags choose the buttons and the next four the icon. With the Win32
    // values, 0x14 is MB_YESNO with MB_ICONERROR. Button sets other than these two pairs get a
    // single OK. Where no box can show, the text goes to standard error and the answer is Yes or
    // OK, so the program goes on.
    int MessageBox(WindowRecord* owner, std::string_view text, std::string_view caption, uint32_t flags) override
    {
        bool yesNo = (flags & 0xF) == MB_YESNO;
        bool okCancel = (flags & 0xF) == MB_OKCANCEL;
        std::string t = Cp1252ToUtf8(text), c = Cp1252ToUtf8(caption);
        if (!BoxesCanShow()) {
            std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
            return yesNo ? IDYES : IDOK;
        }
        SDL_MessageBoxButtonData buttons[2];
        int count = 1;
        if (yesNo) {
            // The button ids are the very codes the caller expects, so the one pressed can be
            // returned as it is.
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
            count = 2;
        } else if (okCancel) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
            count = 2;
        } else {
            // With one button, Return and Escape both have to reach it, or Escape would do
            // nothing.
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        }
        Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
        uint32_t icon = flags & 0xF0;
        if (icon == MB_ICONERROR)
            kind = SDL_MESSAGEBOX_ERROR;
        else if (icon == MB_ICONWARNING)
            kind = SDL_MESSAGEBOX_WARNING;
        SDL_MessageBoxData data{};
        data.flags = kind;
        data.window = owner == nullptr ? nullptr : static_cast<SDL_Window*>(owner->native);
        data.title = c.c_str();
        data.message = t.c_str();
        data.numbuttons = count;
        data.buttons = buttons;
        int pressed = 0;
        int shown;
        {
            const MessageBoxUp up;
            // Tested after the mark is set, which leaves no gap: a signal that came earlier was
            // only noted and is found here, and one that comes later ends the program in the
            // handler. Tested before the mark, a signal in between would wait behind the box.
            if (g_quitAsked)
                _exit(128 + SIGTERM);
            shown = SDL_ShowMessageBox(&data, &pressed);
        }
        // SDL gives a button id of -1 when a box is closed without a choice. With two buttons and
        // no error text that counts as No or Cancel. Otherwise the box is taken as not shown: the
        // text is printed and the answer is Yes or OK.
        if (shown != 0 || pressed <= 0) {
            if (pressed <= 0 && count == 2 && SDL_GetError()[0] == '\0')
                return yesNo ? IDNO : IDCANCEL; // closed without a choice
            std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
            return yesNo ? IDYES : IDOK;
        }
        return pressed;
    }

    void Beep() override {}

    // SDL_PumpEvents refreshes SDL's state but leaves the events queued for Pump. A modifier
    // counts as down if either SDL or the key translator says so, and either side's key will do.
    // The mouse buttons come from the global state, so a press outside the program's windows is
    // seen too.
    bool IsKeyDownNow(int vk) override
    {
        SDL_PumpEvents();
        SDL_Keymod mod = SDL_GetModState();
        Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
        switch (vk) {
        case VK_SHIFT:
            return (mod & KMOD_SHIFT) != 0 || TranslatorKeyDown(VK_SHIFT);
        case VK_CONTROL:
            return (mod & KMOD_CTRL) != 0 || TranslatorKeyDown(VK_CONTROL);
        case VK_MENU:
            return (mod & KMOD_ALT) != 0 || TranslatorKeyDown(VK_MENU);
        case VK_LBUTTON:
            return (buttons & SDL_BUTTON_LMASK) != 0;
        case VK_RBUTTON:
            return (buttons & SDL_BUTTON_RMASK) != 0;
        case VK_MBUTTON:
            return (buttons & SDL_BUTTON_MMASK) != 0;
        default:
            return TranslatorKeyDown(vk);
        }
    }

    void DesktopMode(int& width, int& height, int& depth, int& refresh) override
    {
        SDL_DisplayMode mode{};
        // With no answer from SDL, callers still get a usable mode; a refresh rate of 0 stands for
        // unknown, as it does in SDL.
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            width = 1024;
            height = 768;
            depth = 32;
            refresh = 0;
            return;
        }
        width = mode.w;
        height = mode.h;
        int bpp = SDL_BITSPERPIXEL(mode.format);
        // SDL calls a format with eight bits each for red, green and blue and an unused byte 24
        // bits deep, though a pixel fills 32, so 24 is reported as 32. An unknown depth of 0 also
        // becomes 32, and 16 stays 16.
        depth = bpp == 24 ? 32 : (bpp == 0 ? 32 : bpp);
        refresh = mode.refresh_rate;
    }

    bool WorkArea(Rect& area) override
    {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0)
            return false;
        // SDL gives a size and Rect takes edges, so right and bottom lie just past the area: y 27
        // and height 1053 give a bottom of 1080.
        area = {r.x, r.y, r.x + r.w, r.y + r.h};
        return true;
    }

    bool CursorPos(Point& p) override
    {
        if (!QueryX11Pointer(p))
            SDL_GetGlobalMouseState(&p.x, &p.y);
        return true;
    }

    // SDL gives the mouse focus to the window the pointer is in, and takes it away when another
    // window covers the pointer.
    WindowId WindowUnderPointer() override
    {
        WindowRecord* w = FindWindowRecordByNative(SDL_GetMouseFocus());
        return w == nullptr ? kNoWindow : w->id;
    }

    // SDL's call takes no window, so w only says whether capture goes on or off.
    void Capture(WindowRecord* w) override { SDL_CaptureMouse(w != nullptr ? SDL_TRUE : SDL_FALSE); }

    // A kind without a case of its own keeps the arrow set at the start. The result is null if SDL
    // fails, and otherwise belongs to the caller until FreeCursor.
    void* CreateCursor(SystemCursor kind) override
    {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (kind) {
        case SystemCursor::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
        case SystemCursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
        case SystemCursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
        case SystemCursor::Arrow: break;
        }
        return SDL_CreateSystemCursor(id);
    }

    void* CreateColorCursor(const uint32_t* pixels, int w, int h, int hx, int hy) override
    {
        // ARGB8888 is blue, green, red, alpha in memory on this little-endian platform.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
        if (s == nullptr)
            return nullptr;
        SDL_Cursor* c = SDL_CreateColorCursor(s, hx, hy);
        // The surface only borrowed the caller's pixels, and the cursor has its own copy, so
        // neither is needed after this.
        SDL_FreeSurface(s);
        return c;
    }

    void FreeCursor(void* c) override { SDL_FreeCursor(static_cast<SDL_Cursor*>(c)); }

    // Null hides the pointer. Otherwise the shape is set before the pointer is shown, so a hidden
    // one does not come back in its old shape.
    void ShowCursor(void* c) override
    {
        if (c == nullptr) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_SetCursor(static_cast<SDL_Cursor*>(c));
        SDL_ShowCursor(SDL_ENABLE);
    }

    bool GetClipboard(std::string& utf8) override
    {
        if (SDL_HasClipboardText() != SDL_TRUE)
            return false;
        char* text = SDL_GetClipboardText();
        if (text == nullptr)
            return false;
        // SDL's string is copied first, because it has to be released with SDL_free and not by the
        // caller.
        utf8 = text;
        SDL_free(text);
        return true;
    }

    bool SetClipboard(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }

    bool OpenUrl(const std::string& utf8) override { return SDL_OpenURL(utf8.c_str()) == 0; }

private:
    // Goes from SDL's number to its window and from there to the record. Events can still be
    // queued for a window already destroyed; those give kNoWindow.
    WindowId IdOf(Uint32 sdlWindowId)
    {
        WindowRecord* w = FindWindowRecordByNative(SDL_GetWindowFromID(sdlWindowId));
        return w == nullptr ? kNoWindow : w->id;
    }

    // Display events come for several reasons, so the mode is compared before anything is
    // reported. A new refresh rate alone does not count as a change.
    void CheckDesktop()
    {
        int w, h, d, r;
        DesktopMode(w, h, d, r);
        if (w == lastWidth_ && h == lastHeight_ && d == lastDepth_)
            return;
        // Stored before the call below, so that a check made during it finds nothing new and does
        // not report twice.
        lastWidth_ = w;
        lastHeight_ = h;
        lastDepth_ = d;
        OnDesktopChanged(d, w, h);
    }

    // Sends an event to the record of the window it names and drops it if there is none, except
    // that a key release is still noted and a request to quit needs no window.
    void Translate(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WindowId id = IdOf(e.key.windowID);
            int vk = sdl::VkFromSdlKey(e.key.keysym.sym, e.key.keysym.scancode);
            if (id != kNoWindow && vk != 0)
                OnKey(id, vk, 0, sdl::IsExtendedKey(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0);
            else if (vk != 0 && e.type == SDL_KEYUP)
                // The release of a key held while its window went (Alt+Enter makes the window
                // again): no window hears it, but the key is up, or Alt would stay held.
                SetKeyHeld(vk, false);
            break;
        }
        case SDL_TEXTINPUT:
            // This form of test, used for motion and the wheel as well, relies on kNoWindow being
            // zero.
            if (WindowId id = IdOf(e.text.windowID))
                OnText(id, e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (WindowId id = IdOf(e.motion.windowID))
                OnMouseMove(id, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            WindowId id = IdOf(e.button.windowID);
            // Buttons are numbered 1, 2 and 3 for left, middle and right. Others, such as side
            // buttons, become 0 and are dropped below.
            int button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2
                         : e.button.button == SDL_BUTTON_RIGHT ? 3 : 0;
            if (id != kNoWindow && button != 0)
                OnMouseButton(id, button, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y, e.button.timestamp);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (WindowId id = IdOf(e.wheel.windowID)) {
                int x = 0, y = 0;
                SDL_GetGlobalMouseState(&x, &y);
                // Win32 counts 120 to a wheel notch and SDL counts 1, so two notches away from the
                // user give 240 and one towards the user gives -120. The position is in desktop
                // coordinates, unlike that of a motion or button event.
                OnMouseWheel(id, e.wheel.y * 120, x, y);
            }
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window);
            break;
        case SDL_DISPLAYEVENT:
            CheckDesktop();
            break;
        case SDL_QUIT:
            AskToQuit();
            break;
        default:
            break;
        }
    }

    // A signal asked us to end: close the first window as its close box would, or, with no
    // window yet, end the message loop.
    void AskToQuit()
    {
        std::vector<WindowRecord*> windows = NativeWindows();
        if (windows.empty())
            Post({kNoWindow, WM_QUIT, 0, 0});
        else
            OnCloseBox(windows.front()->id);
    }

    void TranslateWindowEvent(const SDL_WindowEvent& e)
    {
        WindowId id = IdOf(e.windowID);
        if (id == kNoWindow)
            return;
        switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocus(id, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: OnFocus(id, false); break;
        case SDL_WINDOWEVENT_MINIMIZED: OnMinimised(id); break;
        case SDL_WINDOWEVENT_RESTORED: OnRestored(id); break;
        case SDL_WINDOWEVENT_MAXIMIZED: OnMaximised(id); break;
        case SDL_WINDOWEVENT_CLOSE: OnCloseBox(id); break;
        case SDL_WINDOWEVENT_EXPOSED: OnExposed(id); break;
        case SDL_WINDOWEVENT_MOVED: OnMoved(id, e.data1, e.data2); break;
        // SDL sends this event for changes made by the program as well as by the user. Its other
        // size event, SDL_WINDOWEVENT_RESIZED, comes in addition for outside changes, and handling
        // both would report those twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED: OnResized(id, e.data1, e.data2); break;
        case SDL_WINDOWEVENT_SHOWN:
            if (WindowRecord* w = FindWindowRecord(id))
                w->visible = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            if (WindowRecord* w = FindWindowRecord(id))
                w->visible = false;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: CheckDesktop(); break;
        default: break;
        }
    }

    bool started_ = false;
    // The mode last reported; CheckDesktop compares against the first three.
    int lastWidth_ = 0, lastHeight_ = 0, lastDepth_ = 0, lastRefresh_ = 0;
};

} // namespace

// Returns null when SDL video cannot start, and the half-made backend is destroyed on the way out.
std::unique_ptr<Backend> MakeSdlBackend()
{
    auto b = std::make_unique<SdlBackend>();
    if (!b->Start())
        return nullptr;
    return b;
}

} // namespace qg::platform::backend
