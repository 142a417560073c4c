/*
 * Supplies the shared lock with its names, points and distances, and lets it work only while the
 * popup and the steam both have the state VISIBLE.
 */
#include "game/puzzles/CAddonCombinationLockOSB.h"

#include "game/content/CAdventureAddonHost.h"
#include "game/content/ObjectState.h"

void CAddonCombinationLockOSB::InitLayout()
{
    // The scene's clues give 2-5-8.
    SetLayout({2, 5, 8}, "OSB_COMTUMBLER%d", "OSB_COMTUMBLERVALUE%d", "OSB_ROTATE_%d", {{302, 428}, {383, 428}, {463, 428}},
              "OSB_COM", {18, 18, 9, 9, 23, 23}, "OSB_COMBINATION_LOCK_COMPLETED", "OSB_STRING_COMBINATION_LOCK_HELP",
              "FONT_BEIGE_TOP", "OSB_STEAM787");
}

// Both ids come from SetLayout, so InitLayout must have run.
bool CAddonCombinationLockOSB::IsLockShown() const
{
    return m_host->GetState(m_popupId) == VISIBLE && m_host->GetState(m_preconditionId) == VISIBLE;
}
