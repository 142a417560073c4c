/*
 * Keeps the skip and hint values of a scene's button bar and mirrors them in the visibility of its
 * child buttons. StartSkipButton names the scene whose charge HideAndResetSkip later clears.
 */
#include "game/screens/CGameAdventureButtonLayer.h"

#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"

CGameAdventureButtonLayer::CGameAdventureButtonLayer(const char* layerFile) : CQGLayer(layerFile) {}

void CGameAdventureButtonLayer::OnCreate()
{
    ShowChild(BTN_SKIP, false);
    ShowChild(BTN_SKIP_INSTRUCTIONS, false);
    if (CUserData* user = GetUserData())
        m_hintCount = user->GetHintCoins();
}

void CGameAdventureButtonLayer::StartSkipButton(const char* sceneName)
{
    m_skipScene = sceneName;
    m_skipShown = true;
    ShowChild(BTN_SKIP, true);
    ShowSkipInstructions(true);
}

void CGameAdventureButtonLayer::ShowSkipInstructions(bool shown)
{
    m_instructionsShown = shown;
    ShowChild(BTN_SKIP_INSTRUCTIONS, shown);
}

void CGameAdventureButtonLayer::HideAndResetSkip()
{
    // Before the first StartSkipButton the scene name is empty, so no charge is written, but both
    // buttons are still hidden.
    if (CUserData* user = GetUserData(); user && !m_skipScene.IsEmpty())
        user->SetSkipCharge(m_skipScene.c_str(), 0);
    m_skipShown = false;
    ShowChild(BTN_SKIP, false);
    ShowSkipInstructions(false);
}

void CGameAdventureButtonLayer::ShowChild(int id, bool shown)
{
    // A layer without this child is accepted; the callers' flags change all the same.
    if (CQGLayer* child = FindChild(id))
        child->SetVisible(shown);
}
