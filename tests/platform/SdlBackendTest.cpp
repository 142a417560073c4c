// The SDL backend under SDL's offscreen video driver (ctest sets SDL_VIDEODRIVER=offscreen).
#include "platform/Clipboard.h"
#include "platform/Codepage1252.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/SystemMetrics.h"
#include "platform/Window.h"
#include "platform/sdl/SdlKeyMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace qg::platform;

namespace {

// Leaves everything to the default handling, so the tests see what the backend itself does.
intptr_t Proc(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

// Starts the SDL backend with one visible window for each test and shuts it down afterwards. Tests
// push raw SDL events with the helpers and then compare the messages that Collect takes from the
// queue.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still calls Shutdown.
        if (!Init(Backend::Sdl))
            GTEST_SKIP() << "SDL video not available";
        // CS_DBLCLKS is what lets a second quick press arrive as a double-click message.
        ASSERT_TRUE(RegisterWindowClass("MossbrookManor", CS_DBLCLKS, Proc, 50));
        WindowDesc d;
        d.className = "MossbrookManor";
        // The title is given in Windows-1252, where 0xE9 is the accented e. The space after it
        // also ends the hex escape.
        d.title = "Caf\xE9 Manor";
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        // The description takes the outer size, so two frame widths, and for the height also the
        // caption, are added around a client area of 1024 x 768.
        d.width = 1024 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
        d.height = 768 + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
        window = CreateWindow(d);
        ASSERT_NE(window, kNoWindow);
        sdlWindow = static_cast<SDL_Window*>(GetNativeWindow(window));
        ASSERT_NE(sdlWindow, nullptr);
        Collect(); // what showing the window brought
    }
    void TearDown() override { Shutdown(); }

    // Empties the message queue and returns what it held, in order. With a filter the other
    // messages are removed too and are lost to later calls. Nothing is dispatched, so the window
    // procedure does not act on what is collected here.
    std::vector<Message> Collect(uint32_t only = 0)
    {
        std::vector<Message> out;
        Message m;
        while (PeekMessage(m))
            if (only == 0 || m.message == only)
                out.push_back(m);
        return out;
    }

    // Queues one key event for the current window. The modifier field stays zero and a pushed
    // event does not change SDL's own keyboard state, so the backend can learn that Alt or Ctrl is
    // held only from earlier pushed key events.
    void PushKey(SDL_Keycode sym, SDL_Scancode sc, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(sdlWindow);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
    }

    // Queues a left press and its release at the same point. SDL's click count stays zero, so a
    // double click has to be worked out from the presses themselves.
    void PushClick(int x, int y)
    {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(sdlWindow);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }

    WindowId window = kNoWindow;
    // Belongs to the window above and must be fetched again whenever that window is recreated.
    SDL_Window* sdlWindow = nullptr;
};

} // namespace

TEST_F(SdlBackendTest, TheWindowHasTheClientSizeAndUtf8Title)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // The same letter in UTF-8: 0xE9 has become the two bytes C3 A9.
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Caf\xC3\xA9 Manor");
    ASSERT_TRUE(SetWindowTitle(window, "Mossbrook Manor"));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Mossbrook Manor");
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetDesktopDepth(), 0);
}

TEST_F(SdlBackendTest, SdlEventsBecomeWindowMessages)
{
    // The order matters: Return goes down and up while Alt is held, which turns its messages into
    // the WM_SYS kind.
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, true);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, false);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(sdlWindow);
    std::strcpy(text.text.text, "\xC3\xA9");
    SDL_PushEvent(&text);
    std::vector<Message> got = Collect();
    std::vector<std::pair<uint32_t, uintptr_t>> keys;
    // Keeps the key and character messages, whose numbers lie between these two, and drops the
    // rest, such as mouse or paint messages.
    for (const Message& m : got)
        if (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR)
            keys.emplace_back(m.message, m.wParam);
    // Left Alt arrives as the general VK_MENU. The Return press brings WM_SYSCHAR 13 without any
    // text event, and the UTF-8 text C3 A9 comes out as the single character 0xE9.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13},
        {WM_SYSKEYUP, VK_RETURN}, {WM_SYSKEYUP, VK_MENU},     {WM_CHAR, 0xE9},
    };
    EXPECT_EQ(keys, expected);

    PushClick(40, 50);
    // One pixel away from the first click, which is still near enough to count as a double click.
    PushClick(41, 50);
    std::vector<uint32_t> buttons;
    for (const Message& m : Collect())
        if (m.message >= WM_LBUTTONDOWN && m.message <= WM_LBUTTONDBLCLK)
            buttons.push_back(m.message);
    // The double-click message takes the place of the second WM_LBUTTONDOWN and does not come in
    // addition to it.
    EXPECT_EQ(buttons, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(sdlWindow);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    // Closing is only a request at this point: the message is collected and not dispatched, so the
    // window stays.
    std::vector<Message> commands = Collect(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<uintptr_t>(SC_CLOSE));
}

TEST_F(SdlBackendTest, ASignalClosesTheWindowOrEndsTheLoop)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the same variable can be pushed again below.
    SDL_PushEvent(&quit);
    std::vector<Message> commands = Collect(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, window);
    EXPECT_EQ(commands[0].wParam, static_cast<uintptr_t>(SC_CLOSE));

    // With no window left to receive SC_CLOSE, the same event must end the message loop through
    // WM_QUIT.
    ASSERT_TRUE(DestroyWindow(window));
    SDL_PushEvent(&quit);
    Message m;
    bool sawQuit = false;
    // Reads the queue to its end, since destroying the window may have left other messages ahead
    // of WM_QUIT.
    while (PeekMessage(m))
        sawQuit = sawQuit || m.message == WM_QUIT;
    EXPECT_TRUE(sawQuit);
}

// Checks the key mapping on its own, without a window. Letters and digits map to their ASCII
// codes, both Enter keys share VK_RETURN, left and right modifiers keep separate codes, and an
// unknown key gives 0. The keysym 0xF6 on the semicolon's scancode shows that punctuation goes by
// scancode.
TEST(SdlKeyMap, MapsKeysToVirtualKeys)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode sc;
        int vk;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},          {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},          {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},   {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT}, {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_LSHIFT}, {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_RCONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_LMENU}, {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        // Punctuation follows its place on the keyboard, whatever the layout prints on it.
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1}, {0xF6, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS}, {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl::VkFromSdlKey(c.sym, c.sc), c.vk) << SDL_GetKeyName(c.sym);
    // The extended flag is what tells the right Alt key from the left one.
    EXPECT_TRUE(sdl::IsExtendedKey(SDL_SCANCODE_RALT));
    EXPECT_FALSE(sdl::IsExtendedKey(SDL_SCANCODE_LALT));
}

TEST_F(SdlBackendTest, CtrlLettersAndReturnGiveTheEditingCharacters)
{
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* text; // what text input may bring along; Ctrl keeps it out
    } letters[] = {
        {SDLK_c, SDL_SCANCODE_C, "c"},
        {SDLK_v, SDL_SCANCODE_V, "v"},
        {SDLK_x, SDL_SCANCODE_X, "x"},
        {SDLK_z, SDL_SCANCODE_Z, "z"},
    };
    PushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
    // Each letter is sent as press, text, release, with Ctrl held throughout. If the text were let
    // through, the plain letter would show up next to its control character.
    for (const auto& l : letters) {
        PushKey(l.sym, l.scancode, true);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = SDL_GetWindowID(sdlWindow);
        std::strcpy(text.text.text, l.text);
        SDL_PushEvent(&text);
        PushKey(l.sym, l.scancode, false);
    }
    // Ctrl has to be up before the last V, or its text would be kept out as well.
    PushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    PushKey(SDLK_v, SDL_SCANCODE_V, true); // without Ctrl the letter comes from text input
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(sdlWindow);
    std::strcpy(text.text.text, "v");
    SDL_PushEvent(&text);

    std::vector<uintptr_t> chars;
    std::vector<uintptr_t> keys;
    for (const Message& m : Collect()) {
        if (m.message == WM_CHAR)
            chars.push_back(m.wParam);
        else if (m.message == WM_KEYDOWN)
            keys.push_back(m.wParam);
    }
    // Ctrl with a letter gives the letter's low five bits: 'c' is 0x63, and 0x63 & 0x1F is 3. In
    // the same way v, x and z give 22, 24 and 26. Return gives 13 from the key press alone.
    EXPECT_EQ(chars, (std::vector<uintptr_t>{3, 22, 24, 26, 13, 'v'}));
    EXPECT_EQ(keys, (std::vector<uintptr_t>{VK_CONTROL, 'C', 'V', 'X', 'Z', VK_RETURN, 'V'}));
}

TEST_F(SdlBackendTest, ClipboardTextIsWindows1252OnOurSide)
{
    // In Windows-1252 0x80 is the euro sign, which takes the three bytes E2 82 AC in UTF-8.
    if (!SetClipboardText("caf\xE9 \x80"))
        GTEST_SKIP() << "no clipboard under this video driver";
    // SDL hands over a string that the caller must release with SDL_free.
    char* raw = SDL_GetClipboardText();
    ASSERT_NE(raw, nullptr);
    EXPECT_STREQ(raw, "caf\xC3\xA9 \xE2\x82\xAC");
    SDL_free(raw);
    // Sets the clipboard through SDL directly, as text from another program would arrive. The
    // first character takes three bytes but must become a single question mark.
    ASSERT_EQ(SDL_SetClipboardText("\xE6\x97\xA5 ok"), 0);
    std::string text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, "? ok") << "characters outside the code page";
}

// Alt+Enter makes the window again while Alt and Return are down: their releases come for a
// window that is gone. They must still count, or the new window would take every key as one
// with Alt held and type nothing.
TEST_F(SdlBackendTest, KeysReleasedWhileTheirWindowWasMadeAgainAreUp)
{
    // Must be read before the window is destroyed, because the late releases carry this id.
    const Uint32 oldId = SDL_GetWindowID(sdlWindow);
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, true);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(Collect(WM_SYSCHAR).size(), 1u);
    // A negative state means the key is down, so Alt counts as held when the window goes away.
    ASSERT_LT(GetKeyState(VK_MENU), 0);

    WindowDesc d;
    // The class registered in SetUp is still there after its window is destroyed.
    d.className = "MossbrookManor";
    d.title = "Manor";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    d.width = 1024;
    d.height = 768;
    DestroyWindow(window);
    window = CreateWindow(d);
    ASSERT_NE(window, kNoWindow);
    sdlWindow = static_cast<SDL_Window*>(GetNativeWindow(window));
    // PushKey would stamp these releases with the new window's id, so they are built by hand with
    // the old one.
    for (SDL_Keycode sym : {SDLK_RETURN, SDLK_LALT}) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.windowID = oldId;
        e.key.state = SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sym == SDLK_LALT ? SDL_SCANCODE_LALT : SDL_SCANCODE_RETURN;
        SDL_PushEvent(&e);
    }
    // Lets the backend work through the releases before the key states are read.
    Collect();
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_RETURN), 0);

    PushKey(SDLK_v, SDL_SCANCODE_V, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(sdlWindow);
    std::strcpy(text.text.text, "v");
    SDL_PushEvent(&text);
    std::vector<uintptr_t> chars;
    // A character typed with Alt is marked by adding 0x1000, so a stuck Alt would show as 0x1076
    // instead of 0x76, the plain 'v'.
    for (const Message& m : Collect())
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR)
            chars.push_back(m.message == WM_CHAR ? m.wParam : 0x1000 + m.wParam);
    EXPECT_EQ(chars, (std::vector<uintptr_t>{'v'}));
}
