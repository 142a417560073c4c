/*
 * Fits the general scene layer to the story: the constructor turns the scene code into its file
 * paths, and the overrides pass list changes to the bottom panel and completion to the screen.
 * Both are looked up at the time of the call, and without them the forwarding does nothing. The
 * finished flag that callers see is the screen's, with the layer's own as the fallback.
 */
#include "game/screens/hidden_object/CGameAdventureSceneLayer.h"

#include "engine/base/CQGString.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/hidden_object/CGameAdventureUIBottomLayer.h"
#include "game/screens/shared/CHintZoomLayer.h"

namespace {

constexpr float kHintZoomScale = 1.4f;

} // namespace

CGameAdventureSceneLayer::CGameAdventureSceneLayer(const char* sceneCode, int visit)
    : CGameSceneLayer(GetHogLayerPath(sceneCode).c_str(), GetHogScenePath(sceneCode).c_str(), visit),
      m_sceneSlot(GetSceneIndex(sceneCode))
{
}

CGameAdventureSceneLayer::~CGameAdventureSceneLayer() = default;

CGameAdventureHOGScreen* CGameAdventureSceneLayer::GetHogScreen() const
{
    return dynamic_cast<CGameAdventureHOGScreen*>(GetScreen());
}

CGameAdventureUIBottomLayer* CGameAdventureSceneLayer::BottomPanel() const
{
    CGameAdventureHOGScreen* screen = GetHogScreen();
    return screen ? screen->m_bottomLayer : nullptr;
}

void CGameAdventureSceneLayer::DealItems(bool keep)
{
    // With keep set the slots already hold the restored play; a new deal would replace the saved
    // finds, so only the list and the picture are drawn.
    if (!keep && m_scene) {
        if (CUserData* user = GetUserData()) {
            m_scene->DealObjects(*user, m_sceneSlot, m_visit, m_findSlots);
            m_scene->PlaceHintCoin(m_visit, user->GetHintCoins());
        }
        m_scene->HideUnusedObjects(m_hidePercent[0], m_hidePercent[1], m_hidePercent[2]);
    }
    RedrawItemList(m_findSlots);
    RenderScene(true);
}

void CGameAdventureSceneLayer::OnSceneShown() { m_playActive = true; }

void CGameAdventureSceneLayer::UpdateItemList(CHogFindSlots& slots)
{
    if (CGameAdventureUIBottomLayer* panel = BottomPanel())
        panel->UpdateItemList(slots);
}

void CGameAdventureSceneLayer::RedrawItemList(CHogFindSlots& slots)
{
    if (CGameAdventureUIBottomLayer* panel = BottomPanel())
        panel->RedrawItemList(slots);
}

bool CGameAdventureSceneLayer::IsFinished() const
{
    CGameAdventureHOGScreen* screen = GetHogScreen();
    return screen ? screen->m_finished : m_finished;
}

void CGameAdventureSceneLayer::FinishScene()
{
    if (CGameAdventureHOGScreen* screen = GetHogScreen()) {
        // The reward has to be in the profile before the switch, because the adventure screen is
        // the one that hands it over.
        screen->CompleteHogScene();
        screen->ReturnToAdventure();
    }
}

void CGameAdventureSceneLayer::CompleteScene()
{
    // Unlike FinishScene this does not leave the screen: the return follows from OnItemFound of
    // the animations layer, when the found object has vanished.
    if (CGameAdventureHOGScreen* screen = GetHogScreen())
        screen->CompleteHogScene();
}

bool CGameAdventureSceneLayer::OnTimer(int timerId, int firingIndex, int parameter)
{
    CGameAdventureHOGScreen* screen = GetHogScreen();
    CHintZoomLayer* zoom = screen ? screen->m_hintZoomLayer : nullptr;
    if (timerId == kHogHintTimer && zoom) {
        // The timer id is passed along so that the screen's OnNotify can tell this zoom's end from
        // the coin zoom's and start the second timer.
        const QGPoint focus = GetConstantPoint(PT_HOG_HINT);
        zoom->ShowZoom(true, GetConstantString(STR_HOG_HINT), kHogHintTimer, kHintZoomScale, kHintZoomScale, false,
                       focus.x, focus.y);
        return true;
    }
    // The player may have taken the coin during the wait; with no coin left in the scene there is
    // nothing to point at, and the timer goes to the base class.
    if (timerId == kHogCoinHintTimer && zoom && m_scene && m_scene->HasCoin()) {
        const QGPoint focus = GetConstantPoint(PT_HOG_COIN_HINT);
        // The click that ends this zoom goes on to the scene: the player can take the coin.
        zoom->m_passClicks = true;
        zoom->ShowZoom(true, GetConstantString(STR_HOG_COIN_HINT), -1, kHintZoomScale, kHintZoomScale, false,
                       focus.x, focus.y);
        return true;
    }
    return CGameSceneLayer::OnTimer(timerId, firingIndex, parameter);
}
