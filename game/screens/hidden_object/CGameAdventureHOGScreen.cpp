/*
 * Runs one hidden-object play from entry to exit. Create stacks the layers, which reach each other
 * through this screen's public pointers, and then restores or deals the find list. The scene layer
 * reports completion to CompleteHogScene, which credits the reward, and ReturnToAdventure switches
 * the screen. Three flags order the rest: m_finished stops paid hints and the scene save,
 * m_leaving admits one return, and m_menuOpen pairs the dimmed overlay with the menu or pause
 * screen above it.
 */
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"

#include <algorithm>
#include <memory>

#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/QGTime.h"
#include "game/content/CUserData.h"
#include "game/content/GameMessage.h"
#include "game/content/HogSceneSave.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/map_journal/CAdventureMapScreen.h"
#include "game/screens/app/CBaseApp.h"
#include "game/screens/shared/CCoinButton.h"
#include "game/screens/hidden_object/CGameAdventureSceneAnimationsLayer.h"
#include "game/screens/hidden_object/CGameAdventureSceneLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/hidden_object/CGameAdventureUIBottomLayer.h"
#include "game/screens/menus/CGameMenuScreen.h"
#include "game/screens/menus/CGamePauseScreen.h"
#include "game/screens/shared/CGamePausedLayer.h"
#include "game/screens/map_journal/CGoalScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/map_journal/CJournalScreen.h"
#include "game/content/CSaveFolder.h"
#include "game/screens/app/SaveRefusalNotice.h"

namespace {

// The in-game menu's kind for a hidden-object scene.
constexpr int32_t kHogMenuType = 12;
constexpr int kPausedAlpha = 220;
constexpr int kPausedFadeMs = 500;
constexpr int kFirstHintDelayMs = 2000;
constexpr int kCoinHintDelayMs = 10000;

} // namespace

CGameAdventureHOGScreen::CGameAdventureHOGScreen(const char* sceneCode)
    : m_sceneName(sceneCode ? sceneCode : ""), m_sceneIndex(GetSceneIndex(m_sceneName.c_str()))
{
}

CGameAdventureHOGScreen::~CGameAdventureHOGScreen() = default;

void CGameAdventureHOGScreen::Create()
{
    CUserData* user = GetUserData();
    if (user) {
        user->EnterScene(m_sceneName.c_str());
        // The solved count is reduced to two cases: 0 stays 0, while 1, 2 or 7 all give 1. Without
        // a profile m_visit keeps its 0.
        m_visit = std::clamp(user->GetSolvedCount(m_sceneName.c_str()), 0, 1);
    }

    m_sceneLayer = AddLayer(std::make_unique<CGameAdventureSceneLayer>(m_sceneName.c_str(), m_visit));
    m_sceneLayer->CreatePopupLayers();
    m_animLayer = AddLayer(std::make_unique<CGameAdventureSceneAnimationsLayer>(m_sceneLayer));
    // The two layers need each other: the animations layer takes the scene layer in its
    // constructor, so the scene layer is made first and is handed its partner here.
    m_sceneLayer->AttachAnimationsLayer(m_animLayer);
    m_pausedLayer = AddLayer(std::make_unique<CGamePausedLayer>());
    m_pausedLayer->SetVisible(false);
    m_bottomLayer = AddLayer(std::make_unique<CGameAdventureUIBottomLayer>(m_sceneLayer));

    if (user && user->GetState(ID_HOG_HINT) == UNDEFINED) {
        m_hintZoomLayer = AddLayer(std::make_unique<CHintZoomLayer>());
        // The state is set as soon as the zoom layer is made, not when a hint is shown, so a
        // player who leaves before the timer fires does not get the hints at the next visit. When
        // the state is already set, m_hintZoomLayer stays null.
        user->SetState(ID_HOG_HINT, STATE_TRUE);
        m_sceneLayer->AddTimer(kHogHintTimer, kFirstHintDelayMs, 1, 0);
    }

    // A successful load has already filled the scene and its find slots, and its true result tells
    // DealItems to keep them; false makes it deal a new list.
    m_sceneLayer->DealItems(LoadSceneSave());
    StartSceneMusic(m_sceneIndex);
    // The save may go only after it has been read. OnClose writes a new one if the scene is still
    // unfinished, so a finished scene leaves none for the next visit to restore.
    DeleteSceneSave();
}

void CGameAdventureHOGScreen::OnFadeInDone() { TellRefusedSave(GetHost()); }

// ---------------------------------------------------------------------------------------------
// The scene save

bool CGameAdventureHOGScreen::LoadSceneSave()
{
    CUserData* user = GetUserData();
    if (!user || !m_sceneLayer->m_scene)
        return false;
    return ReadHogSceneSave(user->GetSaveFilePath(m_sceneIndex).c_str(), user->GetProfileNumber(),
                            *m_sceneLayer->m_scene, m_sceneLayer->m_findSlots);
}

bool CGameAdventureHOGScreen::WriteSceneSave()
{
    CUserData* user = GetUserData();
    if (!user || !m_sceneLayer || !m_sceneLayer->m_scene)
        return false;
    return WriteHogSceneSave(user->GetSaveFilePath(m_sceneIndex).c_str(), user->GetProfileNumber(),
                             *m_sceneLayer->m_scene, m_sceneLayer->m_findSlots);
}

void CGameAdventureHOGScreen::DeleteSceneSave()
{
    if (CUserData* user = GetUserData())
        GameSaveFolder().Delete(user->GetSaveFilePath(m_sceneIndex));
}

// ---------------------------------------------------------------------------------------------
// Completion and leaving

void CGameAdventureHOGScreen::CompleteHogScene()
{
    // Both FinishScene and CompleteScene of the scene layer lead here, and a second pass would
    // credit the reward again.
    if (m_finished)
        return;
    m_finished = true;
    if (m_sceneLayer)
        m_sceneLayer->ResetRoundCounters();
    if (m_bottomLayer && m_bottomLayer->m_coinButton)
        m_bottomLayer->m_coinButton->SetEnabled(false);
    const CHogReward reward = m_sceneLayer && m_sceneLayer->m_scene ? m_sceneLayer->m_scene->GetVisitReward(m_visit)
                                                                   : CHogReward{};
    // A reward item of -1 is passed on with the count 0, whatever count the reward carries.
    if (CUserData* user = GetUserData())
        user->CompleteHog(m_sceneName.c_str(), reward.item, reward.item == -1 ? 0 : reward.count);
}

void CGameAdventureHOGScreen::ReturnToAdventure()
{
    // The call can come from FinishScene or from the end of a found object's flight, and the
    // bottom band raises the same flag before it switches; whichever comes first makes the only
    // switch.
    if (m_leaving)
        return;
    m_leaving = true;
    CUserData* user = GetUserData();
    // The first scene's code serves both when there is no profile and when the profile names no
    // current scene.
    const CQGString scene = user ? user->GetCurrentScene() : CQGString(kFirstSceneCode);
    if (GetHost())
        GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(scene.IsEmpty() ? kFirstSceneCode : scene.c_str()));
    PlaySoundEffect(OGG_HO_END);
}

void CGameAdventureHOGScreen::OnClose()
{
    SaveAfterPlay();
    // A save written for a finished scene would bring the completed play back at the next visit.
    if (!m_finished)
        WriteSceneSave();
}

// ---------------------------------------------------------------------------------------------
// Commands, dialogs and the focus

bool CGameAdventureHOGScreen::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_MENU_PAUSE:
        // A screen that is already leaving is not dimmed, but m_menuOpen is set all the same: it
        // keeps OnAppActivate from opening the pause over the menu until OnActiveChanged clears
        // it.
        if (!m_leaving)
            m_pausedLayer->StartDim(kPausedAlpha, kPausedFadeMs);
        m_menuOpen = true;
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CGameMenuScreen>(kHogMenuType, this), true, true, true);
        return true;
    case BTN_MAP:
        // The map, journal and goal screens do not set m_menuOpen. While one of them is on top,
        // the test of the top screen in ShowPause keeps the pause screen away.
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CAdventureMapScreen>(m_sceneIndex, true),
                                 false, false, true);
        return true;
    case BTN_JOURNAL:
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CJournalScreen>(m_sceneName.c_str(), true), false, false, true);
        return true;
    case BTN_GUIDE:
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CGoalScreen>(), true, true, true);
        return true;
    case BTN_HINT: {
        CUserData* user = GetUserData();
        // The coin button sends the command only while it holds a coin; a press without one
        // changes nothing.
        if (!user || user->GetHintCoins() <= 0 || m_finished)
            return true;
        // The coin is paid before the hint is shown, and the panel gets the count read back from
        // the profile: with 3 coins it is told 2.
        user->SetHintCoins(user->GetHintCoins() - 1);
        m_bottomLayer->ShowHintCoins(user->GetHintCoins(), true);
        m_sceneLayer->ShowHint();
        PlaySoundEffect(OGG_STORY_HOG_HINT_USED);
        return true;
    }
    default:
        return false;
    }
}

void CGameAdventureHOGScreen::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t)
{
    if (senderId == MSG_DIALOG_RESULT) {
        // For a dialog result arg1 is the pressed button and arg2 the title string of the dialog,
        // which tells leaving the play from quitting the program. Any answer but yes leaves the
        // play as it is.
        if (arg1 != BTN_YES)
            return;
        if (arg2 == STRING_EXIT_CONFIRM_TITLE) {
            StopMusic(1100);
            if (g_app)
                g_app->OnSplashFinished();
        } else if (arg2 == STRING_QUIT_CONFIRM_TITLE) {
            if (g_app)
                g_app->RequestQuit();
        }
        return;
    }
    // The end of a zoom is recognised by sender or by event. Only the zoom opened with
    // kHogHintTimer starts the wait of 10000 ms for the coin hint; the coin zoom is opened with -1
    // in that place, so the chain stops there.
    const bool zoomEnded = senderId == MSG_HINT_ZOOM_ENDED || event == MSG_HINT_ZOOM_ENDED;
    if (zoomEnded && arg2 == kHogHintTimer && m_sceneLayer)
        m_sceneLayer->AddTimer(kHogCoinHintTimer, kCoinHintDelayMs, 1, 0);
}

void CGameAdventureHOGScreen::OnAppActivate(bool active)
{
    if (!active && !m_menuOpen)
        ShowPause();
}

void CGameAdventureHOGScreen::ShowPause()
{
    if (!GetHost() || !IsActive() || GetHost()->GetTopScreen() != this)
        return;
    if (!m_leaving)
        m_pausedLayer->StartDim(kPausedAlpha, kPausedFadeMs);
    m_menuOpen = true;
    GetHost()->PushScreen(std::make_unique<CGamePauseScreen>(), true, true, false);
}

void CGameAdventureHOGScreen::OnActiveChanged()
{
    // Being active again with m_menuOpen set means that the menu or the pause screen has closed.
    // Clearing the flag lets the next loss of focus open the pause again.
    if (IsActive() && m_menuOpen) {
        if (!m_leaving)
            m_pausedLayer->Hide();
        m_menuOpen = false;
    }
}
