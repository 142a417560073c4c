// The headless backend: nothing shown, a clock the test drives, input the test injects.
#include "platform/Headless.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/Platform.h"
#include "platform/backend/Core.h"

#include <memory>

namespace qg::platform::backend {
namespace {

// Declared ahead so the pointer below can exist before the class whose constructor sets it.
class HeadlessBackend;
// Not an owner. The constructor sets it and the destructor clears it, so the headless functions
// below do nothing, or return empty results, when no such backend exists. It assumes one backend
// at a time.
HeadlessBackend* g_headless = nullptr;

// The fields are public because the headless functions below read and write them directly.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() { g_headless = this; }
    ~HeadlessBackend() override { g_headless = nullptr; }

    uint32_t now = 0;
    uint64_t counterMs = 0; // the performance counter follows the clock, never wrapping
    int desktopWidth = 1024, desktopHeight = 768, depth = 32, refresh = 60;
    Rect workArea{0, 0, 1024, 740};
    Point cursor{};
    // When set, this answer replaces the search in WindowUnderPointer; kNoWindow can be set to say
    // that no window is there.
    std::optional<WindowId> windowUnderPointer;
    std::vector<headless::MessageBoxRecord> boxes;
    // 0 means the default button; see MessageBox.
    int answer = 0;
    std::string clipboard;
    bool hasClipboard = false;
    std::vector<std::string> openedUrls;
    // Starts at 1 so that the first token isn't null.
    int nextNative = 1;

    void Advance(uint32_t ms)
    {
        now += ms;
        counterMs += ms;
    }

    uint32_t Now() override { return now; }
    // Counts microseconds: 5 ms gives 5000 ticks at a frequency of 1000000.
    uint64_t PerformanceCounter() override { return counterMs * 1000; }
    uint64_t PerformanceFrequency() override { return 1000000; }
    // Returns at once and moves the clock instead, so a loop that sleeps until a deadline ends
    // without real waiting.
    void Sleep(uint32_t ms) override { Advance(ms); }
    // Has nothing to fetch, as injected input is posted directly. It doesn't move the clock
    // either, whatever wait it is given.
    void Pump(bool, uint32_t) override {}

    // Tokens go up by 16: 16, 32, 48. They are only compared as addresses and must not be
    // dereferenced.
    bool CreateNative(WindowRecord& w) override
    {
        // A token, so native lookups work; nothing is shown.
        w.native = reinterpret_cast<void*>(static_cast<uintptr_t>(nextNative++) << 4);
        return true;
    }
    void DestroyNative(WindowRecord& w) override { w.native = nullptr; }
    void Show(WindowRecord&, int) override {}
    void SetTitle(WindowRecord&) override {}
    bool Raise(WindowRecord&) override { return true; }
    void SetIcon(WindowRecord&) override {}

    // Records the box, then answers without waiting. The low four flag bits choose the buttons.
    // With no answer set, a yes/no box returns IDYES and others IDOK; an MB_OK box returns IDOK
    // even when the answer is set to IDNO.
    int MessageBox(WindowRecord* owner, std::string_view text, std::string_view caption,
                   uint32_t flags) override
    {
        boxes.push_back({owner == nullptr ? kNoWindow : owner->id, std::string(caption), std::string(text), flags});
        bool yesNo = (flags & 0xF) == MB_YESNO;
        if (answer == 0)
            return yesNo ? IDYES : IDOK;
        if ((flags & 0xF) == MB_OK)
            return IDOK;
        return answer;
    }
    void Beep() override {}

    // There is no live keyboard, so GetAsyncKeyState sees the keys that were injected.
    bool IsKeyDownNow(int vk) override { return TranslatorKeyDown(vk); }

    void DesktopMode(int& w, int& h, int& d, int& r) override
    {
        w = desktopWidth;
        h = desktopHeight;
        d = depth;
        r = refresh;
    }
    bool WorkArea(Rect& area) override
    {
        area = workArea;
        return true;
    }
    bool CursorPos(Point& p) override
    {
        p = cursor;
        return true;
    }
    WindowId WindowUnderPointer() override
    {
        if (windowUnderPointer)
            return *windowUnderPointer;
        // The last made of the visible windows holding the pointer is on top.
        WindowId found = kNoWindow;
        // NativeWindows is oldest first, so a later match replaces an earlier one. Right and
        // bottom edges are outside: a window at x 0 with width 100 covers 0 to 99.
        for (WindowRecord* w : NativeWindows())
            if (w->visible && cursor.x >= w->x && cursor.y >= w->y && cursor.x < w->x + w->width &&
                cursor.y < w->y + w->height)
                found = w->id;
        return found;
    }
    void Capture(WindowRecord*) override {}

    // Each cursor is a heap int, which gives a unique non-null pointer. It must go back through
    // FreeCursor, which deletes it as an int.
    void* CreateCursor(SystemCursor kind) override { return new int(static_cast<int>(kind)); }
    void* CreateColorCursor(const uint32_t*, int, int, int, int) override { return new int(-1); }
    void FreeCursor(void* c) override { delete static_cast<int*>(c); }
    void ShowCursor(void*) override {}

    bool GetClipboard(std::string& utf8) override
    {
        // Tells a clipboard never set from one holding empty text; utf8 is left untouched on
        // failure.
        if (!hasClipboard)
            return false;
        utf8 = clipboard;
        return true;
    }
    bool SetClipboard(const std::string& utf8) override
    {
        clipboard = utf8;
        hasClipboard = true;
        return true;
    }

    // Nothing is opened; the address is kept for the test.
    bool OpenUrl(const std::string& utf8) override
    {
        openedUrls.push_back(utf8);
        return true;
    }
};

} // namespace

// Creating the backend also makes it the target of the headless functions, through its
// constructor.
std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace qg::platform::backend

namespace qg::platform::headless {

using backend::g_headless;

// Jumps the millisecond clock, backwards too if asked. The performance counter moves only through
// Advance.
void SetTime(uint32_t ms)
{
    if (g_headless != nullptr)
        g_headless->now = ms;
}

void AdvanceTime(uint32_t ms)
{
    if (g_headless != nullptr)
        g_headless->Advance(ms);
}

// Takes the same path as real input, with scan code 0 and not extended. An ordinary letter gives
// no WM_CHAR unless InjectText is called as well.
void InjectKey(WindowId window, int vk, bool down, bool repeat)
{
    if (g_headless != nullptr)
        backend::OnKey(window, vk, 0, false, down, repeat);
}

void InjectText(WindowId window, std::string_view utf8)
{
    if (g_headless != nullptr)
        backend::OnText(window, utf8);
}

// Posts the message but leaves the stored cursor where it was; SetCursorPos moves that.
void InjectMouseMove(WindowId window, int x, int y)
{
    if (g_headless != nullptr)
        backend::OnMouseMove(window, x, y);
}

void InjectMouseButton(WindowId window, int button, bool down, int x, int y)
{
    // The click time is the test clock, so two presses make a double click only if it advances by
    // 500 ms or less between them.
    if (g_headless != nullptr)
        backend::OnMouseButton(window, button, down, x, y, g_headless->now);
}

void InjectMouseWheel(WindowId window, int delta)
{
    // The position comes from the stored cursor, so call SetCursorPos first if it matters.
    if (g_headless != nullptr)
        backend::OnMouseWheel(window, delta, g_headless->cursor.x, g_headless->cursor.y);
}

void InjectFocus(WindowId window, bool gained)
{
    if (g_headless != nullptr)
        backend::OnFocus(window, gained);
}

void InjectMinimised(WindowId window)
{
    if (g_headless != nullptr)
        backend::OnMinimised(window);
}

void InjectRestored(WindowId window)
{
    if (g_headless != nullptr)
        backend::OnRestored(window);
}

void InjectMaximised(WindowId window)
{
    if (g_headless != nullptr)
        backend::OnMaximised(window);
}

void InjectCloseBox(WindowId window)
{
    if (g_headless != nullptr)
        backend::OnCloseBox(window);
}

void InjectExposed(WindowId window)
{
    if (g_headless != nullptr)
        backend::OnExposed(window);
}

void SetKeyDown(int vk, bool down)
{
    if (g_headless != nullptr)
        backend::SetKeyHeld(vk, down);
}

// Changes what DesktopMode reports. It posts no WM_DISPLAYCHANGE and leaves the work area as it
// was.
void SetDesktop(int width, int height, int depth, int refreshRate)
{
    if (g_headless == nullptr)
        return;
    g_headless->desktopWidth = width;
    g_headless->desktopHeight = height;
    g_headless->depth = depth;
    g_headless->refresh = refreshRate;
}

void SetWorkArea(const Rect& area)
{
    if (g_headless != nullptr)
        g_headless->workArea = area;
}

void SetCursorPos(int x, int y)
{
    if (g_headless != nullptr)
        g_headless->cursor = {x, y};
}

void SetWindowUnderPointer(std::optional<WindowId> window)
{
    if (g_headless != nullptr)
        g_headless->windowUnderPointer = window;
}

// Returns the live list, which grows with later boxes and dies with the backend; copy it to keep
// it longer. The same holds for OpenedUrls.
const std::vector<MessageBoxRecord>& MessageBoxes()
{
    static const std::vector<MessageBoxRecord> none;
    return g_headless == nullptr ? none : g_headless->boxes;
}

void ClearMessageBoxes()
{
    if (g_headless != nullptr)
        g_headless->boxes.clear();
}

void SetMessageBoxAnswer(int answer)
{
    if (g_headless != nullptr)
        g_headless->answer = answer;
}

// Returns a copy; an empty string may mean no backend, nothing set, or empty text.
std::string ClipboardText() { return g_headless == nullptr ? std::string() : g_headless->clipboard; }

const std::vector<std::string>& OpenedUrls()
{
    static const std::vector<std::string> none;
    return g_headless == nullptr ? none : g_headless->openedUrls;
}

void ClearOpenedUrls()
{
    if (g_headless != nullptr)
        g_headless->openedUrls.clear();
}

} // namespace qg::platform::headless
