/*
 * Supplies the shared lock with the keypad's layout and decides when it takes clicks and hints.
 */
#include "game/puzzles/CAddonCombinationLockSJA.h"

#include "game/content/CAdventureAddonHost.h"
#include "game/content/ObjectState.h"

void CAddonCombinationLockSJA::InitLayout()
{
    // The prow carving shows 3-1-4 once its discs are solved.
    SetLayout({3, 1, 4}, "SJA_PADDIAL%dB", "SJA_PADDIALVALUE%d", "SJA_ROTATE_%d", {{234, 459}, {272, 459}, {308, 459}},
              "SJA_PAD", {10, 11, 6, 6, 12, 13}, "SJA_COMBINATION_LOCK_COMPLETED", "SJA_STRING_COMBINATION_LOCK_HELP",
              "FONT_MAP_BLUEPRINT", "SJC_DISCPUZZLE_COMPLETE");
}

// The popup is tested for VISIBLE but the precondition for STATE_TRUE, so an open popup alone
// isn't enough.
bool CAddonCombinationLockSJA::IsLockShown() const
{
    return m_host->GetState(m_popupId) == VISIBLE && m_host->GetState(m_preconditionId) == STATE_TRUE;
}
