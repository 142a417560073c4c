/*
 * Supplies the music, the caption file and the following screen to the cut scene base class, which
 * decides when each is used. The next screen is built at the moment the scene ends, so it takes
 * the profile's current scene as it is then.
 */
#include "game/screens/story/CCutSceneAdventureScreen.h"

#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"

void CCutSceneAdventureScreen::PlayMusic()
{
    if (CQGSoundController* sound = GetHost() ? GetHost()->GetSound() : nullptr)
        sound->PlayMusicTracks(MUSIC_TRAVEL_2, MUSIC_TRAVEL_PAD, 0, 2200, 1.0, 21.5);
}

std::unique_ptr<CCutSceneTextLayer> CCutSceneAdventureScreen::CreateTextLayer()
{
    return std::make_unique<CCutSceneTextLayer>("Data\\AdventureCutScene.xml");
}

std::unique_ptr<CQGScreen> CCutSceneAdventureScreen::CreateNextScreen()
{
    const CUserData* user = GetUserData();
    // Without a profile there is no current scene to ask for, so the fixed scene name is used.
    return std::make_unique<CGameAdventureScreen>(user ? user->GetCurrentScene().c_str() : "BMB");
}
