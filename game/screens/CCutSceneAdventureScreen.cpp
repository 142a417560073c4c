/*
 * Moves the player on to the adventure scene the profile names, through a callback layer. Without
 * an engine or a profile the switch does not happen.
 */
#include "game/screens/CCutSceneAdventureScreen.h"

#include <memory>

#include "engine/layers/CQGHost.h"
#include "game/content/CUserData.h"
#include "game/screens/CFirstFrameLayer.h"
#include "game/screens/CGameAdventureScreen.h"

void CCutSceneAdventureScreen::Create()
{
    AddLayer(std::make_unique<CFirstFrameLayer>([this] {
        CUserData* user = GetUserData();
        if (m_engine && user)
            m_engine->SwitchScreen(std::make_unique<CGameAdventureScreen>(user->GetCurrentScene().c_str()));
    }));
}
