/*
 * Runs the main menu: it stacks the menu's layers, greets the current player and starts the story.
 * Play passes a row of checks, each of which may push a dialog instead of starting, and OnNotify
 * tries again once a new player's name has been given. Entering the menu ends the play session and
 * leaving it for the story begins one, so time spent here is not counted as play. A session start
 * of 0 in the user data means that none is running.
 */
#include "game/screens/menus/CMenuScreen.h"

#include <algorithm>
#include <memory>

#include "engine/base/ProgramFolder.h"
#include "engine/layers/CLogoButton.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/PlayClock.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/app/CBaseApp.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuUserButton.h"
#include "game/screens/menus/CMoreGamesScreen.h"
#include "game/screens/menus/CNotifyDlg.h"
#include "game/screens/app/SaveRefusalNotice.h"
#include "game/screens/menus/COptionsDlg.h"
#include "game/screens/menus/CPostStoryDlg.h"
#include "game/screens/menus/CUserListDlg.h"
#include "game/screens/menus/CUserNameDlg.h"

namespace {

constexpr int kMusicFadeMs = 1100;
constexpr const char* kFirstScene = "BMB";

void StartMenuMusic(CQGHost* engine)
{
    CQGSoundController* sound = engine ? engine->GetSound() : nullptr;
    if (!sound)
        return;
    // The lower of the two values is used: a volume of 80 under a limit of 60 plays at 60.
    const int volume = std::min(sound->GetMusicVolume(), sound->GetMusicLimit());
    // The theme the splash sequence started plays on.
    sound->PlayStream(CQGStreamSlot::Music, MUSIC_MAINMENU, false, kMusicFadeMs, 0.0, 0.0, volume, false);
}

} // namespace

void EndPlaySession()
{
    CUserData* user = GetUserData();
    if (!user || user->GetSessionStart() == 0)
        return;
    // The time is folded in while the session start is still set. Clearing it afterwards makes a
    // second call return at the check above, so the same stretch is not added twice.
    user->FoldPlayTime(GetPlayClock());
    user->SetSessionStart(0);
}

// Leaves a running session alone; moving its start would lose the time since then.
void StartPlaySession()
{
    CUserData* user = GetUserData();
    // 0 means no session, so a session started at the clock's very base starts at 1 ms.
    if (user && user->GetSessionStart() == 0)
        user->SetSessionStart(std::max<uint32_t>(GetPlayClock(), 1));
}

void CMenuScreen::Create()
{
    for (const char* file : {"Data\\MainMenuBack.xml", "Data\\MainMenuMiddle.xml"}) {
        auto layer = std::make_unique<CQGLayer>(file);
        layer->SetKeepClock(true); // the pendulum swings on under a dialog
        AddLayer(std::move(layer));
    }
    auto front = std::make_unique<CMenuLayer>("Data\\MainMenuFrontStory.xml");
    front->SetKeepClock(true);
    m_frontLayer = AddLayer(std::move(front));
    CreateLogoButton();
    // Needs m_frontLayer, whose greeting button receives the name, so it comes after the front
    // layer is added.
    Greet();
    StartMenuMusic(GetHost());
    EndPlaySession();
}

void CMenuScreen::OnFadeInDone() { TellRefusedSave(GetHost()); }

// Adds a logo button when a logo picture lies in the program folder. The names are tried as JPG,
// PNG and BMP, and the first that loads wins; with none of them the menu has no such button.
void CMenuScreen::CreateLogoButton()
{
    if (!GetHost())
        return;
    bool loaded = false;
    for (const char* name : {"MenuLogo.JPG", "MenuLogo.PNG", "MenuLogo.BMP"}) {
        if (GetHost()->LoadImageFile(CQGString::ConcatText(GetProgramFolder(), name).c_str(), kLogoButtonImageId)) {
            loaded = true;
            break;
        }
    }
    if (!loaded)
        return;
    CQGImageInfo info;
    GetHost()->GetImageInfo(kLogoButtonImageId, info);
    // An empty address reaches the button as a null pointer rather than as an empty string.
    const CQGString address = GetPartnerUrl();
    // Placed by the picture's height, as the menu always did.
    AddLayer(std::make_unique<CLogoButton>(address.IsEmpty() ? nullptr : address.c_str()), 750 - info.height, 10);
}

void CMenuScreen::Greet()
{
    CUserData* user = GetUserData();
    if (m_frontLayer && m_frontLayer->m_playerButton && user)
        m_frontLayer->m_playerButton->SetPlayerName(user->GetName().c_str());
}

bool CMenuScreen::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_OPTIONS:
        GetHost()->PushScreen(std::make_unique<COptionsDlg>(nullptr), true, true, true);
        return true;
    case BTN_QUIT:
        QuitGame();
        return true;
    case BTN_MAIN_CHANGE_NAME:
        // Progress is saved before the player list opens, since another player may become the
        // current one there.
        SaveProgress();
        GetHost()->PushScreen(std::make_unique<CUserListDlg>(), true, true, true);
        return true;
    case BTN_MAIN_STORY:
        Play();
        return true;
    case BTN_MORE_GAMES:
        GetHost()->SwitchScreen(std::make_unique<CMoreGamesScreen>());
        return true;
    default:
        return false;
    }
}

// The order of the checks matters: a player must exist before a rejected file or a completed story
// can concern them. Only when all have passed does the session start and the music fade.
void CMenuScreen::Play()
{
    CUserData* user = GetUserData();
    CUserListData* players = GetUserList();
    if (!user || !players || !GetHost())
        return;
    // -1 stands for no current player, so a name is asked for first. m_playPending records that
    // the player wanted to play, and OnNotify picks this up.
    if (players->GetCurrentUser() == -1) {
        GetHost()->PushScreen(std::make_unique<CUserNameDlg>(), true, true, true);
        m_playPending = true;
        return;
    }
    if (user->GetFileRejected()) {
        // The mark is cleared before the notice is shown, so the next attempt to play gets past
        // this check instead of showing it again.
        user->SetFileRejected(false);
        GetHost()->PushScreen(std::make_unique<CNotifyDlg>("Data\\NotifyUserCorrupt.xml", false), true, true, true);
        m_playPending = true;
        return;
    }
    // A completed story is not resumed; the dialog takes over, and neither the session nor the
    // scene switch below is reached.
    if (user->GetState(ID_STORY_COMPLETED) == STATE_TRUE) {
        GetHost()->PushScreen(std::make_unique<CPostStoryDlg>(), true, true, false);
        return;
    }
    StartPlaySession();
    if (CQGSoundController* sound = GetHost()->GetSound())
        sound->StopMusic(kMusicFadeMs);
    // The first scene's visited state tells a returning player from a new one. The former goes
    // back to the saved current scene, the latter begins with the cut scene.
    if (user->GetState(GetSceneVisitedId(kFirstScene)) == STATE_TRUE)
        GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(user->GetCurrentScene().c_str()));
    else
        GetHost()->SwitchScreen(std::make_unique<CCutSceneAdventureScreen>());
}

// A chosen player only refreshes the greeting, and only the low 16 bits of arg1 are compared with
// BTN_OK. A new name resumes a pending start through the story command, so Play runs all its
// checks again from the top.
void CMenuScreen::OnNotify(int senderId, int event, intptr_t arg1, intptr_t, intptr_t)
{
    if (senderId == MSG_PLAYER_CHOSEN && static_cast<uint16_t>(arg1) == BTN_OK)
        Greet();
    else if (senderId == NEW_PLAYER_NAME && event == 0 && m_playPending)
        OnCommand(BTN_MAIN_STORY);
}
