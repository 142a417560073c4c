// On a real X display (run by ctest under Xvfb): the demo's engine test screen, built from the
// program folder's archives in a started engine, takes real clicks and typing as SDL events
// through the platform's translation, the window procedure and the engine's input routing.
#include <gtest/gtest.h>

#include <memory>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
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

namespace {

class TestScreen : public CQGScreen {
public:
    void Create() override
    {
        auto owned = std::make_unique<CQGLayer>("Data\\EngineTest.xml");
        if (!owned->GetContent())
            return;
        layer = AddLayer(std::move(owned), 0, 0); // builds the file's runtime objects
    }
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return false;
    }
    CQGLayer* layer = nullptr;
    std::vector<int> commands;
};

void Push(SDL_Event e) { SDL_PushEvent(&e); }

void Click(uint32_t window, int x, int y)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = window;
    move.motion.x = x;
    move.motion.y = y;
    Push(move);
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
}

void Type(uint32_t window, const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
}

// One pass of the main loop: the platform's messages to the window procedure, the deferred
// input to the engine, then a frame.
void Loop(CQGEngine& engine)
{
    qg::platform::Message m;
    while (qg::platform::PeekMessage(m))
        qg::platform::DispatchMessage(m);
    ProcessDeferredMessages();
    engine.Update(engine.GetGameTime() + 20, 20);
    engine.Draw(false);
}

QGPoint Centre(const CQGLayer* child)
{
    const QGRect& r = child->GetOwnDrawnRect();
    return QGPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

TEST(XvfbWidgets, TheEngineTestScreenTakesRealClicksAndTyping)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Sdl));
    SetWindowClassNames("QGEngineTestScreen");
    ASSERT_TRUE(RegisterWindowClasses());
    const std::string savedFolder = GetProgramFolder().c_str();
    SetProgramFolder((std::string(QG_PROGRAM_DIR) + "/").c_str());
    // The software path: the X server's GL holds memory the leak checker cannot name.
    const bool savedHardware = g_settings.hardwareAcceleration;
    g_settings.hardwareAcceleration = false;
    {
        // The engine outlives nothing of its windows.
        CQGHiddenWnd hidden;
        CQGGameWnd game;
        CQGEngine engine;
        ASSERT_TRUE(hidden.Create());
        ASSERT_TRUE(engine.Init(&hidden, &game, false, -1));
        auto* sdlWindow = static_cast<SDL_Window*>(qg::platform::GetNativeWindow(game.m_hwnd));
        ASSERT_NE(sdlWindow, nullptr);
        const uint32_t window = SDL_GetWindowID(sdlWindow);

        auto* screen = new TestScreen;
        engine.PushScreen(std::unique_ptr<CQGScreen>(screen), false, false, false);
        for (int i = 0; i < 10; ++i)
            Loop(engine);
        ASSERT_NE(screen->layer, nullptr);
        ASSERT_NE(screen->layer->GetContent(), nullptr) << "the test screen's layer file is in Resources.vqr";

        const int buttonId = GetResourceId("BTN_ENGINE_TEST");
        CQGLayer* button = screen->layer->FindChild(buttonId);
        ASSERT_NE(button, nullptr);
        QGPoint p = Centre(button);
        Click(window, p.x, p.y);
        for (int i = 0; i < 5; ++i)
            Loop(engine);
        EXPECT_NE(std::find(screen->commands.begin(), screen->commands.end(), buttonId), screen->commands.end())
            << "button at " << p.x << "," << p.y;

        auto* box = dynamic_cast<CQGCheckBoxLayer*>(screen->layer->FindChild(GetResourceId("CHECKBOX_ENGINE_TEST")));
        ASSERT_NE(box, nullptr);
        p = Centre(box);
        Click(window, p.x, p.y);
        for (int i = 0; i < 5; ++i)
            Loop(engine);
        EXPECT_TRUE(box->IsChecked());

        auto* entry = dynamic_cast<CQGTextEntryLayer*>(screen->layer->FindChild(GetResourceId("TEXTENTRY_ENGINE_TEST")));
        ASSERT_NE(entry, nullptr);
        const QGPoint at = entry->GetScreenPosition();
        Click(window, at.x + 5, at.y + 5);
        Loop(engine);
        Type(window, "42"); // the entry's bitmap font draws digits
        for (int i = 0; i < 5; ++i)
            Loop(engine);
        EXPECT_TRUE(entry->HasFocus());
        EXPECT_EQ(std::string(entry->GetText().c_str()), "42");

        engine.DeleteAllScreens(false);
    }
    g_settings.hardwareAcceleration = savedHardware;
    SetProgramFolder(savedFolder.c_str());
    qg::platform::Shutdown();
}
