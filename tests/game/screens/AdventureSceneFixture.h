#pragma once
// An adventure scene layer over a scene model read from text, with the screen's other layers
// beside it on the host screen and the profile made for the test. The layer records the events
// it raises instead of sending them into the demo's event table; a test may answer each one
// (changing the profile as the table would) and say whether it changed the game state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "game/content/GameContent.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/shared/CHintZoomLayer.h"

struct Raised {
    int32_t type;
    int32_t target;
    bool closing;
    friend bool operator==(const Raised&, const Raised&) = default;
};

class RecordingSceneLayer : public CGameAdventureLayer {
public:
    RecordingSceneLayer(CGameTopLayer* top, CGameAdventureButtonLayer* buttons, CHintZoomLayer* zoom, CXMLAdventure* scene)
        : CGameAdventureLayer("TST", CAdventureSceneLayers{top, buttons, zoom, nullptr}, scene)
    {
    }
    bool RaiseEvent(int32_t type, int32_t target) override
    {
        raised.push_back({type, target, IsClosing()});
        const bool changed = answer && answer(type, target);
        if (changed)
            RefreshScene();
        return changed;
    }
    std::vector<Raised> raised;
    std::function<bool(int32_t, int32_t)> answer;
    // The exit the scene was left by, which the adventure screen would take.
    const CAdventureNavigation* leftBy = nullptr;

protected:
    void LeaveBy(const CAdventureNavigation& exit) override { leftBy = &exit; }
};

class AdventureSceneFixture : public GameScreenFixture {
protected:
    void SetUp() override
    {
        GameScreenFixture::SetUp();
        // The game's loaders and condition names, as the program installs them.
        CQGConditionCompiler::Install();
        InstallConditionNames();
        InstallGameXmlContent();
        if (!GetUserData()) {
            CreateUserData();
            ownsProfile = true;
        }
        profile = GetUserData();
    }
    void TearDown() override
    {
        // The layers leave the scene (and raise its end events) while the profile still exists.
        if (engine)
            engine->DeleteAllScreens(false);
        GameScreenFixture::TearDown();
        if (ownsProfile)
            DestroyUserData();
        SetGameXmlContentFactory(nullptr);
    }

    static int32_t Id(const char* name) { return GetResourceId(name); }

    // A picture registered under the name's id, opaque where opaque(x, y) says.
    int32_t Picture(const char* name, int width, int height, std::function<bool(int, int)> opaque = nullptr)
    {
        std::unique_ptr<CQGImage> image = CQGImage::NewOffscreen32(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->Row(y)[4 * x + 3] = !opaque || opaque(x, y) ? 255 : 0;
        const int32_t id = Id(name);
        engine->GetDisplay()->RegisterImage(id, std::move(image));
        return id;
    }

    // The scene from the body of its Adventure element, the layer's own content from the
    // body of its Layer element (the shared adventure content is always included).
    RecordingSceneLayer* Open(const std::string& sceneBody, const std::string& layerBody = "")
    {
        scene = std::make_unique<CXMLAdventure>();
        CQGXMLParseResult result;
        const std::string text = "<Adventure>" + sceneBody + "</Adventure>";
        CQGXMLElement root = CQGXMLElement::ParseDocument(text.c_str(), &result);
        EXPECT_EQ(result.error, 0) << text;
        scene->Load(root);

        auto topLayer = std::make_unique<CGameTopLayer>();
        auto zoomLayer = std::make_unique<CHintZoomLayer>();
        auto buttonLayer = std::make_unique<CGameAdventureButtonLayer>(buttonsFile.c_str());
        auto sceneLayer =
            std::make_unique<RecordingSceneLayer>(topLayer.get(), buttonLayer.get(), zoomLayer.get(), scene.get());
        GiveContent(*sceneLayer, "<Layer><Include Src=\"\\Data\\Adventures\\Common.xml\"/>" + layerBody + "</Layer>");
        auto barLayer = std::make_unique<CGameAdventureUILayer>(sceneLayer.get(), topLayer.get());
        sceneLayer->ConnectInventoryBar(barLayer.get());
        topLayer->SetReceiver(barLayer.get());
        layer = host->AddLayer(std::move(sceneLayer));
        bar = host->AddLayer(std::move(barLayer));
        buttons = host->AddLayer(std::move(buttonLayer));
        top = host->AddLayer(std::move(topLayer));
        zoom = host->AddLayer(std::move(zoomLayer));
        host->ActivateLayers(engine->GetGameTime());
        Frame(20);
        return layer;
    }

    // The scene is left: the layer is destroyed as a screen switch destroys it. The recording
    // layer is kept (torn down, not deleted) so that a test can read what it raised.
    std::unique_ptr<CQGLayer> Leave() { return Remove(layer); }
    // Takes a top layer out of the host screen after tearing it down.
    std::unique_ptr<CQGLayer> Remove(CQGLayer* which)
    {
        std::unique_ptr<CQGLayer> taken = host->TakeLayer(which);
        if (taken)
            taken->Destroy();
        return taken;
    }

    void Press(int x, int y)
    {
        engine->OnMouseMove(0, x, y);
        engine->OnLButtonDown(1, x, y);
    }
    void Release(int x, int y) { engine->OnLButtonUp(0, x, y); }
    void Move(int x, int y) { engine->OnMouseMove(1, x, y); }

    void Set(const char* name, int32_t state) { profile->SetState(Id(name), state); }
    std::vector<Raised> RaisedOf(int32_t type) const
    {
        std::vector<Raised> out;
        for (const Raised& r : layer->raised)
            if (r.type == type)
                out.push_back(r);
        return out;
    }

    CUserData* profile = nullptr;
    bool ownsProfile = false;
    // The button bar's layer file; a test that needs the hint flight takes the game's own.
    std::string buttonsFile = "Data\\TestNoButtons.xml";
    std::unique_ptr<CXMLAdventure> scene;
    RecordingSceneLayer* layer = nullptr;
    CGameTopLayer* top = nullptr;
    CHintZoomLayer* zoom = nullptr;
    CGameAdventureButtonLayer* buttons = nullptr;
    CGameAdventureUILayer* bar = nullptr;
};
