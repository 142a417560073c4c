/*
 * Gives tests full control of time: nothing advances until At sets the clock and updates the
 * layer. Notices sent to the layer or the screen land in one shared list, in order of arrival. The
 * engine is also installed globally, so only one fixture can be live at a time.
 */
#pragma once
// A layer on a screen with an engine whose game time the tests move, recording the
// notifications effects send up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"

// The receiver is "screen" or "layer". The last argument of OnNotify is not recorded, so
// comparisons cannot see it.
struct Notice {
    std::string to;
    int sender;
    int event;
    intptr_t arg1;
    intptr_t arg2;
    friend bool operator==(const Notice&, const Notice&) = default;
};

class NoticeScreen : public CQGScreen {
public:
    explicit NoticeScreen(std::vector<Notice>& log) : m_log(log) {}
    void Create() override {}
    void OnNotify(int sender, int event, intptr_t a1, intptr_t a2, intptr_t) override
    {
        m_log.push_back({"screen", sender, event, a1, a2});
    }

private:
    std::vector<Notice>& m_log;
};

class NoticeLayer : public CQGLayer {
public:
    explicit NoticeLayer(std::vector<Notice>& log) : m_log(log) {}
    void OnNotify(int sender, int event, intptr_t a1, intptr_t a2, intptr_t) override
    {
        m_log.push_back({"layer", sender, event, a1, a2});
    }

private:
    std::vector<Notice>& m_log;
};

class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<CQGEngine>();
        // The global engine and host are set before the screen and layer are built.
        g_engine = engine.get();
        SetEngineHost(engine.get());
        screen = std::make_unique<NoticeScreen>(notices);
        screen->SetHost(engine.get());
        layer = std::make_unique<NoticeLayer>(notices);
        layer->Attach(engine.get(), screen.get(), nullptr, 0, 0);
        layer->Activate(engine->GetGameTime());
    }
    void TearDown() override
    {
        // The layer goes first, while its screen and engine still exist.
        layer->Destroy();
        layer.reset();
        screen.reset();
        g_engine = nullptr;
        SetEngineHost(nullptr);
        engine.reset();
    }

    // Moves the game clock to t and runs one layer update.
    void At(int t)
    {
        engine->SetGameTime(t);
        layer->Update(t);
    }

    // Declared first so that it outlives the screen and layer, which hold references to it.
    std::vector<Notice> notices;
    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<NoticeScreen> screen;
    std::unique_ptr<NoticeLayer> layer;
};
