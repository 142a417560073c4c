/*
 * Sends the player back to the adventure scene named in the profile. With no profile, or one whose
 * current scene is empty, kFirstSceneCode is used, so the new screen gets a non-empty fallback
 * code.
 */
#include "game/screens/CGameAdventureHOGScreen.h"

#include <memory>

#include "engine/layers/CQGHost.h"
#include "game/content/CUserData.h"
#include "game/screens/CFirstFrameLayer.h"
#include "game/screens/CGameAdventureScreen.h"

void CGameAdventureHOGScreen::Create()
{
    AddLayer(std::make_unique<CFirstFrameLayer>([this] {
        CUserData* user = GetUserData();
        const CQGString scene = user ? user->GetCurrentScene() : CQGString(kFirstSceneCode);
        m_engine->SwitchScreen(std::make_unique<CGameAdventureScreen>(scene.IsEmpty() ? kFirstSceneCode : scene.c_str()));
    }));
}
