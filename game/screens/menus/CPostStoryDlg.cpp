/*
 * Asks how to go on after a finished story and leads to one of two screens. Create picks the layer
 * by the journal share. OnCommand accepts the first answer, starts the play session and fades the
 * music, then either enters the profile's current scene or resets the story and shows the opening.
 */
#include "game/screens/menus/CPostStoryDlg.h"

#include <memory>

#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/shared/LayerTextItem.h"

namespace {

constexpr int kMusicFadeMs = 1100;

} // namespace

const char* CPostStoryDlg::LayerFileFor(int32_t percent)
{
    return percent > 99 ? "Data\\PostStoryJournalComplete.xml" : "Data\\PostStoryJournalIncomplete.xml";
}

void CPostStoryDlg::Create()
{
    const CUserData* user = GetUserData();
    // Without a profile the share counts as 0. A share of 99 still takes the incomplete layer and
    // has its number written in; at 100 the other layer is used and no text is formatted.
    const int32_t percent = user ? GetJournalPercent(*user) : 0;
    m_layer = AddLayer(std::make_unique<CQGLayer>(LayerFileFor(percent)));
    if (percent <= 99)
        FormatLayerText(m_layer->GetContent(), TEXT_TITLE, {percent});
}

bool CPostStoryDlg::OnCommand(int commandId)
{
    if (commandId != BTN_YES && commandId != BTN_NO)
        return false;
    CUserData* user = GetUserData();
    if (m_done || !GetHost() || !user)
        return true;
    m_done = true;
    StartPlaySession();
    StopMusic(kMusicFadeMs);
    if (commandId == BTN_YES) {
        GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(user->GetCurrentScene().c_str()));
        return true;
    }
    // Detached before the restart, so the finished result is already free of this profile when its
    // story begins again.
    if (CHighScoreData* scores = GetHighScores())
        scores->DetachStoryRow(user->GetProfileNumber());
    user->RestartStory();
    GetHost()->SwitchScreen(std::make_unique<CCutSceneAdventureScreen>());
    return true;
}
