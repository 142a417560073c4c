#pragma once
// An adventure scene loaded from text, with an optional event table beside it, a profile and a
// fake view over synthetic pictures.
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/CXMLEventTable.h"
#include "tests/game/content/FakeSceneView.h"
#include "tests/game/content/GameContentFixture.h"

#include <memory>
#include <string>

class AdventureFixture : public GameContentFixture {
protected:
    // The scene from the body of its Adventure element; events, when given, become the event
    // table the scene and the profile use.
    CXMLAdventure& Load(const std::string& body, const std::string& events = "")
    {
        if (!events.empty())
            folder.Write("Data\\Scripts\\EventTable.xml", Document("<EventTable>" + events + "</EventTable>"));
        scene = std::make_unique<CXMLAdventure>();
        EXPECT_TRUE(scene->Load(Root("<Adventure>" + body + "</Adventure>")));
        return *scene;
    }
    // Sizes from the view's pictures, then the profile's state.
    void Refresh()
    {
        scene->ComputeObjectRects(view);
        scene->RefreshFromState(profile);
    }
    CAdventureObject& Object(const char* name)
    {
        CAdventureObject* object = scene->FindObject(Id(name));
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // The name of an object, or "none".
    static std::string Name(const CAdventureObject* object)
    {
        return object ? GetResourceName(object->m_id).c_str() : "none";
    }
    void Set(const char* name, int32_t state) { profile.SetState(Id(name), state); }

    CUserData profile;
    FakeSceneView view;
    std::unique_ptr<CXMLAdventure> scene;
};
