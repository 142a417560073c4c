#pragma once
// The demo's hidden-object scenes played on the fake machine: the profile of the adventure
// fixture with a save folder of its own and a player who has just come from an adventure scene,
// the screen switched to as a hidden-object exit does, and clicks on the scene's objects.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "AdventureSceneFixture.h"
#include "HogScenePoints.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/hidden_object/CGameAdventureSceneAnimationsLayer.h"
#include "game/screens/hidden_object/CGameAdventureSceneLayer.h"
#include "game/screens/hidden_object/CGameAdventureUIBottomLayer.h"

class HogScreenFixture : public AdventureSceneFixture {
protected:
    void SetUp() override
    {
        AdventureSceneFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qghogXXXXXX").string();
        saves = mkdtemp(pattern.data());
        savedNames = g_appNames;
        g_appNames.sharedFolder = (saves.string() + "/").c_str();
        profile->Reset(7);
        profile->EnterScene("BMB");
        // The adventure scene's own first-visit steps are not what these tests look at.
        profile->SetState(Id("AUTOHINT_DIALOG_SHOWN"), STATE_TRUE);
        profile->SetState(Id("BMB_INTRO"), STATE_TRUE);
    }
    void TearDown() override
    {
        AdventureSceneFixture::TearDown();
        g_appNames = savedNames;
        std::error_code ignored;
        std::filesystem::remove_all(saves, ignored);
    }

    // The hidden-object screen of the code, switched to; its find list has come up and play has
    // started.
    CGameAdventureHOGScreen* Enter(const char* code, bool firstHint = false)
    {
        if (!firstHint)
            profile->SetState(ID_HOG_HINT, STATE_TRUE);
        CGameAdventureHOGScreen* screen = SwitchTo(code);
        Frames(2500);
        EXPECT_EQ(engine->GetTopScreen(), screen);
        return screen;
    }
    // The screen switched to, from the frame it is on the screen.
    CGameAdventureHOGScreen* SwitchTo(const char* code)
    {
        auto made = std::make_unique<CGameAdventureHOGScreen>(code);
        CGameAdventureHOGScreen* screen = made.get();
        engine->SwitchScreen(std::move(made));
        for (int t = 0; t < 3000 && engine->GetTopScreen() != screen; t += 20)
            Frame(20);
        EXPECT_EQ(engine->GetTopScreen(), screen);
        return screen;
    }
    CGameAdventureHOGScreen* Hog() const { return dynamic_cast<CGameAdventureHOGScreen*>(engine->GetTopScreen()); }
    CXMLGameScene* Scene() const { return Hog() ? Hog()->m_sceneLayer->m_scene : nullptr; }
    CSceneObject* Object(const char* name) const
    {
        CXMLGameScene* scene = Scene();
        for (int i = 0; scene && i < scene->GetObjectCount(); ++i)
            if (scene->GetObjectAt(i)->m_id == Id(name))
                return scene->GetObjectAt(i);
        return nullptr;
    }
    // A point of the object that the scene's hit test gives to it.
    QGPoint PointOf(CSceneObject* object) const
    {
        CGameAdventureSceneLayer* layer = Hog()->m_sceneLayer;
        if (const std::optional<QGPoint> p = PointTakenBy(*layer, *layer->m_scene, *object))
            return *p;
        ADD_FAILURE() << "no point of the object takes a click";
        return QGPoint{object->m_rect.left, object->m_rect.top};
    }
    void ClickObject(CSceneObject* object)
    {
        const QGPoint p = PointOf(object);
        Click(p.x, p.y);
    }
    // The objects still to find outside popups, in list order.
    std::vector<CSceneObject*> ToFind() const
    {
        std::vector<CSceneObject*> objects;
        CXMLGameScene* scene = Scene();
        for (int i = 0; scene && i < scene->GetObjectCount(); ++i) {
            CSceneObject* object = scene->GetObjectAt(i);
            if (object->m_toFind && object->m_visible && !object->IsInPopup())
                objects.push_back(object);
        }
        return objects;
    }
    bool SaveExists(const char* code) const
    {
        return std::filesystem::exists(saves / ("7_A" + std::to_string(GetSceneIndex(code)) + ".sav"));
    }

    std::filesystem::path saves;
    CQGAppNames savedNames;
};
