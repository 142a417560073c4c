#pragma once
// Widgets on a screen of an engine that is never started: strip images of given sizes, a
// recorder of the pictures drawn (with the rectangles they cover, so hit tests work after a
// frame), the headless backend's pointer for drags, and a screen that logs the commands and
// notifications it receives. Input goes through the engine's routing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LayerFixture.h"
#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGImage.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

class CommandScreen : public CQGScreen {
public:
    explicit CommandScreen(std::vector<std::string>& log) : m_log(log) {}
    void Create() override {}
    bool OnCommand(int id) override
    {
        m_log.push_back("command " + std::to_string(id));
        return false;
    }
    bool OnCommandDblClk(int id) override
    {
        m_log.push_back("dblclk " + std::to_string(id));
        return false;
    }
    void OnNotify(int sender, int event, intptr_t a1, intptr_t a2, intptr_t) override
    {
        m_log.push_back("notify " + std::to_string(sender) + " " + std::to_string(event) + " " + std::to_string(a1) +
                        " " + std::to_string(a2));
    }

private:
    std::vector<std::string>& m_log;
};

struct Drawn {
    std::string image; // the name given to AddImage, "offscreen" for others
    QGRect source;
    int alpha;
    int x, y; // where the source's top-left corner lands, for translations
};

class WidgetFixture : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        screen = std::make_unique<CommandScreen>(log);
        screen->SetHost(engine.get());
    }

    void TearDown() override
    {
        screen.reset();
        LayerFixture::TearDown();
        qg::platform::Shutdown();
    }

    // Pictures go to drawn by the name given to AddImage; the rest as LayerFixture records them.
    void Record(const CQGDrawCall& call) override
    {
        if (call.kind != CQGDrawCall::Kind::Image) {
            LayerFixture::Record(call);
            return;
        }
        const CQGImage* image = call.image;
        QGRect s = call.source ? *call.source : QGRect{0, 0, image->width, image->height};
        std::string name = "offscreen";
        for (auto& [id, registered] : images)
            if (registered == image)
                name = names[id];
        int left = call.x + (call.matrix ? static_cast<int>(call.matrix->tx()) : 0);
        int top = call.y + (call.matrix ? static_cast<int>(call.matrix->ty()) : 0);
        drawn.push_back({name, s, call.alpha, left, top});
    }

    // A 32-bit image of the given size registered under id.
    CQGImage* AddImage(int id, int width, int height, const std::string& name)
    {
        auto image = std::make_unique<CQGImage>();
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        CQGImage* raw = engine->GetDisplay()->RegisterImage(id, std::move(image));
        images[id] = raw;
        names[id] = name;
        return raw;
    }

    // A top layer of the screen at (x, y), attached and activated.
    template <class L>
    L* Add(L* layer, int x = 0, int y = 0)
    {
        screen->AddLayer(std::unique_ptr<L>(layer), x, y);
        layer->Activate(engine->GetGameTime());
        return layer;
    }

    // One frame of drawing: the drawn rectangles the hit tests use are made here.
    void Frame()
    {
        drawn.clear();
        screen->Render();
    }

    // The pointer moves to (x, y), then the next frame is drawn.
    void MoveTo(int x, int y)
    {
        qg::platform::headless::SetCursorPos(x, y);
        engine->OnMouseMove(0, x, y);
        Frame();
    }
    void Press(int x, int y)
    {
        MoveTo(x, y);
        engine->OnLButtonDown(1, x, y);
        Frame();
    }
    void Release(int x, int y)
    {
        qg::platform::headless::SetCursorPos(x, y);
        engine->OnLButtonUp(0, x, y);
        Frame();
    }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }

    // Registered with the engine's display, which owns them.
    std::map<int, CQGImage*> images;
    std::map<int, std::string> names;
    std::vector<Drawn> drawn;
    std::unique_ptr<CommandScreen> screen;
};
