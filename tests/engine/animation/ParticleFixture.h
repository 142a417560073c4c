#pragma once
// A layer on a screen with an engine whose display can be opened on the recording video
// device (3D or software), for particle engines and emitters. Notifications are recorded;
// the random generator is seeded per test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EffectFixture.h"
#include "engine/animation/CQGParticleEmitter.h"
#include "engine/animation/CQGParticleEngine.h"
#include "platform/Random.h"
#include "tests/engine/display/DisplayFixture.h"

class ParticleFixture : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        qg::platform::SeedRandom(1);
        engine = std::make_unique<CQGEngine>();
        g_engine = engine.get();
        SetEngineHost(engine.get());
        engine->GetDisplay()->SetVideoDevice(device);
        screen = std::make_unique<NoticeScreen>(notices);
        screen->SetHost(engine.get());
        layer = std::make_unique<NoticeLayer>(notices);
        layer->Attach(engine.get(), screen.get(), nullptr, 0, 0);
        layer->Activate(engine->GetGameTime());
    }
    void TearDown() override
    {
        layer->Destroy();
        layer.reset();
        screen.reset();
        g_engine = nullptr;
        SetEngineHost(nullptr);
        engine.reset();
        DisplayFixture::TearDown();
    }

    // Opens the engine's display on the recording device and begins a frame.
    void OpenDisplay(bool threeD)
    {
        device->has3D = threeD;
        ASSERT_EQ(Open(false, false, engine->GetDisplay()), 0);
        ASSERT_EQ(engine->GetDisplay()->m_direct3DActive, threeD);
        ASSERT_TRUE(engine->GetDisplay()->BeginScene(true, false));
        device->draws.clear();
    }

    // Moves the game clock to t and runs one layer update.
    void At(int t)
    {
        engine->SetGameTime(t);
        layer->Update(t);
    }

    // A still emitter: one particle per emission at the origin, life 10 s, interval 50 ms.
    static CQGParticleEmitter* StillEmitter()
    {
        auto* e = new CQGParticleEmitter(0);
        e->m_interval = 50;
        e->m_clusterCount = 1;
        e->m_particleLifeMin = e->m_particleLifeMax = 10000;
        e->m_startDelay = 0;
        return e;
    }

    static std::vector<int> Ages(const CQGParticleEmitter& e)
    {
        std::vector<int> ages;
        for (const CQGParticleState* p = e.Particles(); p; p = p->next)
            ages.push_back(p->age);
        return ages;
    }

    std::vector<Notice> notices;
    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<NoticeScreen> screen;
    std::unique_ptr<NoticeLayer> layer;
};
