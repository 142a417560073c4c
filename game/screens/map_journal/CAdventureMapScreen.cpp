/*
 * Builds the travel map from its layers, runs the two-step map hint and carries out the two ways
 * of leaving. The layer decides whether the hint is due and which hub is selected; the screen
 * reads both from it. The hint passes back and forth: a timer set here fires in the map layer,
 * which shows a zoom, and the end of the first zoom comes back as a notification that sets the
 * second timer.
 */
#include "game/screens/map_journal/CAdventureMapScreen.h"

#include <memory>
#include <utility>

#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/screens/map_journal/CAdventureMapLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/shared/CloseDialog.h"

namespace {

// The pause before each zoom of the map hint.
constexpr int kFirstHintDelayMs = 1000;
constexpr int kSecondHintDelayMs = 500;

// Copies only the item ids out of the profile; without a profile the list is empty.
std::vector<int32_t> SavedInventoryItems()
{
    std::vector<int32_t> items;
    if (const CUserData* user = GetUserData())
        for (const CInventoryEntry& entry : user->GetInventory())
            items.push_back(entry.item);
    return items;
}

} // namespace

CAdventureMapScreen::CAdventureMapScreen(std::vector<int32_t> items, int sceneIndex, bool fromHog)
    : m_sceneIndex(sceneIndex), m_fromHog(fromHog), m_items(std::move(items))
{
}

CAdventureMapScreen::CAdventureMapScreen(int sceneIndex, bool fromHog)
    : CAdventureMapScreen(SavedInventoryItems(), sceneIndex, fromHog)
{
}

void CAdventureMapScreen::Create()
{
    AddLayer(std::make_unique<CQGLayer>("Data\\AdventureMapScreenBack.xml"));
    // Created first because the map layer takes its pointer, but added last so that it lies on
    // top. The local pointer owns it until then.
    auto hintZoom = std::make_unique<CHintZoomLayer>();
    auto map = std::make_unique<CAdventureMapLayer>("Data\\AdventureMapScreenFront.xml", m_sceneIndex, m_items,
                                                    hintZoom.get());
    // Without its file the map has no button to leave by.
    m_mapLayer = static_cast<CAdventureMapLayer*>(AddDialogLayer(
        *this, std::move(map), "Data\\AdventureMapScreenFront.xml", "the map closes", [this] { CloseDialog(GetHost()); }));
    m_hintZoomLayer = AddLayer(std::move(hintZoom));
}

// Starts the hint only after the fade-in: the first zoom is asked for 1000 ms later.
void CAdventureMapScreen::OnFadeInDone()
{
    if (m_mapLayer && m_mapLayer->m_showMapHint)
        m_mapLayer->AddTimer(kMapHintFirst, kFirstHintDelayMs, 1, 0);
}

// Only the first zoom's code sets another timer, 500 ms long. The second zoom ends with code 2,
// which matches nothing here, so the chain stops.
void CAdventureMapScreen::OnNotify(int senderId, int, intptr_t, intptr_t arg2, intptr_t)
{
    if (senderId == MSG_HINT_ZOOM_ENDED && arg2 == kMapHintFirst && m_mapLayer)
        m_mapLayer->AddTimer(kMapHintSecond, kSecondHintDelayMs, 1, 0);
}

bool CAdventureMapScreen::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_TAXI: {
        const CMapHub* hub = m_mapLayer ? m_mapLayer->m_selectedHub : nullptr;
        // A hub without scenes, or one whose first scene is no scene of the table, goes nowhere.
        if (m_leaving || !hub || hub->scenes.empty() || hub->scenes.front() < 0 || hub->scenes.front() >= kSceneCount ||
            !GetHost())
            return true;
        // Shared with BTN_OK, so once either way out has begun, further presses of both buttons
        // are consumed without effect.
        m_leaving = true;
        GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(GetSceneCode(hub->scenes.front())));
        return true;
    }
    case BTN_OK:
        if (!m_leaving) {
            m_leaving = true;
            CloseDialog(GetHost());
        }
        return true;
    default:
        return false;
    }
}
