#pragma once
// An engine core that is never started, for its game time and input lists, plus layers and
// screens that record what happens to them, and what the engine's display is asked to draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGEngine.h"
#include "tests/engine/display/DrawRecorder.h"

struct DrawCall {
    std::string what; // "image", "clear", "fill", "line"
    QGRect rect;
    int alpha = 0;
    bool clipped = false;
    QGRect clip;
};

class LogLayer : public CQGLayer {
public:
    // The tests lay hit areas as if drawn.
    using CQGLayer::SetOwnDrawnRect;
    LogLayer(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~LogLayer() override { m_log.push_back(m_name + " deleted"); }
    void Draw() override
    {
        m_log.push_back(m_name + " draw");
        if (drawRect.right > drawRect.left)
            FillRect(drawRect, 0);
    }
    void OnVisibleChanged() override { m_log.push_back(m_name + " visible"); }
    void OnEnabledChanged() override { m_log.push_back(m_name + " enabled"); }
    void OnFadeDone() override { m_log.push_back(m_name + " fade done"); }
    bool OnTimer(int id, int index, int parameter) override
    {
        m_log.push_back(m_name + " timer " + std::to_string(id) + "/" + std::to_string(index) + "/" +
                        std::to_string(parameter));
        return keepTimer;
    }
    bool OnLButtonDown(unsigned, int x, int y) override { return Button("ldown", x, y); }
    bool OnRButtonDown(unsigned, int x, int y) override { return Button("rdown", x, y); }
    bool OnRButtonDblClk(unsigned, int x, int y) override { return Button("rdbl", x, y); }
    bool OnCommand(int id) override
    {
        m_log.push_back(m_name + " command " + std::to_string(id));
        return handles;
    }

    bool keepTimer = true;
    bool handles = false;
    QGRect drawRect{};

protected:
    bool Button(const char* what, int x, int y)
    {
        m_log.push_back(m_name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
        return handles;
    }
    std::vector<std::string>& m_log;
    std::string m_name;
};

class BareScreen : public CQGScreen {
public:
    void Create() override {}
    void OnFadeInDone() override { ++fadeInDone; }
    int fadeInDone = 0;
};

// Brings the screen's fade alpha to alpha the way the engine's fade-in does: a 255 ms fade,
// stepped alpha ms after its start.
inline void FadeScreenTo(CQGScreen& screen, int alpha)
{
    bool closed = false;
    screen.StartFadeIn(255, 0);
    screen.StepFade(0, closed);
    screen.StepFade(alpha, closed);
}

class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<CQGEngine>();
        g_needsRedraw = false;
        g_screenChanged = false;
        // Layers not yet attached draw on the running engine's display too.
        SetEngineHost(engine.get());
        recorder = std::make_unique<DrawRecorder>(*engine->GetDisplay());
        recorder->onDraw = [this](const CQGDrawCall& call) { Record(call); };
    }

    void TearDown() override
    {
        recorder.reset();
        SetEngineHost(nullptr);
        g_screenChanged = false;
        engine.reset();
    }

    // Every call as one entry of draws; an image's rect is its source rect (empty at its place
    // when it has none).
    virtual void Record(const CQGDrawCall& call)
    {
        switch (call.kind) {
        case CQGDrawCall::Kind::Image: {
            DrawCall d{"image", QGRect{call.x, call.y, call.x, call.y}, call.alpha, call.clip.has_value(),
                       call.clip.value_or(QGRect{})};
            if (call.source)
                d.rect = *call.source;
            draws.push_back(d);
            break;
        }
        case CQGDrawCall::Kind::Clear: draws.push_back({"clear", call.rect, 255, false, {}}); break;
        case CQGDrawCall::Kind::Fill: draws.push_back({"fill", call.rect, call.alpha, false, {}}); break;
        case CQGDrawCall::Kind::Line: draws.push_back({"line", QGRect{call.width, 0, 0, 0}, call.alpha, false, {}}); break;
        }
    }

    // A top layer of screen, attached and activated at the current game time.
    template <class L>
    L* AddTop(CQGScreen& screen, L* layer, int x = 0, int y = 0)
    {
        screen.SetHost(engine.get());
        screen.AddLayer(std::unique_ptr<L>(layer), x, y);
        layer->Activate(engine->GetGameTime());
        return layer;
    }

    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<DrawRecorder> recorder;
    std::vector<std::string> log;
    std::vector<DrawCall> draws;
};
