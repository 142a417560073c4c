/*
 * Fills the hooks of the general animations layer with the story's rules: misses and finds are
 * counted in the profile, and coins become hint coins. The finished flag and the coin button
 * belong to the screen, which is looked up by a cast at each use and may be null.
 */
#include "game/screens/hidden_object/CGameAdventureSceneAnimationsLayer.h"

#include "engine/layers/CQGButtonLayer.h"
#include "game/content/CUserData.h"
#include "game/screens/shared/CCoinButton.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/hidden_object/CGameAdventureUIBottomLayer.h"
#include "game/screens/hidden_object/CGameSceneLayer.h"

CGameAdventureSceneAnimationsLayer::CGameAdventureSceneAnimationsLayer(CGameSceneLayer* sceneLayer)
    : CGameSceneAnimationsLayer(sceneLayer)
{
}

CGameAdventureSceneAnimationsLayer::~CGameAdventureSceneAnimationsLayer() = default;

CGameAdventureHOGScreen* CGameAdventureSceneAnimationsLayer::GetHogScreen() const
{
    return dynamic_cast<CGameAdventureHOGScreen*>(GetScreen());
}

bool CGameAdventureSceneAnimationsLayer::IsFinished() const
{
    CGameAdventureHOGScreen* screen = GetHogScreen();
    return screen && screen->m_finished;
}

void CGameAdventureSceneAnimationsLayer::OnBadClick()
{
    if (CUserData* user = GetUserData())
        user->AddHogMisclick();
    const int now = GetElapsed();
    m_missTimes[m_missIndex % 4] = now;
    // The slot after the one just written holds the oldest time: with m_missIndex 5 the miss goes
    // to slot 1, and slot 2 holds the miss three before it. Misses at 4000, 4400, 4900 and 5300 ms
    // span 1300, under 1500, so the clicks lock.
    const int oldest = m_missTimes[(m_missIndex + 1) % 4];
    ++m_missIndex;
    if (now - oldest < kMissPenaltyWindowMs)
        m_sceneLayer->SetClickLock(true);
}

bool CGameAdventureSceneAnimationsLayer::OnItemFound(int x, int y)
{
    // FoundEffectVanished adds GetY() to y before calling this hook, and the burst wants layer
    // coordinates, so it is taken off again.
    StartFindBurst(*this, x, y - GetY());
    CGameAdventureHOGScreen* screen = GetHogScreen();
    if (screen && screen->m_finished)
        screen->ReturnToAdventure();
    if (CUserData* user = GetUserData())
        user->AddHogFind();
    return false;
}

QGPoint CGameAdventureSceneAnimationsLayer::GetBonusButtonPos(int)
{
    CGameAdventureHOGScreen* screen = GetHogScreen();
    CQGLayer* button = screen && screen->m_bottomLayer ? screen->m_bottomLayer->m_coinButton : nullptr;
    return button ? button->GetScreenPosition() : QGPoint{kCoinHoldX, kCoinHoldY};
}

bool CGameAdventureSceneAnimationsLayer::OnBonusFound(int)
{
    if (CUserData* user = GetUserData()) {
        user->SetHintCoins(user->GetHintCoins() + 1);
        if (CGameAdventureHOGScreen* screen = GetHogScreen())
            if (screen->m_bottomLayer)
                screen->m_bottomLayer->ShowHintCoins(user->GetHintCoins(), true);
    }
    // False keeps CoinLanded from also adding the coin to the profile's bonus counts.
    return false;
}
