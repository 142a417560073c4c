/*
 * Adds the goals layer and marks the goals as seen when the screen is created, and turns the close
 * button into one request to close the dialog.
 */
#include "game/screens/map_journal/CGoalScreen.h"

#include <memory>

#include "game/content/CUserData.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/map_journal/CGoalLayer.h"
#include "game/screens/shared/CloseDialog.h"

namespace {

constexpr const char* kGoalLayerFile = "Data\\GoalLayer.xml";

} // namespace

void CGoalScreen::Create()
{
    // Without its file the screen has no button to close it by.
    m_goalLayer = static_cast<CGoalLayer*>(AddDialogLayer(*this, std::make_unique<CGoalLayer>(kGoalLayerFile),
                                                          kGoalLayerFile, "the goals close",
                                                          [this] { CloseDialog(GetHost()); }));
    if (CUserData* user = GetUserData())
        user->SetState(ID_GOALS_HINT, STATE_TRUE);
}

bool CGoalScreen::OnCommand(int commandId)
{
    if (commandId != BTN_CLOSE)
        return false;
    // The flag lets only the first press reach CloseDialog; later ones still count as handled, so
    // they go no further.
    if (!m_closing) {
        m_closing = true;
        CloseDialog(GetHost());
    }
    return true;
}
