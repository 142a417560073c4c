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
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/CQGString.h"
#include "engine/base/CQGVector2.h"
#include "engine/display/CQGBitMask.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"

class CGameAdventureLayer;
class CGameAdventureUILayer;
class CGameTopLayer;
class CHintTextAniEffect;
class CQGImageText;
class CQGParticleEngine;
class CXMLInventory;

// Ids of the processors the bar makes.
inline constexpr int kInventoryHandId = 505;
inline constexpr int kInventoryFlightId = 526;
inline constexpr int kInventorySlideId = 310;
inline constexpr int kInventorySlots = 100;

struct InventorySlot {
    int32_t position = 0;
    int32_t count = 0;
    int32_t itemId = -1;
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    int32_t handImageId = -1; // the catalogue's ImageID
    int32_t handWidth = 0;    // of the picture the hand shows (the icon's without a catalogue entry)
    int32_t handHeight = 0;
    CQGString description;
    std::unique_ptr<CQGBitMask> hitMask;
    bool arriving = false;
    QGRect iconRect{}; // bar-local

    bool IsOccupied() const { return itemId != -1 || handImageId != -1; }
    // The picture of the hand and the flights: the catalogue's, else the icon.
    int32_t HandPicture() const { return handImageId != -1 ? handImageId : itemId; }
    // Icon height over hand height: the hand picture's scale where it meets the icon.
    float IconScale() const;
};

// An item flying into the bar, with the trail of sparks that follows it.
class CInventoryFlight : public CQGAnimationEffect {
public:
    CQGParticleEngine* m_trail = nullptr; // in the top layer's processors
};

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

class CGameAdventureUILayer : public CQGLayer, public CAddonInventoryBar {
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
    // One step of the hand's smoothing along an axis toward the target.
    static void StepHandAxis(float& accumulator, int& position, int target);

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

    CXMLInventory* m_inventoryContent = nullptr;
    CGameAdventureLayer* m_sceneLayer;
    CGameTopLayer* m_topLayer;
    int m_hoveredSlot = -1;
    CHintTextAniEffect* m_description = nullptr; // in the top layer's processors
    int m_hoverStart = 0;
    std::array<InventorySlot, kInventorySlots> m_slots;
    int m_shownTop = 0;
    QGRect m_barRect{};       // bar-local: the row of ten cells
    QGRect m_barDrawnRect{};  // screen: the bar's hit area
    QGPoint m_handPos{};      // screen
    QGPoint m_handTarget{};   // screen
    CQGVector2 m_handAccumulator;
    int m_handOffset = 0;
    int m_scroll = 0;
    bool m_carrying = false;
    int m_slotAnimMode = 0; // 0 at rest, 1 slow, 2 fast
    int m_heldSlot = -1;
    QGRect m_dragClamp{};
    int m_pickTime = 0;
    bool m_descriptionShown = false;
    CQGAnimationEffect* m_handEffect = nullptr;    // in the top layer's processors
    CQGParticleEngine* m_addItemParticles = nullptr;
    CQGParticleEngine* m_endItemParticles = nullptr;
    CQGAnimationEffect* m_landingEffect = nullptr; // in the top layer's processors
    CQGCheckBoxLayer* m_lockCheckBox = nullptr;
    CQGAnimationEffect* m_slideEffect = nullptr;   // in this layer's processors
    bool m_slidingIn = false;
    bool m_slidingOut = false;
    int m_currentTop = 768;
    int m_autoHideMs = 0;
    bool m_pointerOver = false;
    bool m_pinned = false; // kept up by a hint zoom until the next press on the bar
    CQGImageText* m_countFont = nullptr;

private:
    int HitSlot(int x, int y) const;
    void PlaceIcon(InventorySlot& slot) const;
    int CellCentreX(const InventorySlot& slot) const { return 219 + 65 * (slot.position - m_scroll); }
    void ClosePositions();
    // One copy of the item on the slot goes; the remaining count.
    int RemoveCopy(int slot, int32_t itemId);
    void EnsureSlotVisible(int position);
    void StartSlotAnimation(int mode);
    bool StepSlotAnimation();
    void ReaimFlights();
    bool AnyFlight() const;
    void ShowDescription();
    void HideDescription();
    bool TryDrop(int x, int screenY);
    void ReturnHeldItem();
    void ReleaseHand();
    void PickUp(int slot, int x, int screenY);
    void BeginCarry();
    bool UpdateHand();
    void Slide(int from, int to);
    bool UpdateSlide();
    void OnLanded(int slot);
    QGPoint PointerPosition() const;

    // The poses of the bar's own moves, filled in before each one; the effect plays a copy.
    std::vector<CQGKeyframe> m_pickupTable = std::vector<CQGKeyframe>(2);
    std::vector<CQGKeyframe> m_returnTable = std::vector<CQGKeyframe>(3);
    std::vector<CQGKeyframe> m_slideTable = std::vector<CQGKeyframe>(2);
    std::vector<CQGKeyframe> m_landingTable = std::vector<CQGKeyframe>(3);
    // The table of the hand's latest return, so that its end is told from a pickup's.
    CQGKeyframeTable m_returnPlayed;
};
