#pragma once
// The hand of the inventory bar: an item taken from its slot hangs on the pointer, its picture
// following with a little smoothing, until a drop puts it down; an item the drop leaves unused
// flies back to its cell. The pointer is held (a drag capture of the bar) while the hand
// carries. A press released within 300 ms of the pick-up is a click: the item stays on the
// pointer until the next release. The hand is kept in screen coordinates; its picture is an
// effect in the top layer.
#include <cstdint>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CInventorySlotStrip;
class CQGLayer;

// The id of the hand's picture.
inline constexpr int kInventoryHandId = 505;

class CInventoryHand {
public:
    // The bar holds the drag capture; the top layer shows the picture.
    CInventoryHand(CQGLayer& bar, CQGLayer& top, const CInventorySlotStrip& slots);

    // Makes the hand's picture.
    void Create();
    // Takes the slot's item with the pointer at (x, screenY): its picture grows from the icon.
    void PickUp(int slot, int x, int screenY);
    // The slot's item goes straight into the hand, in place of what it holds; true when the hand
    // was not carrying (StartCarry then takes it onto the pointer).
    bool Hold(int slot);
    void StartCarry(QGPoint pointer);
    // The pointer is held again for the carried item.
    void BeginCarry();
    // The picture's target with the pointer at (x, screenY).
    void Follow(int x, int screenY);
    // One frame of the picture's smoothing; true when it moved.
    bool Update();
    // A release now ends a click rather than a drag.
    bool IsClick() const;
    // The item flies back to the cell centre at the screen point; the slot stays held until the
    // flight ends.
    void Return(int cellX, int cellY);
    // The hand lets go of its slot and its picture stops.
    void Release();
    // The slot is no longer held; a return under way plays out unheard.
    void ForgetSlot() { m_heldSlot = -1; }
    // The report of the picture's last keyframe for the slot ends a return flight.
    bool IsReturnEnd(int slot) const;

    int GetHeldSlot() const { return m_heldSlot; }
    bool IsCarrying() const { return m_carrying; }
    // An item hangs on the pointer.
    bool IsCarryingItem() const { return m_carrying && m_heldSlot != -1; }
    // Nothing carried and no slot held.
    bool IsEmpty() const { return !m_carrying && m_heldSlot == -1; }
    // The item carried, and the picture the hand shows; -1 when none.
    int32_t GetHeldItem() const;
    int32_t GetHeldImageId() const;
    // The picture's position (screen) and how far above the pointer it is drawn.
    QGPoint GetPosition() const { return m_pos; }
    int GetOffset() const { return m_offset; }

    // One step of the smoothing along an axis toward the target.
    static void StepHandAxis(float& accumulator, int& position, int target);

private:
    void TakePointer(QGPoint pointer);

    CQGLayer& m_bar;
    CQGLayer& m_top;
    const CInventorySlotStrip& m_slots;
    CQGAnimationEffect* m_effect = nullptr; // in the top layer's processors
    QGPoint m_pos{};    // screen
    QGPoint m_target{}; // screen
    CQGVector2 m_accumulator;
    int m_offset = 0;
    bool m_carrying = false;
    int m_heldSlot = -1;
    QGRect m_dragClamp{};
    int m_pickTime = 0;
    // The poses of the hand's moves, filled in before each one; the effect plays a copy.
    std::vector<CQGKeyframe> m_pickupTable = std::vector<CQGKeyframe>(2);
    std::vector<CQGKeyframe> m_returnTable = std::vector<CQGKeyframe>(3);
    // The table of the latest return, so that its end is told from a pickup's.
    CQGKeyframeTable m_returnPlayed;
};
