/*
 * Keeps the inventory as slots of item and count, filled from the profile on creation and written
 * back by SaveToProfile. The item in the hand is only an id: its copy stays counted in its slot,
 * so putting it back means clearing m_heldItem. While that id is set, the layer claims every point
 * and passes moves and presses to the scene layer.
 */
#include "game/screens/CGameAdventureUILayer.h"

#include <algorithm>

#include "engine/layers/CQGHost.h"
#include "game/content/ObjectState.h"
#include "game/screens/CGameAdventureLayer.h"

CGameAdventureUILayer::CGameAdventureUILayer(CGameAdventureLayer* sceneLayer, CGameTopLayer* topLayer)
    : m_sceneLayer(sceneLayer), m_topLayer(topLayer)
{
}

void CGameAdventureUILayer::OnCreate()
{
    if (CUserData* user = GetUserData())
        for (const CInventoryEntry& entry : user->GetInventory())
            AddItem(entry.item, entry.count);
}

void CGameAdventureUILayer::OnActivate()
{
    if (m_engine) {
        m_engine->AddMouseButtonLayer(this);
        m_engine->AddMouseMoveLayer(this);
    }
}

void CGameAdventureUILayer::OnMouseMove(unsigned, int x, int y)
{
    if (m_heldItem != -1 && m_sceneLayer)
        m_sceneLayer->UpdateCarryRollover(x, y);
}

// With an empty hand no point is hit, which leaves the scene beneath free to receive the mouse.
bool CGameAdventureUILayer::HitTest(int, int) { return m_heldItem != -1; }

bool CGameAdventureUILayer::OnLButtonDown(unsigned, int x, int y)
{
    if (m_heldItem == -1 || !m_sceneLayer)
        return false;
    m_pinned = false;
    // Remembered because the drop can change the hand, for example through RemoveItemWithFlight or
    // AddHoldItem. A different item taken up during the drop then stays in the hand.
    const int32_t item = m_heldItem;
    // False means the item stays in the hand; the press is consumed either way.
    if (!m_sceneLayer->DropHeldItem(x, y, 0))
        return true;
    // The drop is over: the item goes back to its slot, or is gone when it was used up.
    if (m_heldItem == item)
        m_heldItem = -1;
    // A used-up item loses its whole slot, whatever its count.
    if (CUserData* user = GetUserData(); user && user->GetState(item) == UTILIZED)
        std::erase_if(m_slots, [item](const CInventoryEntry& e) { return e.item == item; });
    return true;
}

std::vector<int32_t> CGameAdventureUILayer::ListItemIds() const
{
    std::vector<int32_t> ids;
    for (const CInventoryEntry& entry : m_slots)
        ids.push_back(entry.item);
    return ids;
}

void CGameAdventureUILayer::AddItem(int32_t itemId, int32_t count)
{
    for (CInventoryEntry& entry : m_slots)
        if (entry.item == itemId) {
            entry.count += count;
            return;
        }
    m_slots.push_back({itemId, count});
}

void CGameAdventureUILayer::AddItemWithFlight(int32_t itemId, int, int, int, float)
{
    ++m_flights;
    AddItem(itemId, 1);
}

void CGameAdventureUILayer::RemoveItemWithFlight(int32_t itemId, int, int, int, float)
{
    auto slot = std::find_if(m_slots.begin(), m_slots.end(),
                             [itemId](const CInventoryEntry& e) { return e.item == itemId; });
    if (slot == m_slots.end())
        return;
    // A count of 2 becomes 1 and the slot stays; a count of 1 becomes 0 and the slot goes. The
    // hand is emptied in both cases.
    if (--slot->count <= 0)
        m_slots.erase(slot);
    if (m_heldItem == itemId)
        m_heldItem = -1;
}

void CGameAdventureUILayer::AddHoldItem(int32_t itemId)
{
    AddItem(itemId, 1);
    m_heldItem = itemId;
}

void CGameAdventureUILayer::SaveToProfile() const
{
    CUserData* user = GetUserData();
    if (!user)
        return;
    // Clearing first drops items that were used up since loading.
    user->ClearInventory();
    for (const CInventoryEntry& entry : m_slots)
        user->AddInventoryItem(entry.item, entry.count);
}
