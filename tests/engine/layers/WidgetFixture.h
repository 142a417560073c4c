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
        LayerDisplayCalls& c = GetLayerDisplayCalls();
        c.getImage = [this](int id) -> CQGImage* {
            auto it = images.find(id);
            return it == images.end() ? nullptr : it->second.get();
        };
        c.drawImage = [this](int x, int y, CQGImage* image, int alpha, const QGRect*, const QGRect* source,
                             const CQGMatrix* matrix) {
            QGRect s = source ? *source : QGRect{0, 0, image->GetWidth(), image->GetHeight()};
            std::string name = "offscreen";
            for (auto& [id, owned] : images)
                if (owned.get() == image)
                    name = names[id];
            int left = x + (matrix ? static_cast<int>(matrix->tx()) : 0);
            int top = y + (matrix ? static_cast<int>(matrix->ty()) : 0);
            drawn.push_back({name, s, alpha, left, top});
            return QGRect{left, top, left + s.right - s.left, top + s.bottom - s.top};
        };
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

    // A 32-bit image of the given size registered under id.
    CQGImage* AddImage(int id, int width, int height, const std::string& name)
    {
        auto image = std::make_unique<CQGImage>();
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        CQGImage* raw = image.get();
        images[id] = std::move(image);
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

    std::map<int, std::unique_ptr<CQGImage>> images;
    std::map<int, std::string> names;
    std::vector<Drawn> drawn;
    std::unique_ptr<CommandScreen> screen;
};
