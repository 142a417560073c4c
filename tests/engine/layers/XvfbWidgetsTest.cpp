// On a real X display (run by ctest under Xvfb): two text entries on a screen built in code,
// in the game window. Typing and clicks go in as SDL events and come through the platform's
// translation, the window procedure and the engine's input routing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGWnd.h"
#include "platform/Events.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "tests/engine/display/TextFixtures.h"

namespace {

// Counts the Enter presses that reach the screen, which shows that Return typed into a focused
// entry is passed on to the screen as well.
class EntryScreen : public CQGScreen {
public:
    void Create() override {}
    void OnEnterKey() override { ++enters; }
    int enters = 0;
};

// Queues SDL events addressed to one window. Nothing reacts to them until Pump runs, so a test can
// queue a whole sequence and have it handled in order. SDL_PushEvent copies the event, which is
// why the locals here may go out of scope.
class Events {
public:
    explicit Events(uint32_t window) : m_window(window) {}
    // keysym.mod stays zero, so a modifier has to be held through its own events: Ctrl+Z is a Ctrl
    // press, a tap of Z, then the Ctrl release.
    void Key(SDL_Keycode sym, SDL_Scancode scancode, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = m_window;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    }
    void Tap(SDL_Keycode sym, SDL_Scancode scancode)
    {
        Key(sym, scancode, true);
        Key(sym, scancode, false);
    }
    void Text(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = m_window;
        // The event was zeroed and the copy stops one byte short of the buffer, so the text stays
        // terminated; longer text is cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // The pointer moves to the spot first, then the left button goes down and up there.
    void Click(int x, int y)
    {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = m_window;
        move.motion.x = x;
        move.motion.y = y;
        SDL_PushEvent(&move);
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = m_window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }

private:
    uint32_t m_window;
};

// What the main loop does between frames: the platform's messages to the window procedure,
// then the deferred input to the engine.
void Pump()
{
    qg::platform::Message m;
    // Empties the queue before the deferred input is handed over, so one Pump covers everything
    // pushed so far.
    while (qg::platform::PeekMessage(m))
        qg::platform::DispatchMessage(m);
    ProcessDeferredMessages();
}

} // namespace

TEST(XvfbWidgets, TextEntriesTakeRealTypingAndAClickMovesTheFocus)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Sdl));
    SetWindowClassNames("QGWidgetsTest");
    ASSERT_TRUE(RegisterWindowClasses());
    // Declared outside the block below because the entries are given only a raw pointer to it; it
    // has to outlive them.
    auto font = UniformFont(8, 16, 8);
    // The software path: the X server's GL holds memory the leak checker cannot name.
    const bool savedHardware = g_settings.hardwareAcceleration;
    g_settings.hardwareAcceleration = false;
    {
        // Locals are destroyed in reverse order, so the engine goes before the two windows whose
        // pointers Init receives.
        CQGHiddenWnd hidden;
        CQGGameWnd window;
        CQGEngine engine;
        ASSERT_TRUE(hidden.Create());
        ASSERT_TRUE(engine.Init(&hidden, &window, false, -1));
        auto* sdlWindow = static_cast<SDL_Window*>(qg::platform::GetNativeWindow(window.m_hwnd));
        ASSERT_NE(sdlWindow, nullptr);

        auto owned = std::make_unique<EntryScreen>();
        // The engine takes ownership of the screen on the push; this pointer is good until
        // DeleteAllScreens.
        EntryScreen* screen = owned.get();
        engine.PushScreen(std::move(owned), true, false, false);
        auto* root = new CQGLayer;
        screen->AddLayer(std::unique_ptr<CQGLayer>(root));
        root->Activate(0);
        CQGTextEntryLayer* entries[2];
        // The entries are placed at (100, 100) and (100, 200) in the root layer.
        for (int i = 0; i < 2; ++i) {
            auto entry = std::make_unique<CQGTextEntryLayer>(200, 20, 12, true);
            entry->SetTextLook(font.get(), 0, 255);
            entry->SetFrameColours(0, 0, 0);
            entries[i] = root->AddTextEntryChild(std::move(entry), 100, 100 + 100 * i);
        }
        // The first entry has the focus without a click, so the typing below goes to it.
        ASSERT_TRUE(entries[0]->HasFocus());
        engine.Draw(true); // the pushed screen joins the stack and is drawn

        Events events(SDL_GetWindowID(sdlWindow));
        // The text goes from "Hello" to "Hell" with Backspace, and Ctrl+Z brings the "o" back as
        // the selection from 4 to 5. Return must leave the text alone.
        events.Text("Hello");
        events.Tap(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        events.Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
        events.Tap(SDLK_z, SDL_SCANCODE_Z);
        events.Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
        events.Tap(SDLK_RETURN, SDL_SCANCODE_RETURN);
        Pump();
        EXPECT_EQ(std::string(entries[0]->GetText().c_str()), "Hello");
        EXPECT_EQ(entries[0]->GetSelectionStart(), 4) << "the restored letter is selected";
        EXPECT_EQ(entries[0]->GetSelectionEnd(), 5);
        EXPECT_EQ(screen->enters, 1);

        // This point is 50 right of and 10 below the second entry's corner. The text is queued
        // behind the click, so it lands there only if the press has already moved the focus.
        events.Click(150, 210);
        events.Text("xy");
        Pump();
        EXPECT_TRUE(entries[1]->HasFocus());
        EXPECT_FALSE(entries[0]->HasFocus());
        EXPECT_EQ(std::string(entries[1]->GetText().c_str()), "xy");
        EXPECT_EQ(engine.GetDragLayer(), nullptr) << "the release ended the press's drag";

        engine.DeleteAllScreens(false);
    }
    g_settings.hardwareAcceleration = savedHardware;
    qg::platform::Shutdown();
}
