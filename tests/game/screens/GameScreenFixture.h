#pragma once
// The engine started on the fake machine over the built program folder, with the game's
// identifier table, so screens and layers read the demo's own layer files. A host screen at
// the bottom of the stack records what dialogs report to it; frames move the fake clock.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGXMLElement.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayerContent.h"
#include "game/content/ResourceIdTable.h"
#include "tests/engine/runtime/EngineFixture.h"

struct Report {
    int sender;
    int event;
    intptr_t arg1;
    intptr_t arg2;
    friend bool operator==(const Report&, const Report&) = default;
};

// A screen that keeps every notification it receives.
class HostScreen : public CQGScreen {
public:
    void Create() override
    {
        base = AddLayer(std::make_unique<CQGLayer>());
    }
    void OnNotify(int sender, int event, intptr_t arg1, intptr_t arg2, intptr_t) override
    {
        reports.push_back({sender, event, arg1, arg2});
    }
    CQGLayer* base = nullptr;
    std::vector<Report> reports;
};

// A layer that keeps every notification it receives.
class ListenerLayer : public CQGLayer {
public:
    void OnNotify(int sender, int event, intptr_t arg1, intptr_t arg2, intptr_t) override
    {
        reports.push_back({sender, event, arg1, arg2});
    }
    std::vector<Report> reports;
};

class GameScreenFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        InstallResourceIdTable();
        savedFolder = GetProgramFolder().c_str();
        SetProgramFolder((std::string(QG_PROGRAM_DIR) + "/").c_str());
        Start();
        host = new HostScreen;
        engine->PushScreen(std::unique_ptr<CQGScreen>(host), false, false, false);
        Frame(20);
    }
    void TearDown() override
    {
        if (engine)
            engine->DeleteAllScreens(false);
        EngineFixture::TearDown();
        SetProgramFolder(savedFolder.c_str());
    }

    void Frame(int ms)
    {
        Advance(static_cast<uint32_t>(ms));
        engine->Update(engine->GetGameTime() + ms, ms);
        engine->Draw(false);
    }
    void Frames(int ms, int step = 20)
    {
        for (int t = 0; t < ms; t += step)
            Frame(step);
    }
    // A dialog pushed the way the game pushes them: transparent, dimming, fading in.
    void PushDialog(CQGScreen* dialog)
    {
        engine->PushScreen(std::unique_ptr<CQGScreen>(dialog), true, true, true);
        Frames(500);
    }
    void Click(int x, int y)
    {
        PointAt(x, y);
        engine->OnMouseMove(0, x, y);
        Frame(20);
        engine->OnLButtonDown(1, x, y);
        Frame(20);
        engine->OnLButtonUp(0, x, y);
        Frame(20);
    }
    // A layer content read from the text of a layer file; the layer given it owns it.
    static void GiveContent(CQGLayer& layer, const std::string& xml)
    {
        auto content = std::make_unique<CQGLayerContent>();
        CQGXMLParseResult result;
        CQGXMLElement root = CQGXMLElement::ParseDocument(xml.c_str(), &result);
        EXPECT_EQ(result.error, 0) << xml;
        EXPECT_TRUE(content->Load(root));
        layer.AdoptContent(std::move(content));
    }
    // The centre of what a widget drew last frame, in screen pixels.
    static QGPoint Centre(const CQGLayer* layer)
    {
        const QGRect r = layer->GetDrawnRect();
        return QGPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    HostScreen* host = nullptr;
    std::string savedFolder;
};
