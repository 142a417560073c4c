#pragma once
// The inventory bar of an adventure screen ("Data\GameAdventureUI.xml"): a strip along the
// bottom that holds up to 100 items, ten cells of them visible, with two scroll arrows and a
// lock check box. It slides up when the pointer comes near the bottom edge and away when idle,
// unless locked or pinned by a hint zoom. A press on an icon takes the item into the hand: a
// drag puts it down where the button is released, a click of less than 300 ms keeps it on the
// pointer until the next release. The scene layer decides what a drop does; an item that is not
// used up flies back to its slot. The bar plays the flights of items given and taken, shows an
// item's name above the pointer and keeps its contents, scroll and lock in the profile.
//
// The hand and the drop point are kept in screen coordinates, and the bar never hides while an
// item is carried, so a drop lands where the pointer is whatever the bar's slide did meanwhile.
//
// The layer routes the player's input and draws the icons; its parts by role are the slot
// strip (contents, order, scroll, the icons' movement), the hand, the flights and landings,
// the slide (the bar's place, countdown and pin) and the item's name above the pointer.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/screens/adventure/CInventoryDescription.h"
#include "game/screens/adventure/CInventoryFlights.h"
#include "game/screens/adventure/CInventoryHand.h"
#include "game/screens/adventure/CInventorySlide.h"
#include "game/screens/adventure/CInventorySlotStrip.h"

class CGameAdventureLayer;
class CGameTopLayer;
class CHintTextAniEffect;
class CQGImageText;

// The scroll arrows and the lock check box: leaving them may hide the bar.
class CInventoryButton : public CQGButtonLayer {
public:
    using CQGButtonLayer::CQGButtonLayer;
    void SetHover(bool hovered, unsigned flags) override;
};

class CInventoryCheckBox : public CQGCheckBoxLayer {
public:
    using CQGCheckBoxLayer::CQGCheckBoxLayer;
    void SetHover(bool hovered, unsigned flags) override;
};

class CGameAdventureUILayer : public CQGLayer, public CAddonInventoryBar, private CInventorySlotStrip::Listener {
public:
    CGameAdventureUILayer(CGameAdventureLayer* sceneLayer, CGameTopLayer* topLayer);
    ~CGameAdventureUILayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void DrawAfterChildren() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnCommand(int commandId) override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnDragEnd(unsigned flags, int x, int y) override;
    void OnDrag(unsigned flags, int x, int y) override;
    void SetHover(bool hovered, unsigned flags) override;
    bool OnUpdate() override;
    bool HitTest(int x, int y) override;
    std::unique_ptr<CQGButtonLayer> CreateButton(int widgetId, int imageId, int frameCount,
                                                 int stripDirection) override;
    std::unique_ptr<CQGCheckBoxLayer> CreateCheckBox(int widgetId, int imageId, int frameCount,
                                                     int stripDirection) override;

    // --- Items.
    // n copies without a flight: on the item's slot, else on a new slot at the end of the bar.
    // The slot's index, or -1 when all 100 slots hold other items.
    int AddItem(int32_t itemId, bool arriving, bool keepPositions, int32_t count);
    // One copy that flies in from the screen point.
    void AddItemWithFlight(int32_t itemId, int rotation, float scale, int x, int y);
    // One copy that flies out to the screen point; nothing for an item not in the bar.
    void RemoveItemWithFlight(int32_t itemId, int rotation, float scale, int x, int y);
    // One more copy, put in the hand (taking the place of what the hand holds).
    void AddHoldItem(int32_t itemId) override;
    void SaveToProfile();
    // Item ids of the occupied slots in slot order.
    std::vector<int32_t> ListItemIds() const;
    // The screen point of the item's cell centre (scrolled into view, the bar shown), or (0, 0).
    QGPoint GetItemSlotPoint(int32_t itemId);
    void UpdateArrows();

    // --- The hand.
    int32_t GetHeldItem() const override;
    // The picture the hand shows, or -1.
    int32_t GetHeldImageId() const;

    // --- The bar's place.
    void ShowBar();
    void HideBarIfIdle();
    bool IsPointerOverBar() const;

    // Number of occupied slots.
    int CountItems() const;
    int FindSlot(int32_t itemId) const;
    // The alpha an icon is drawn at (0: not drawn), the alpha of its count (faded at the bar's
    // edges, never the held item's faintness) and the count shown beside it (0: none).
    int IconAlpha(int slot) const;
    int EdgeAlpha(int slot) const;
    int ShownCount(int slot) const;

    // A hint zoom keeps the bar up until the next press on the scene or the bar.
    void PinShown();
    void Unpin();
    bool IsPinned() const { return m_slide->IsPinned(); }

    // --- The bar as the player sees it.
    const std::array<InventorySlot, kInventorySlots>& GetSlots() const { return m_slots->GetSlots(); }
    // The first visible slot position; the slot in the hand (-1 when none); the slot under the
    // pointer (-1 when none) and whether its name shows.
    int GetScroll() const { return m_slots->GetScroll(); }
    int GetHeldSlot() const { return m_hand->GetHeldSlot(); }
    int GetHoveredSlot() const { return m_description->GetHoveredSlot(); }
    bool IsDescriptionShown() const { return m_description->IsShown(); }
    CHintTextAniEffect* GetDescription() const { return m_description->GetPopup(); }
    // 0 while the icons rest, 1 moving slowly, 2 fast.
    int GetSlotAnimMode() const { return m_slots->GetAnimMode(); }
    // The bar's top on the screen now, and where it is when shown.
    int GetCurrentTop() const { return m_slide->GetCurrentTop(); }
    int GetShownTop() const { return m_slide->GetShownTop(); }
    bool IsSlidingIn() const { return m_slide->IsSlidingIn(); }
    bool IsSlidingOut() const { return m_slide->IsSlidingOut(); }
    // The hand's picture position (screen) and how far above the pointer it is drawn.
    QGPoint GetHandPosition() const { return m_hand->GetPosition(); }
    int GetHandOffset() const { return m_hand->GetOffset(); }
    // The effect of an item landing in its slot.
    CQGAnimationEffect* GetLandingEffect() const { return m_flights->GetLandingEffect(); }

private:
    void OnIconsMove() override;
    void OnSlotLost(int slot) override;

    int HitSlot(int x, int y) const;
    void ShowDescription();
    bool TryDrop(int x, int screenY);
    void ReturnHeldItem();
    void PickUp(int slot, int x, int screenY);
    void OnLanded(int slot);
    QGPoint PointerPosition() const;

    CGameAdventureLayer* m_sceneLayer;
    CGameTopLayer* m_topLayer;
    QGRect m_barRect{};      // bar-local: the row of ten cells
    QGRect m_barDrawnRect{}; // screen: the bar's hit area
    CQGCheckBoxLayer* m_lockCheckBox = nullptr;
    bool m_pointerOver = false;
    CQGImageText* m_countFont = nullptr;
    // The bar's parts by role; the strip comes first, as the others read it.
    std::unique_ptr<CInventorySlotStrip> m_slots;
    std::unique_ptr<CInventoryFlights> m_flights;
    std::unique_ptr<CInventoryHand> m_hand;
    std::unique_ptr<CInventorySlide> m_slide;
    std::unique_ptr<CInventoryDescription> m_description;
};
