#pragma once
// An engine core started on the fake machine, windowed, with screens and layers that record
// what the engine does to them.
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGWnd.h"
#include "engine/sound/CQGSoundController.h"

class LogScreen : public CQGScreen {
public:
    LogScreen(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~LogScreen() override { m_log.push_back(m_name + " deleted"); }
    void Create() override { m_log.push_back(m_name + " create"); }
    void OnShow() override { m_log.push_back(m_name + " show"); }
    void OnClose() override { m_log.push_back(m_name + " close"); }
    void OnFadeInStart() override { m_log.push_back(m_name + " fade-in start"); }
    void OnFadeInDone() override { m_log.push_back(m_name + " fade-in done"); }
    void OnAppActivate(bool active) override { m_log.push_back(m_name + (active ? " app on" : " app off")); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A layer on the update list; it can spend time on the headless clock.
class ClockLayer : public CQGLayer {
public:
    ClockLayer() { Activate(0); }
    bool OnUpdate() override
    {
        ++updates;
        qg::platform::headless::AdvanceTime(cost);
        return redraw;
    }
    int updates = 0;
    uint32_t cost = 0;
    bool redraw = false;
};

class EngineFixture : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        ClearDeferredMessages();
        g_needsRedraw = false;
        g_screenChanged = false;
        g_soundOutputOpen = false;
        // Recording devices draw nothing, so the real self-test would always turn 3D off.
        Set3DCapabilityTestOverride([](qg::platform::VideoDevice& d) { return d.Has3D(); });
    }

    void TearDown() override
    {
        engine.reset();
        gameWnd.reset();
        hiddenWnd.reset();
        Set3DCapabilityTestOverride(nullptr);
        RuntimeFixture::TearDown();
    }

    void Start(bool fullScreen = false, int period = -1)
    {
        engine = std::make_unique<CQGEngine>();
        hiddenWnd = std::make_unique<CQGHiddenWnd>();
        gameWnd = std::make_unique<CQGGameWnd>();
        ASSERT_TRUE(hiddenWnd->Create());
        ASSERT_TRUE(engine->Init(hiddenWnd.get(), gameWnd.get(), fullScreen, period));
        PointAt(500, 400);
        PointerOverGame(true);
    }

    // The pointer at the game window's client coordinates.
    void PointAt(int x, int y) { PointAtClient(x, y, gameWnd ? gameWnd->m_hwnd : kNoWindow); }
    // Over the game window, or over another program's window that covers it.
    void PointerOverGame(bool over)
    {
        qg::platform::headless::SetWindowUnderPointer(over && gameWnd ? gameWnd->m_hwnd : kNoWindow);
    }

    int Presents() const { return engine->Inspect().presentCounter; }

    // Pushes a screen (transparent, no fade) and puts it on view at once, as the next draw would.
    template <class S>
    S* Stack(std::unique_ptr<S> screen)
    {
        S* raw = screen.get();
        engine->PushScreen(std::move(screen), true, false, false);
        engine->Draw(true);
        return raw;
    }

    std::vector<std::string> log;
    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<CQGHiddenWnd> hiddenWnd;
    std::unique_ptr<CQGGameWnd> gameWnd;
};
