/*
 * Moves a held slot's picture through three phases: the pick-up, the carry and the flight back.
 * PickUp starts a carry at once, while Hold only loads the item and leaves StartCarry to put it on
 * the pointer. During the carry, Follow sets a target and Update moves the picture toward it each
 * frame. Return ends the carry but keeps the slot held until Release or ForgetSlot clears it, so
 * the hand is not empty while the item flies back.
 */
#include "game/screens/adventure/CInventoryHand.h"

#include <memory>

#include "engine/animation/CQGEaseType.h"
#include "engine/animation/CQGEffectChainOp.h"
#include "engine/display/CQGAlign.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "game/screens/adventure/CInventorySlotStrip.h"

namespace {

constexpr int kReturnMs = 350;
constexpr int kPickupMs = 100;
// A press released sooner than this keeps the item on the pointer.
constexpr int kCarryClickMs = 300;

} // namespace

CInventoryHand::CInventoryHand(CQGLayer& bar, CQGLayer& top, const CInventorySlotStrip& slots)
    : m_bar(bar), m_top(top), m_slots(slots)
{
    // Keyframe 1 of the pick-up keeps its zero position, so the picture ends exactly at the hand.
    // The last keyframe of the return hides the picture once it is in its cell.
    m_pickupTable[1].scaleX = m_pickupTable[1].scaleY = 1.0f;
    m_pickupTable[1].duration = kPickupMs;
    m_returnTable[1].duration = kReturnMs;
    m_returnTable[1].xEase = EASE_QUAD_OUT;
    m_returnTable[2].visible = false;
}

void CInventoryHand::Create()
{
    auto hand = std::make_unique<CQGAnimationEffect>();
    hand->SetId(kInventoryHandId);
    hand->SetAlignment(ALIGN_CENTER);
    hand->SetPivotAtPosition(true);
    hand->SetKeyframes(m_pickupTable);
    m_effect = m_top.AddFrameProcessor(std::move(hand), true);
}

void CInventoryHand::TakePointer(QGPoint pointer)
{
    // Position, target and accumulator are set together; a stale accumulator would pull the
    // picture toward its former place on the next Update.
    m_pos = m_target = QGPoint{pointer.x, pointer.y - m_offset};
    m_accumulator = CQGVector2(static_cast<float>(m_pos.x), static_cast<float>(m_pos.y));
}

void CInventoryHand::BeginCarry()
{
    if (m_heldSlot == -1)
        return;
    const InventorySlot& slot = m_slots.Get(m_heldSlot);
    // Needs m_offset set for this slot beforehand. For a 120 by 90 picture the offset is 90 / 6 =
    // 15, and the clamp runs from -45 to 1084 across and from 0 to 798 down.
    m_dragClamp = QGRect{m_offset - slot.handWidth / 2, 0, 1024 + slot.handWidth / 2,
                         768 + slot.handHeight / 2 - m_offset};
    CQGHost* host = m_bar.GetHost();
    if (host)
        host->BeginDrag(&m_bar, 4, m_dragClamp.left, m_dragClamp.top, m_dragClamp.right, m_dragClamp.bottom);
    m_bar.SetCursorKind(CURSOR_HAND);
    if (host) {
        host->SetCursor(CURSOR_HAND);
        host->SetCursorLock(true);
    }
    m_carrying = true;
}

// The order matters: TakePointer uses the offset, and BeginCarry does nothing while no slot is
// held.
void CInventoryHand::PickUp(int index, int x, int screenY)
{
    m_heldSlot = index;
    const InventorySlot& slot = m_slots.Get(index);
    m_offset = slot.handHeight / 6;
    TakePointer(QGPoint{x, screenY});
    BeginCarry();
    m_pickTime = m_bar.GetElapsed();

    const float iconCentreX = (slot.iconRect.left + slot.iconRect.right) / 2.0f;
    // The icon's rectangle is in bar coordinates; the bar's y turns it into a screen position.
    const float iconCentreY = (slot.iconRect.top + slot.iconRect.bottom) / 2.0f + static_cast<float>(m_bar.GetY());
    // The start is relative to the hand. With the icon centre at (300, 700), the pointer at (310,
    // 705) and an offset of 15, the hand is at (310, 690) and keyframe 0 at (-10, 10).
    m_pickupTable[0].x = static_cast<int32_t>(iconCentreX) - m_pos.x;
    m_pickupTable[0].y = static_cast<int32_t>(iconCentreY) - m_pos.y;
    m_pickupTable[0].scaleX = m_pickupTable[0].scaleY = slot.IconScale();
    if (m_effect) {
        m_effect->SetKeyframes(m_pickupTable);
        m_effect->SetImageId(slot.HandPicture(), nullptr);
        m_effect->SetOffset(m_pos.x, m_pos.y);
        m_effect->SetNotifyTarget(false, false);
        m_effect->SetKeyframeEvents(false);
        m_effect->Start();
    }
}

bool CInventoryHand::Hold(int index)
{
    // Read before m_heldSlot changes, or an empty hand would no longer be told from a full one.
    const bool fresh = m_heldSlot == -1 || !m_carrying;
    const InventorySlot& slot = m_slots.Get(index);
    m_heldSlot = index;
    m_offset = slot.handHeight / 6;
    if (m_effect) {
        m_effect->SetKeyframes(m_pickupTable);
        m_effect->SetImageId(slot.HandPicture(), nullptr);
        m_effect->SetNotifyTarget(false, false);
        m_effect->SetKeyframeEvents(false);
        // Skips the growth from the icon, so the start pose left in the table by an earlier
        // pick-up does not show.
        m_effect->JumpToEnd();
    }
    return fresh;
}

void CInventoryHand::StartCarry(QGPoint pointer)
{
    TakePointer(pointer);
    BeginCarry();
    m_pickTime = m_bar.GetElapsed();
    if (m_effect)
        m_effect->SetOffset(m_pos.x, m_pos.y);
}

void CInventoryHand::Follow(int x, int screenY) { m_target = QGPoint{x, screenY - m_offset}; }

bool CInventoryHand::IsClick() const { return m_bar.GetElapsed() - m_pickTime < kCarryClickMs; }

// Needs a held slot. The poses are relative to the hand's present position: from (500, 400) to a
// cell at (300, 700) the picture moves by (-200, 300) while shrinking to the icon's scale.
void CInventoryHand::Return(int cellX, int cellY)
{
    const InventorySlot& slot = m_slots.Get(m_heldSlot);
    for (int i = 0; i < 3; ++i)
        m_returnTable[i].scaleX = m_returnTable[i].scaleY = 1.0f;
    m_returnTable[0].x = m_returnTable[0].y = 0;
    for (int i = 1; i < 3; ++i) {
        m_returnTable[i].x = cellX - m_pos.x;
        m_returnTable[i].y = cellY - m_pos.y;
        m_returnTable[i].scaleX = m_returnTable[i].scaleY = slot.IconScale();
    }
    if (m_effect) {
        // This very table is kept, so that IsReturnEnd can recognise it by identity; a later
        // pick-up gives the effect another one.
        m_returnPlayed = MakeKeyframeTable(m_returnTable);
        m_effect->SetKeyframes(m_returnPlayed);
        m_effect->SetOffset(m_pos.x, m_pos.y);
        // The slot comes back with the keyframe reports, for IsReturnEnd to check.
        m_effect->SetNotifyTarget(true, false, m_heldSlot);
        m_effect->SetKeyframeEvents(true);
        m_effect->Start();
    }
    m_carrying = false;
}

void CInventoryHand::Release()
{
    m_carrying = false;
    m_heldSlot = -1;
    if (m_effect) {
        if (m_effect->GetLayer())
            m_effect->GetLayer()->ControlChainedEffects(m_effect, CHAIN_STOP, 0, nullptr);
        m_effect->SetNotifyTarget(false, false);
        m_effect->Stop();
    }
}

bool CInventoryHand::IsReturnEnd(int slot) const
{
    // The slot alone is not enough: the same slot may have been picked up again, and then the
    // effect plays a different table.
    return slot == m_heldSlot && m_effect && m_returnPlayed && m_effect->GetKeyframes() == m_returnPlayed;
}

// Gives -1 during a return flight too, as the slot is then held but no longer carried.
int32_t CInventoryHand::GetHeldItem() const { return IsCarryingItem() ? m_slots.Get(m_heldSlot).itemId : -1; }

int32_t CInventoryHand::GetHeldImageId() const
{
    return IsCarryingItem() ? m_slots.Get(m_heldSlot).HandPicture() : -1;
}

// Covers a quarter of the distance per step and keeps the fraction in the accumulator. From 100
// toward 110 it goes to 102.5 (shown at 102), then adds 2 for 104.5 (104). One pixel short, each
// step adds just 0.25, which without the kept fraction would be cut off and leave the picture
// short for good.
void CInventoryHand::StepHandAxis(float& accumulator, int& position, int target)
{
    accumulator += static_cast<float>(target - position) * 0.25f;
    position = static_cast<int>(accumulator);
    if (position == target)
        accumulator = static_cast<float>(target);
}

bool CInventoryHand::Update()
{
    if (!IsCarryingItem())
        return false;
    const QGPoint before = m_pos;
    StepHandAxis(m_accumulator.x, m_pos.x, m_target.x);
    StepHandAxis(m_accumulator.y, m_pos.y, m_target.y);
    // The accumulators may have advanced by less than a pixel; the picture then needs no move.
    if (m_pos == before)
        return false;
    if (m_effect)
        m_effect->SetOffset(m_pos.x, m_pos.y);
    return true;
}
