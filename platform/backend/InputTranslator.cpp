// Backend input -> window messages, following what Windows posts for the same input.
#include "platform/Codepage1252.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/backend/Core.h"

#include <array>
#include <cstdlib>

namespace qg::platform {
namespace backend {
namespace {

// The press that the next one is measured against. In the cleared state button is 0, which matches
// none of the accepted buttons 1 to 3, so a fresh or reset record can't make a double click.
struct LastClick {
    WindowId window = kNoWindow;
    int button = 0;
    uint32_t time = 0;
    int x = 0, y = 0;
};

// Both tables are indexed by virtual key code, mouse buttons included. Left, right and generic
// codes have separate slots; TranslatorKeyDown joins them.
struct InputState {
    std::array<bool, 256> down{};
    // Flips on each up-to-down change of any key, not just the lock keys. GetKeyState reports it
    // as the low bit.
    std::array<bool, 256> toggled{};
    LastClick lastClick;
    bool appActive = false;
};

InputState& S()
{
    static InputState state;
    return state;
}

int GenericVk(int vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// A code outside 0..255 reads as up, so callers may pass any int.
bool Down(int vk) { return vk >= 0 && vk < 256 && S().down[static_cast<size_t>(vk)]; }

bool AltHeld() { return TranslatorKeyDown(VK_MENU); }
bool CtrlHeld() { return TranslatorKeyDown(VK_CONTROL); }
bool ShiftHeld() { return TranslatorKeyDown(VK_SHIFT); }
// Windows sends the SYS forms while Alt is held without Ctrl (Ctrl+Alt is AltGr).
bool SystemKeys() { return AltHeld() && !CtrlHeld(); }

// Code 0 and codes past the table are ignored.
void SetDown(int vk, bool down)
{
    if (vk <= 0 || vk >= 256)
        return;
    size_t i = static_cast<size_t>(vk);
    // Must look at the old state before it is overwritten: only a real press flips the toggle, so
    // auto-repeat leaves it alone.
    if (down && !S().down[i])
        S().toggled[i] = !S().toggled[i];
    S().down[i] = down;
}

// Packs the key message's lParam. A first press of scan code 0x1E without Alt gives 1 | 0x1E0000 =
// 0x001E0001; an extended key adds bit 24, making 0x011E0001.
intptr_t KeyLParam(int scanCode, bool extended, bool down, bool wasDown, bool alt)
{
    intptr_t l = 1; // repeat count
    l |= static_cast<intptr_t>(scanCode & 0xFF) << 16;
    if (extended)
        l |= intptr_t(1) << 24;
    if (alt)
        l |= kLParamAltBit;
    if (wasDown)
        l |= kLParamPreviousDown;
    if (!down)
        l |= kLParamReleased;
    // Going through int32_t sign-extends bit 31, so on a 64-bit build the value is the same
    // negative number a 32-bit LPARAM would hold.
    return static_cast<intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(l)));
}

void PostChar(WindowId window, unsigned char c, intptr_t keyLParam, bool system)
{
    Post({window, system ? WM_SYSCHAR : WM_CHAR, c, keyLParam});
}

// The character Windows' TranslateMessage makes for keys SDL gives no text for.
int ControlChar(int vk)
{
    // -1 means the key makes no character here; OnKey tests for c >= 0.
    switch (vk) {
    case VK_RETURN:
        return 13;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 27;
    default:
        return -1;
    }
}

// Buttons come from the same table as keys, so a caller must record a button change before asking
// for the flags.
uintptr_t MouseFlags()
{
    uintptr_t f = 0;
    if (Down(VK_LBUTTON))
        f |= MK_LBUTTON;
    if (Down(VK_RBUTTON))
        f |= MK_RBUTTON;
    if (Down(VK_MBUTTON))
        f |= MK_MBUTTON;
    if (ShiftHeld())
        f |= MK_SHIFT;
    if (CtrlHeld())
        f |= MK_CONTROL;
    return f;
}

} // namespace

// A generic code counts as held if its own slot or either side's slot is down. With both Shifts
// held, letting go of one still leaves VK_SHIFT down.
bool TranslatorKeyDown(int vk)
{
    switch (vk) {
    case VK_SHIFT:
        return Down(VK_SHIFT) || Down(VK_LSHIFT) || Down(VK_RSHIFT);
    case VK_CONTROL:
        return Down(VK_CONTROL) || Down(VK_LCONTROL) || Down(VK_RCONTROL);
    case VK_MENU:
        return Down(VK_MENU) || Down(VK_LMENU) || Down(VK_RMENU);
    default:
        return Down(vk);
    }
}

// Clears toggles, the last click and the active flag as well, so the next focus gain posts
// WM_ACTIVATEAPP again.
void ResetInput() { S() = InputState{}; }

// Posts nothing, but a new press still flips the toggle because it goes through SetDown.
void SetKeyHeld(int vk, bool down) { SetDown(vk, down); }

// Posts the key message first, then for a press the character it makes, if any. Example: with Alt
// held, F posts WM_SYSKEYDOWN with 'F' and then WM_SYSCHAR with 'f'.
void OnKey(WindowId window, int vk, int scanCode, bool extended, bool down, bool repeat)
{
    int generic = GenericVk(vk);
    // Read before SetDown, or every press would look like a repeat. It asks for the generic code,
    // so pressing right Shift while left Shift is held counts as already down.
    bool wasDown = TranslatorKeyDown(generic) || repeat;
    SetDown(vk, down);
    // The Alt bit describes Alt during this key; Alt's own release has it clear.
    bool alt = generic == VK_MENU ? down : AltHeld();
    // Alt itself and F10 are system keys even alone; Ctrl held turns all of them back into plain
    // keys. Ctrl is read after SetDown, so Ctrl's own press already counts.
    bool system = (generic == VK_MENU || alt || generic == VK_F10) && !CtrlHeld();
    uint32_t msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    intptr_t l = KeyLParam(scanCode, extended, down, wasDown, alt);
    Post({window, msg, static_cast<uintptr_t>(generic), l});
    if (!down)
        return;
    // Characters SDL's text input does not give.
    if (int c = ControlChar(generic); c >= 0) {
        // The character carries the same lParam as the key message that made it.
        PostChar(window, static_cast<unsigned char>(c), l, SystemKeys());
    } else if (SystemKeys() && (generic == VK_SPACE || (generic >= '0' && generic <= '9') ||
                                (generic >= 'A' && generic <= 'Z'))) {
        // Letter codes equal the capitals, so without Shift they are lowered: 'F' is 70, and 70 -
        // 65 + 97 = 102, 'f'. Digits and space pass unchanged.
        int c2 = generic;
        if (generic >= 'A' && generic <= 'Z' && !ShiftHeld())
            c2 = generic - 'A' + 'a';
        PostChar(window, static_cast<unsigned char>(c2), l, true);
    } else if (CtrlHeld() && !AltHeld() && generic >= 'A' && generic <= 'Z') {
        // Ctrl with a letter gives 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
        PostChar(window, static_cast<unsigned char>(generic - 'A' + 1), l, false);
    }
}

void OnText(WindowId window, std::string_view utf8)
{
    // With Alt or Ctrl held the characters come from the keys (OnKey), as Windows makes them.
    if (SystemKeys() || (CtrlHeld() && !AltHeld()))
        return;
    // After conversion each byte is one character, so each gets its own WM_CHAR.
    std::string text = Utf8ToCp1252(utf8);
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        // Control characters are dropped here because OnKey posts Return, Tab, Backspace and
        // Escape itself; they would otherwise arrive twice.
        if (b < 32 || b == 127)
            continue;
        // The lParam is just a repeat count of 1, as text input brings no scan code.
        PostChar(window, b, 1, false);
    }
}

void OnMouseMove(WindowId window, int x, int y)
{
    Post({window, WM_MOUSEMOVE, MouseFlags(), MakeLParam(x, y)});
}

void OnMouseButton(WindowId window, int button, bool down, int x, int y, uint32_t time)
{
    // These four tables share one order, left, middle, right, to match button - 1.
    static constexpr uint32_t kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static constexpr uint32_t kUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    static constexpr uint32_t kDouble[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK};
    static constexpr int kVk[] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
    if (button < 1 || button > 3)
        return;
    size_t i = static_cast<size_t>(button - 1);
    // Done before MouseFlags is called below, so a press message includes its own button and a
    // release message doesn't.
    SetDown(kVk[i], down);
    uint32_t msg = down ? kDown[i] : kUp[i];
    if (down) {
        WindowRecord* w = FindWindowRecord(window);
        LastClick& last = S().lastClick;
        // The window class must ask for double clicks, and window and button must match. The
        // limits are inclusive: after a press at time 1000 at (100, 100), one at 1500 at (102, 98)
        // is a double click, one at 1501 isn't. The unsigned time difference stays right when the
        // clock wraps.
        bool isDouble = w != nullptr && (w->classStyle & CS_DBLCLKS) != 0 && last.window == window &&
                        last.button == button && time - last.time <= kDoubleClickTime &&
                        std::abs(x - last.x) <= kDoubleClickWidth / 2 &&
                        std::abs(y - last.y) <= kDoubleClickHeight / 2;
        if (isDouble) {
            msg = kDouble[i];
            last = LastClick{}; // a third click starts again
        } else {
            // A press that fails the test becomes the first click of a possible new pair.
            last = LastClick{window, button, time, x, y};
        }
    }
    Post({window, msg, MouseFlags(), MakeLParam(x, y)});
}

void OnMouseWheel(WindowId window, int delta, int x, int y)
{
    // The delta goes in the high word as 16 bits, keys and buttons in the low word. A delta of
    // -120 with nothing held gives 0xFF880000.
    uintptr_t w = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | (MouseFlags() & 0xFFFF);
    Post({window, WM_MOUSEWHEEL, w, MakeLParam(x, y)});
}

void OnFocus(WindowId window, bool gained)
{
    if (gained) {
        // WM_ACTIVATEAPP is posted only when the active flag changes; a second gain without a loss
        // between posts just WM_ACTIVATE and WM_SETFOCUS.
        if (!S().appActive)
            Post({window, WM_ACTIVATEAPP, 1, 0});
        S().appActive = true;
        Post({window, WM_ACTIVATE, WA_ACTIVE, 0});
        Post({window, WM_SETFOCUS, 0, 0});
    } else {
        Post({window, WM_ACTIVATE, WA_INACTIVE, 0});
        if (S().appActive)
            Post({window, WM_ACTIVATEAPP, 0, 0});
        S().appActive = false;
        Post({window, WM_KILLFOCUS, 0, 0});
        // Keys released while we had no focus would stay down for ever.
        S().down.fill(false);
    }
}

void OnMinimised(WindowId window)
{
    if (WindowRecord* w = FindWindowRecord(window))
        w->iconic = true;
    // Posted even when the window has no record, unlike OnRestored, which needs the record for the
    // size.
    Post({window, WM_SIZE, SIZE_MINIMIZED, 0});
}

void OnRestored(WindowId window)
{
    WindowRecord* w = FindWindowRecord(window);
    if (w == nullptr)
        return;
    w->iconic = false;
    Post({window, WM_SIZE, SIZE_RESTORED, MakeLParam(w->clientWidth, w->clientHeight)});
}

// Only posts the command, as the title bar button would; the window record isn't changed here.
void OnMaximised(WindowId window) { Post({window, WM_SYSCOMMAND, SC_MAXIMIZE, 0}); }

void OnCloseBox(WindowId window) { Post({window, WM_SYSCOMMAND, SC_CLOSE, 0}); }

void OnExposed(WindowId window)
{
    Post({window, WM_ERASEBKGND, 0, 0});
    Post({window, WM_PAINT, 0, 0});
}

// The record keeps the outer corner while the backend reports the client corner. For a framed
// window, client (103, 126) gives x = 103 - 3 = 100 and y = 126 - 3 - 23 = 100. The message
// carries the client position.
void OnMoved(WindowId window, int clientX, int clientY)
{
    if (WindowRecord* w = FindWindowRecord(window)) {
        // WS_CAPTION is made of two style bits, so both must be set; a plain border alone isn't a
        // caption.
        bool framed = (w->style & WS_CAPTION) == WS_CAPTION && (w->flags & kWindowFullScreen) == 0;
        w->x = framed ? clientX - kFrameX : clientX;
        w->y = framed ? clientY - kFrameY - kCaption : clientY;
    }
    Post({window, WM_MOVE, 0, MakeLParam(clientX, clientY)});
}

void OnResized(WindowId window, int clientWidth, int clientHeight)
{
    WindowRecord* w = FindWindowRecord(window);
    if (w == nullptr)
        return;
    // The outer size moves by the change in client size, which keeps the frame's share: outer 646
    // with client 640 resized to 800 becomes 806. It must run before the client fields are
    // overwritten.
    w->width += clientWidth - w->clientWidth;
    w->height += clientHeight - w->clientHeight;
    w->clientWidth = clientWidth;
    w->clientHeight = clientHeight;
    Post({window, WM_SIZE, w->iconic ? SIZE_MINIMIZED : SIZE_RESTORED, MakeLParam(clientWidth, clientHeight)});
}

void OnDesktopChanged(int depth, int width, int height)
{
    for (WindowRecord* w : NativeWindows())
        Post({w->id, WM_DISPLAYCHANGE, static_cast<uintptr_t>(depth), MakeLParam(width, height)});
}

} // namespace backend

// The high bit, which makes the result negative, means held; the low bit is the toggle of exactly
// this code. A key held on its first press gives 0x8001.
int16_t GetKeyState(int vk)
{
    int16_t v = backend::TranslatorKeyDown(vk) ? static_cast<int16_t>(0x8000) : 0;
    if (vk > 0 && vk < 256 && backend::S().toggled[static_cast<size_t>(vk)])
        v = static_cast<int16_t>(v | 1);
    return v;
}

// Asks the backend for the key as it is now, and uses the translated state only when there is no
// backend. The low bit is never set.
int16_t GetAsyncKeyState(int vk)
{
    bool down = backend::Current() != nullptr ? backend::Current()->IsKeyDownNow(vk)
                                              : backend::TranslatorKeyDown(vk);
    return down ? static_cast<int16_t>(0x8000) : 0;
}

uint32_t GetMouseKeyFlags() { return static_cast<uint32_t>(backend::MouseFlags()); }

} // namespace qg::platform
