#pragma once
// Hidden-object scenes read from text through the game's loader factory, and pictures made in
// memory and registered with the display of an engine that is never started, where the layer's
// image lookups find them by id, so drawing and hit tests run without a window.
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGameScene.h"
#include "tests/game/content/GameContentFixture.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class HogSceneFixture : public GameContentFixture {
protected:
    void SetUp() override
    {
        GameContentFixture::SetUp();
        // The layer is never attached: it finds its pictures on the running engine's display.
        engine = std::make_unique<CQGEngine>();
        SetEngineHost(engine.get());
    }
    void TearDown() override
    {
        pictures.clear();
        SetEngineHost(nullptr);
        engine.reset();
        GameContentFixture::TearDown();
    }

    std::unique_ptr<CXMLGameScene> Scene(const std::string& body)
    {
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(Document("<Scene>" + body + "</Scene>").c_str()));
        auto* scene = dynamic_cast<CXMLGameScene*>(loader.get());
        EXPECT_NE(scene, nullptr) << body;
        if (scene)
            loader.release();
        return std::unique_ptr<CXMLGameScene>(scene);
    }

    // A transparent picture of the size with an opaque rectangle (all of it when none is given).
    void Picture(const char* name, int width, int height, QGRect opaque = {0, 0, -1, -1})
    {
        auto image = std::make_unique<CQGImage>();
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        if (opaque.right < 0)
            opaque = QGRect{0, 0, width, height};
        for (int y = opaque.top; y < opaque.bottom; ++y)
            for (int x = opaque.left; x < opaque.right; ++x)
                image->Row(y)[4 * x + 3] = 255;
        pictures[Id(name)] = engine->GetDisplay()->RegisterImage(Id(name), std::move(image));
    }

    // The object whose image has the name (the first in list order).
    static CSceneObject* Find(const CXMLGameScene& scene, const char* name)
    {
        for (int i = 0; i < scene.GetObjectCount(); ++i)
            if (scene.GetObjectAt(i)->m_id == Id(name))
                return scene.GetObjectAt(i);
        return nullptr;
    }
    static std::set<int32_t> ToFind(const CXMLGameScene& scene)
    {
        std::set<int32_t> indices;
        for (int i = 0; i < scene.GetObjectCount(); ++i)
            if (scene.GetObjectAt(i)->m_toFind)
                indices.insert(i);
        return indices;
    }

    std::unique_ptr<CQGEngine> engine;
    // Owned by the engine's display.
    std::map<int32_t, CQGImage*> pictures;
    CQGLayer layer;
    CUserData profile;
};
