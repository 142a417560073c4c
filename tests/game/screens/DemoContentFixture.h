#pragma once
// The screens' fixture with the game's content loaders and condition names installed, so a
// screen reads the demo's own story files (map, goals, event table) from the program folder,
// and the profile holding the story's initial states.
#include "GameDataFixture.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "game/content/CUserData.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"

class DemoContentFixture : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        CQGConditionCompiler::Install();
        InstallConditionNames();
        InstallGameXmlContent();
        profile = GetUserData();
        profile->LoadInitialStates();
    }
    void TearDown() override
    {
        GameDataFixture::TearDown();
        SetGameXmlContentFactory(nullptr);
    }
    void Set(const char* name, int32_t state) { profile->SetState(GetResourceId(name), state); }

    CUserData* profile = nullptr;
};
