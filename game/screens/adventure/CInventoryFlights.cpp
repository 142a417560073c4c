/*
 * Builds one-off animations that carry an item's picture between a screen point and its cell in
 * the bar, and plays a reusable landing icon with sparks. A flight in carries its slot index as
 * its notification parameter, by which it is later matched to its trail and its cell. The flights
 * are not kept in a list here: they are found by walking the top layer's processors. Create must
 * come before the first flight, as trails are copied from its template and inserted before the
 * landing effect.
 */
#include "game/screens/adventure/CInventoryFlights.h"

#include <algorithm>
#include <memory>

#include "engine/animation/CQGEaseType.h"
#include "engine/animation/CQGEffectChainOp.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/display/CQGAlign.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CInventorySlotStrip.h"

namespace {

constexpr int kLandingShowMs = 2000;
constexpr int kFlyInMs = 1000;
constexpr int kRemoveMs = 2000;
constexpr int kRemoveFadeMs = 500;
constexpr int kReaimMinMs = 500;

} // namespace

CInventoryFlights::CInventoryFlights(CQGLayer& bar, CQGLayer& top, const CInventorySlotStrip& slots)
    : m_bar(bar), m_top(top), m_slots(slots)
{
    // The icon holds for 2000 ms, then the last keyframe hides it, so nothing stays above the bar
    // when the effect ends.
    m_landingTable[1].duration = kLandingShowMs;
    m_landingTable[2].visible = false;
    m_landingTable[2].duration = 1;
}

void CInventoryFlights::Create()
{
    // Either cast gives null when the bar has no such particle engine; the flights and the landing
    // then go without sparks.
    m_addItemParticles = dynamic_cast<CQGParticleEngine*>(m_bar.FindFrameProcessor(PE_INV_ADD_ITEM));
    m_endItemParticles = dynamic_cast<CQGParticleEngine*>(m_bar.FindFrameProcessor(PE_INV_END_ITEM));

    auto landing = std::make_unique<CQGAnimationEffect>();
    landing->SetKeyframes(m_landingTable);
    landing->SetAlignment(ALIGN_LEFT_TOP);
    m_landingEffect = m_top.AddFrameProcessor(std::move(landing), true);
}

// Keyframe positions are relative to the flight's offset, the starting point. From (500, 300) to a
// cell centre at x 300 with shownTop 660, keyframe 1 is x = 300 - 500 = -200 and y = 660 + 42 -
// 300 = 402. The shown top is used rather than the current one, so the flight ends at the cell
// even if the bar is still sliding up.
void CInventoryFlights::FlyIn(int index, int rotation, float scale, int x, int y, int shownTop)
{
    const InventorySlot& slot = m_slots.Get(index);
    auto flight = std::make_unique<CInventoryFlight>();
    if (m_addItemParticles) {
        auto trail = std::make_unique<CQGParticleEngine>(*m_addItemParticles);
        // The layer owns the trail from here on; the flight keeps a plain pointer to it.
        flight->SetTrail(m_top.InsertFrameProcessorBefore(std::move(trail), m_landingEffect));
    }
    flight->SetId(kInventoryFlightId);
    flight->SetDeleteWhenDone(true);
    flight->SetAlignment(ALIGN_CENTER);
    flight->SetPivotAtPosition(true);
    // Reaim reads the current pose in mid-flight to start the new path from it.
    flight->SetRecordPose(true);
    flight->SetOffset(x, y);
    std::vector<CQGKeyframe> table(2);
    table[0].scaleX = table[0].scaleY = scale;
    table[0].rotation = static_cast<float>(rotation);
    table[1].x = m_slots.CellCentreX(slot) - x;
    table[1].y = shownTop + 42 - y;
    table[1].scaleX = table[1].scaleY = 0.5f;
    table[1].duration = kFlyInMs;
    table[1].xEase = EASE_QUAD_OUT;
    flight->SetKeyframes(std::move(table));
    flight->SetImageId(slot.HandPicture(), nullptr);
    flight->SetNotifyTarget(true, false, index);
    flight->SetKeyframeEvents(true);
    if (CQGParticleEngine* trail = flight->GetTrail()) {
        // The flight is handed the address of the trail's position, so this link has to be cut, as
        // DropTrail does, before the trail goes away.
        flight->Follow(&trail->m_position, CQGVector2(0, 0));
        trail->SetRunning(true, true);
    }
    CInventoryFlight* started = m_top.AddFrameProcessor(std::move(flight), true);
    started->Start();
}

void CInventoryFlights::FlyOut(int index, int rotation, float scale, int x, int y, int barTop)
{
    const InventorySlot& slot = m_slots.Get(index);
    // A cell scrolled out of the row starts its flight at the nearer end of the row instead of
    // somewhere beyond the bar.
    const int startX =
        std::clamp(m_slots.CellCentreX(slot), CInventorySlotStrip::kCellLeft, CInventorySlotStrip::kRowRight);
    const int startY = barTop + 42;
    auto flight = std::make_unique<CQGAnimationEffect>();
    flight->SetDeleteWhenDone(true);
    flight->SetAlignment(ALIGN_CENTER);
    flight->SetPivotAtPosition(true);
    flight->SetOffset(startX, startY);
    std::vector<CQGKeyframe> table(3);
    table[0].scaleX = table[0].scaleY = 0.5f;
    // Keyframes 1 and 2 share one pose: the item travels for 2000 ms, then stays in place while it
    // fades for 500 ms. With startX 300 and x 500, both have x = 200.
    for (int i = 1; i < 3; ++i) {
        table[i].x = x - startX;
        table[i].y = y - startY;
        table[i].scaleX = table[i].scaleY = scale;
        table[i].rotation = static_cast<float>(rotation);
    }
    table[1].duration = kRemoveMs;
    table[1].yEase = EASE_EXPON_OUT;
    table[2].alpha = 0;
    table[2].duration = kRemoveFadeMs;
    flight->SetKeyframes(std::move(table));
    flight->SetImageId(slot.HandPicture(), nullptr);
    // This flight has no flight id and is a plain effect, so AnyInFlight, Reaim and DropTrail pass
    // it over.
    m_top.AddFrameProcessor(std::move(flight), true)->Start();
}

void CInventoryFlights::Land(int index, bool barSliding, int barTop)
{
    const InventorySlot& slot = m_slots.Get(index);
    // The icon is placed once and does not follow the bar or the row, so it is shown just when
    // neither is moving.
    if (!slot.IsOccupied() || m_slots.GetAnimMode() != 0 || barSliding || !m_slots.IsInView(slot))
        return;
    if (m_endItemParticles) {
        // The sparks belong to the bar and take bar coordinates, while the icon below is in the
        // top layer and needs barTop added.
        m_endItemParticles->SetPosition(CQGVector2(static_cast<float>(m_slots.CellCentreX(slot)),
                                                   static_cast<float>(CInventorySlotStrip::kCellTop + 32)));
        m_endItemParticles->Prewarm(true, 500, 8000);
    }
    if (m_landingEffect) {
        m_landingEffect->SetImageId(slot.itemId, nullptr);
        m_landingEffect->SetOffset(slot.iconRect.left, barTop + slot.iconRect.top);
        m_landingEffect->Start();
    }
}

// Several flights may share a slot, so one still running keeps its trail. The emission stops
// first, and sparks already out can fade; then both pointers to the trail are cleared, so that the
// flight no longer writes to it.
void CInventoryFlights::DropTrail(intptr_t parameter)
{
    for (auto* node = m_top.GetFrameProcessors().GetHead(); node; node = node->next)
        if (auto* flight = dynamic_cast<CInventoryFlight*>(node->item);
            flight && flight->GetNotifyParameter() == parameter && !flight->IsRunning() && flight->GetTrail()) {
            flight->GetTrail()->StopEmitting();
            flight->Follow(nullptr, CQGVector2(0, 0));
            flight->SetTrail(nullptr);
        }
}

void CInventoryFlights::StopLanding()
{
    if (m_endItemParticles)
        m_endItemParticles->SetRunning(false, false);
    if (m_landingEffect) {
        // Effects chained to the landing are stopped along with it.
        if (m_landingEffect->GetLayer())
            m_landingEffect->GetLayer()->ControlChainedEffects(m_landingEffect, CHAIN_STOP, 0, nullptr);
        m_landingEffect->Stop();
    }
}

void CInventoryFlights::StopLandingOf(int32_t itemId)
{
    // A landing of another item goes on undisturbed.
    if (!m_landingEffect || !m_landingEffect->IsRunning() || m_landingEffect->GetImageId() != itemId)
        return;
    if (m_endItemParticles)
        m_endItemParticles->SetRunning(false, false);
    m_landingEffect->Stop();
}

bool CInventoryFlights::AnyInFlight() const
{
    // Matches by id, which FlyIn gives to each of its flights; a finished one still in the list
    // does not count.
    for (auto* node = m_top.GetFrameProcessors().GetHead(); node; node = node->next)
        if (node->item->GetId() == kInventoryFlightId && !node->item->IsFinished())
            return true;
    return false;
}

// Redirects running flights after the icons have moved, by giving each a new two-keyframe path
// from its present pose to the new cell centre. The offset, the notification parameter and the
// trail stay as they were, and the target's y is kept because the cells move sideways.
void CInventoryFlights::Reaim()
{
    const int now = m_bar.GetHost() ? m_bar.GetHost()->GetGameTime() : 0;
    for (auto* node = m_top.GetFrameProcessors().GetHead(); node; node = node->next) {
        auto* flight = dynamic_cast<CInventoryFlight*>(node->item);
        if (!flight || !flight->IsRunning() || flight->GetKeyframeCount() < 2)
            continue;
        const int index = static_cast<int>(flight->GetNotifyParameter());
        // The slot may have been emptied while the flight was under way; such a flight keeps its
        // old target.
        if (index < 0 || index >= kInventorySlots || !m_slots.Get(index).IsOccupied())
            continue;
        const int target = m_slots.CellCentreX(m_slots.Get(index)) - flight->GetOffsetX();
        // A flight already aimed right is not restarted, which would change its timing for
        // nothing.
        if (flight->GetKeyframe(1).x == target)
            continue;
        // The time left carries over, but never less than 500 ms, so a late change of target does
        // not make the item jump. Of 1000 ms, a flight 200 ms in gets 800; one 700 ms in has 300
        // left and gets 500.
        const int left = flight->GetKeyframe(1).duration - flight->GetTimeInMove(now);
        std::vector<CQGKeyframe> table(2);
        table[0] = flight->GetKeyframe(0);
        // Starting from the recorded pose keeps the picture from leaping back to where the flight
        // began.
        table[0].x = static_cast<int32_t>(flight->GetCurrentPosition().x);
        table[0].y = static_cast<int32_t>(flight->GetCurrentPosition().y);
        table[0].scaleX = flight->GetCurrentPose().scaleX;
        table[0].scaleY = flight->GetCurrentPose().scaleY;
        table[0].rotation = flight->GetCurrentPose().rotation;
        table[0].duration = 0;
        table[1] = flight->GetKeyframe(1);
        table[1].x = target;
        table[1].duration = std::max(kReaimMinMs, left);
        flight->SetKeyframes(std::move(table));
        flight->Start();
    }
}
