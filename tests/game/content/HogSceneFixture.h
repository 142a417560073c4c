#pragma once
// Hidden-object scenes read from text through the game's loader factory, and pictures made in
// memory that the layer's image lookups find by id, so drawing and hit tests run without a
// display.
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/LayerDisplayCalls.h"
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
        GetLayerDisplayCalls().getImage = [this](int id) -> CQGImage* {
            auto it = pictures.find(id);
            return it == pictures.end() ? nullptr : it->second.get();
        };
    }
    void TearDown() override
    {
        ResetLayerDisplayCalls();
        pictures.clear();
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
        pictures[Id(name)] = std::move(image);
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

    std::map<int32_t, std::unique_ptr<CQGImage>> pictures;
    CQGLayer layer;
    CUserData profile;
};
