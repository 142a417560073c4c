#pragma once
// STAND-IN for the inventory bar of an adventure scene, until the inventory issue builds it:
// it keeps the items (slots of an item and a count), the item in the hand and the pinned flag,
// draws nothing, loads its slots from the profile and writes them back. While an item is in
// the hand it takes every press and move over the scene: a press is a drop on the scene layer,
// a move tells the scene what the item is carried over. The real bar replaces this file pair
// and keeps these operations.
#include <cstdint>
#include <vector>

#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CUserData.h"

class CGameAdventureLayer;
class CGameTopLayer;

class CGameAdventureUILayer : public CQGLayer, public CAddonInventoryBar {
public:
    CGameAdventureUILayer(CGameAdventureLayer* sceneLayer, CGameTopLayer* topLayer);

    void OnCreate() override;
    void OnActivate() override;
    bool HitTest(int x, int y) override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    // While an item is in the hand the scene hears where it is carried.
    void OnMouseMove(unsigned flags, int x, int y) override;

    // The item ids in slot order.
    std::vector<int32_t> ListItemIds() const;
    void UpdateArrows() {}
    // count more copies of the item: on its slot, else in a new slot at the end.
    void AddItem(int32_t itemId, int32_t count);
    void AddItemWithFlight(int32_t itemId, int x, int y, int rotation, float scale);
    // One copy leaves its slot (the slot goes when empty); nothing for an item not held.
    void RemoveItemWithFlight(int32_t itemId, int x, int y, int rotation, float scale);
    // One more copy, and the item in the hand.
    void AddHoldItem(int32_t itemId) override;
    // Slides the bar up; the stand-in only notes it.
    void ShowBar() { m_shown = true; }
    // The item in the hand, or -1.
    int32_t GetHeldItem() const override { return m_heldItem; }
    // The picture the hand shows, or -1; the stand-in shows none.
    int32_t GetHeldImageId() const { return -1; }
    void SaveToProfile() const;

    CGameAdventureLayer* m_sceneLayer;
    CGameTopLayer* m_topLayer;
    std::vector<CInventoryEntry> m_slots;
    int32_t m_heldItem = -1;
    bool m_pinned = false; // kept up by a hint zoom until the next command or press
    bool m_shown = false;
    int m_flights = 0;     // flights started, for tests
};
