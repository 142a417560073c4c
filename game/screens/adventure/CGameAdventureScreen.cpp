/*
 * Runs one adventure scene as a screen: it builds the scene's layers, wires them together, and
 * stands between them and the host. Button commands arrive in OnCommand, which asks the scene
 * layer to act or pushes another screen; layers and dialogs report back through OnNotify, where
 * dialog answers are told apart by their tag. Game events go to the user data, and the scene is
 * refreshed when FireEvent returns true. The raw layer pointers are set in Create, so the other
 * methods rely on it having run. Leaving for another scene replaces the whole screen.
 */
#include "game/screens/adventure/CGameAdventureScreen.h"

#include <memory>

#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/CAdventureNavigation.h"
#include "game/content/EventVocabulary.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/app/CBaseApp.h"
#include "game/screens/map_journal/CAdventureMapScreen.h"
#include "game/screens/adventure/CCharacterTextLayer.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/menus/CGameMenuScreen.h"
#include "game/screens/menus/CGamePauseScreen.h"
#include "game/screens/shared/CGamePausedLayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/map_journal/CGoalScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/map_journal/CJournalScreen.h"
#include "game/screens/app/SaveRefusalNotice.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/menus/CQuickSceneJumpDlg.h"
#include "game/screens/story/CStoryWinScreen.h"

namespace {

// The in-game menu's kind for an adventure scene.
constexpr int32_t kAdventureMenuType = 11;
// The paused overlay's alpha and fade.
constexpr int kPausedAlpha = 220;
constexpr int kPausedFadeMs = 500;
// While a voice-over plays the music is lowered to this percentage.
constexpr int kVoiceDuckLevel = 60;

// Lets callers test one pointer, whether it is the host or its sound controller that is missing.
CQGSoundController* Sound(CQGHost* engine) { return engine ? engine->GetSound() : nullptr; }

} // namespace

CGameAdventureScreen::CGameAdventureScreen(const char* sceneCode) : m_sceneName(sceneCode ? sceneCode : "") {}

// Brings the level back from 60 to 100, so the lowering for voices does not outlast the scene.
CGameAdventureScreen::~CGameAdventureScreen()
{
    if (CQGSoundController* sound = Sound(GetHost())) {
        sound->StopVoiceOver();
        sound->SetVoiceDuckLevel(100);
    }
}

// The user data enters the scene before any layer is built, so the layers are created with this
// scene already current.
void CGameAdventureScreen::Create()
{
    CUserData* user = GetUserData();
    if (user)
        user->EnterScene(m_sceneName.c_str());

    auto top = std::make_unique<CGameTopLayer>();
    auto hintZoom = std::make_unique<CHintZoomLayer>();
    auto buttons = std::make_unique<CGameAdventureButtonLayer>("Data\\GameButtons.xml");
    auto journal = std::make_unique<CJournalElementLayer>("Data\\JournalElement.xml");
    // The scene and the inventory bar need each other. The scene is built first, the bar takes it
    // in its constructor, and ConnectInventoryBar then closes the circle.
    auto scene = std::make_unique<CGameAdventureLayer>(
        m_sceneName.c_str(), CAdventureSceneLayers{top.get(), buttons.get(), hintZoom.get(), journal.get()});
    auto bar = std::make_unique<CGameAdventureUILayer>(scene.get(), top.get());
    scene->ConnectInventoryBar(bar.get());
    top->SetReceiver(bar.get());
    // The plain pointers have to be taken now, as the moves into AddLayer leave the local owners
    // empty.
    m_topLayer = top.get();
    m_hintZoomLayer = hintZoom.get();
    m_buttonLayer = buttons.get();
    m_sceneLayer = scene.get();
    m_journalElementLayer = journal.get();
    m_inventoryBar = bar.get();

    // The order of the list is the drawing order, bottom to top.
    AddLayer(std::move(scene));
    AddLayer(std::move(journal));
    // Placed above the scene and the journal element but below the bar, the buttons and the top
    // layer, so the overlay covers only the first two.
    m_pausedLayer = AddLayer(std::make_unique<CGamePausedLayer>());
    m_pausedLayer->SetVisible(false);
    AddLayer(std::move(bar));
    AddLayer(std::move(buttons));
    AddLayer(std::move(top));
    AddLayer(std::move(hintZoom));
    m_journalElementLayer->SetVisible(false);

    // A charge saved for this scene means the skip button was already in use, so it is started
    // again; otherwise its instructions are hidden.
    if (user && user->GetSkipCharge(m_sceneName.c_str()) > 0)
        m_buttonLayer->StartSkipButton(m_sceneName.c_str());
    else
        m_buttonLayer->ShowSkipInstructions(false);
    m_inventoryBar->UpdateArrows();

    if (CQGSoundController* sound = Sound(GetHost()))
        sound->SetVoiceDuckLevel(kVoiceDuckLevel);
    StartSceneMusic(GetSceneIndex(m_sceneName.c_str()));

    // Raised last, because the event may lead to a refresh, which needs the finished layers. No
    // item is held on entry, hence the -1.
    if (user && user->FireEvent(EVENT_ENTER_SCREEN, GetResourceId(m_sceneName.c_str()), -1, false))
        m_sceneLayer->RefreshScene();
}

void CGameAdventureScreen::PushDialog(std::unique_ptr<CQGScreen> dialog, bool fadeIn)
{
    if (GetHost())
        GetHost()->PushScreen(std::move(dialog), true, true, fadeIn);
}

// Returns false only for commands it does not know, and even those have ended the hint zoom by
// then.
bool CGameAdventureScreen::OnCommand(int commandId)
{
    // Whatever the command, a running hint zoom ends and the bar it pinned is let go.
    if (m_hintZoomLayer)
        m_hintZoomLayer->StopZoom();
    if (m_inventoryBar)
        m_inventoryBar->Unpin();

    switch (commandId) {
    case BTN_MENU_PAUSE:
        // The overlay goes up before the menu is pushed. m_pauseShown makes OnActiveChanged take
        // it down afterwards and keeps OnAppActivate from adding a pause screen on top.
        m_pausedLayer->StartDim(kPausedAlpha, kPausedFadeMs);
        m_pauseShown = true;
        PushDialog(std::make_unique<CGameMenuScreen>(kAdventureMenuType, this));
        return true;
    case BTN_MAP:
        OpenMap();
        return true;
    case BTN_JOURNAL:
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CJournalScreen>(m_sceneName.c_str(), false), false, false, true);
        return true;
    case BTN_GUIDE:
        OpenGoals();
        return true;
    case BTN_HINT:
        // A coin is taken only when RequestHint returns true. While the skip button is shown the
        // scene answers with the help text instead, which is free.
        if (m_sceneLayer->RequestHint(m_buttonLayer->IsSkipShown())) {
            if (CUserData* user = GetUserData()) {
                user->SetHintCoins(user->GetHintCoins() - 1);
                m_buttonLayer->SetHintCount(user->GetHintCoins());
            }
            PlaySoundEffect(OGG_STORY_HINT_USED);
        }
        return true;
    case BTN_SKIP: {
        auto dialog = std::make_unique<CConfirmDlg>("Data\\AdventureSkip.xml");
        // The tag comes back with the answer, and OnDialogResult uses it to tell which question
        // was answered.
        dialog->SetTag(BTN_SKIP);
        PushDialog(std::move(dialog));
        return true;
    }
    case BTN_SKIP_INSTRUCTIONS: {
        // The help text is held back while a subtitle is showing, so the two do not overlap;
        // RequestHint makes the same check.
        CQGLayer* text = m_topLayer->FindChild(SUBTITLE_LAYER);
        if (!text || !text->IsShown())
            m_sceneLayer->ShowPuzzleHelp(STR_PUZZLE_HELP, false);
        return true;
    }
    default:
        return false;
    }
}

// Passes on the item in hand and whether the scene is closing, since an event's outcome can depend
// on both. The refresh is skipped when FireEvent returns false.
void CGameAdventureScreen::RaiseAndRefresh(int32_t type, int32_t target)
{
    CUserData* user = GetUserData();
    if (user && user->FireEvent(type, target, m_sceneLayer->GetHeldItem(), m_sceneLayer->IsClosing())) {
        m_sceneLayer->RefreshScene();
        g_needsRedraw = true;
    }
}

void CGameAdventureScreen::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter)
{
    switch (senderId) {
    case CHECKBOX_AUTOHINTS:
        if (event == 0)
            m_sceneLayer->RefreshScene();
        break;
    // The bubble's messages arrive here at the screen, but the scene layer owns the handling, so
    // they are passed on unchanged.
    case ANI_POPUP_DESC:
        m_sceneLayer->OnNotify(senderId, event, arg1, arg2, parameter);
        break;
    case MSG_HINT_ZOOM_ENDED:
        RaiseAndRefresh(EVENT_HINT_ZOOM_ENDED, static_cast<int32_t>(arg2));
        // A goal that came while the zoom held the view is announced now.
        m_sceneLayer->AnnounceNextGoal();
        break;
    case MSG_JOURNAL_ITEM_CLOSED:
        RaiseAndRefresh(EVENT_JOURNALITEM_CLOSED, static_cast<int32_t>(arg2));
        break;
    case MSG_JOURNAL_HIGHLIGHT:
        m_buttonLayer->SetJournalHighlight(arg2);
        break;
    case MSG_DIALOG_RESULT:
        OnDialogResult(arg1, arg2);
        break;
    default:
        break;
    }
}

// Handles the answers of all tagged dialogs. Apart from the auto-hint question, anything but yes
// leaves things as they are.
void CGameAdventureScreen::OnDialogResult(intptr_t button, intptr_t tag)
{
    // Checked before the general test for yes, because here no is an answer to be stored too. Any
    // other button leaves the setting untouched.
    if (tag == ID_AUTOHINTS) {
        if (button != BTN_YES && button != BTN_NO)
            return;
        if (CUserData* user = GetUserData())
            user->SetState(ID_AUTOHINTS, button == BTN_YES ? STATE_TRUE : STATE_FALSE);
        m_sceneLayer->RefreshScene();
        return;
    }
    if (button != BTN_YES)
        return;
    if (tag == STRING_EXIT_CONFIRM_TITLE) {
        StopMusic(1100);
        SwitchToMainMenu();
    } else if (tag == STRING_QUIT_CONFIRM_TITLE) {
        QuitGame();
    } else if (tag == BTN_SKIP) {
        m_sceneLayer->Skip();
        m_buttonLayer->HideAndResetSkip();
    }
}

// Work that has to wait until the scene can be seen: a refused save is reported, a reward brought
// from elsewhere is handed over, and the auto-hint question is asked.
void CGameAdventureScreen::OnFadeInDone()
{
    TellRefusedSave(GetHost());
    CUserData* user = GetUserData();
    if (!user)
        return;
    const CQGString rewardName = user->GetRewardItem();
    const int32_t count = user->GetRewardCount();
    const int rewardX = user->GetRewardX();
    const int rewardY = user->GetRewardY();
    // Cleared as soon as the values are read, so the same reward is not handed over again at the
    // next fade-in.
    user->ClearReward();
    if (count >= 1 && !rewardName.IsEmpty()) {
        const int32_t item = GetResourceId(rewardName.c_str());
        // All but one go straight into the bar and the last one flies there from the reward's
        // position: of 3, 2 are added at once and 1 flies.
        if (count > 1)
            m_inventoryBar->AddItem(item, false, false, count - 1);
        m_inventoryBar->AddItemWithFlight(item, 0, 1.0f, rewardX, rewardY);
        m_sceneLayer->PlayHintVoice(HINT_INVENTORY);
    }

    const int32_t asked = GetResourceId("AUTOHINT_DIALOG_SHOWN");
    if (user->GetState(asked) != STATE_TRUE) {
        // Set before the dialog opens, so the question is asked once whatever the answer.
        user->SetState(asked, STATE_TRUE);
        auto dialog = std::make_unique<CConfirmDlg>("Data\\AutohintDlg.xml");
        dialog->SetTag(ID_AUTOHINTS);
        PushDialog(std::move(dialog));
    }
}

// Losing the application's focus pauses the game, unless the menu or pause screen has already done
// so.
void CGameAdventureScreen::OnAppActivate(bool active)
{
    if (!active && !m_pauseShown)
        ShowPauseScreen();
}

// Does nothing unless this screen is active and on top, so no pause screen is laid over a dialog,
// the map or the journal.
void CGameAdventureScreen::ShowPauseScreen()
{
    if (!GetHost() || !IsActive() || GetHost()->GetTopScreen() != this)
        return;
    m_pausedLayer->StartDim(kPausedAlpha, kPausedFadeMs);
    m_pauseShown = true;
    PushDialog(std::make_unique<CGamePauseScreen>(), false);
}

// Runs both when another screen covers this one and when it returns. Voices are held while it is
// inactive, and the overlay set by the menu or pause screen is removed on return.
void CGameAdventureScreen::OnActiveChanged()
{
    if (IsActive() && m_pauseShown) {
        m_pausedLayer->Hide();
        m_pauseShown = false;
    }
    if (GetHost())
        GetHost()->PauseVoiceOver(!IsActive());
}

void CGameAdventureScreen::ShowSkipButton() { m_buttonLayer->StartSkipButton(m_sceneName.c_str()); }

void CGameAdventureScreen::HideSkipButton() { m_buttonLayer->HideAndResetSkip(); }

// The map gets the items now in the bar and the index of this scene.
void CGameAdventureScreen::OpenMap()
{
    if (GetHost())
        GetHost()->PushScreen(std::make_unique<CAdventureMapScreen>(m_inventoryBar->ListItemIds(),
                                                                   GetSceneIndex(m_sceneName.c_str()), false),
                             false, false, true);
}

void CGameAdventureScreen::OpenGoals() { PushDialog(std::make_unique<CGoalScreen>()); }

void CGameAdventureScreen::OfferQuickJump(const char* destination)
{
    PushDialog(std::make_unique<CQuickSceneJumpDlg>(destination));
}

// An exit leads either to a hidden-object screen or to another adventure scene, and m_isAdventure
// decides which. Both replace this screen.
void CGameAdventureScreen::LeaveBy(const CAdventureNavigation& exit)
{
    if (!exit.m_isAdventure) {
        if (GetHost())
            GetHost()->SwitchScreen(std::make_unique<CGameAdventureHOGScreen>(exit.m_destination.c_str()));
        return;
    }
    GoToScene(exit.m_destination.c_str());
}

// The new screen is fully constructed, with the code stored in its m_sceneName, before
// SwitchScreen is called; this matters because sceneCode may point into data of the scene being
// left.
void CGameAdventureScreen::GoToScene(const char* sceneCode)
{
    if (GetHost())
        GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(sceneCode));
}

// Uses two win screens: the one built with true becomes the host's overlay, and the one built with
// false then takes the place of this screen.
void CGameAdventureScreen::EndStory()
{
    if (!GetHost())
        return;
    GetHost()->SetOverlayScreen(std::make_unique<CStoryWinScreen>(true));
    GetHost()->SwitchScreen(std::make_unique<CStoryWinScreen>(false));
}
