#pragma once
// The items that fly into the inventory bar and out of it, and the landing: a burst of sparks
// at the cell and the icon shown above it for a moment. The flights and the landing icon play in
// the top layer, above the bar; a flight into the bar follows its cell when the icons move.
#include <cstdint>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"

class CInventorySlotStrip;
class CQGLayer;
class CQGParticleEngine;

// The id of every flight into the bar.
inline constexpr int kInventoryFlightId = 526;

// An item flying into the bar, with the trail of sparks that follows it.
class CInventoryFlight : public CQGAnimationEffect {
public:
    // The trail in the top layer's processors; null once the flight has landed.
    CQGParticleEngine* GetTrail() const { return m_trail; }
    void SetTrail(CQGParticleEngine* trail) { m_trail = trail; }

private:
    CQGParticleEngine* m_trail = nullptr;
};

class CInventoryFlights {
public:
    // The bar holds the particle templates; the top layer plays what flies.
    CInventoryFlights(CQGLayer& bar, CQGLayer& top, const CInventorySlotStrip& slots);

    // Takes the bar's particle templates and makes the landing icon.
    void Create();
    // One copy of the slot's item flies from the screen point (turned and scaled so) to its cell
    // of the bar shown at shownTop.
    void FlyIn(int slot, int rotation, float scale, int x, int y, int shownTop);
    // One copy flies from its cell of the bar at barTop to the screen point, turning, scaling
    // and fading out there.
    void FlyOut(int slot, int rotation, float scale, int x, int y, int barTop);
    // The flight to the slot has landed: with the bar still, the icons at rest and the cell in
    // view, the burst and the icon show there.
    void Land(int slot, bool barSliding, int barTop);
    // The trail of the landed flight with this parameter stops following it.
    void DropTrail(intptr_t parameter);
    // The icons move: the landing stops and the flights into the bar aim at their new cells.
    void StopLanding();
    void Reaim();
    // A pick-up of the item whose icon is landing ends the landing.
    void StopLandingOf(int32_t itemId);
    // A flight into the bar is still on its way.
    bool AnyInFlight() const;
    CQGAnimationEffect* GetLandingEffect() const { return m_landingEffect; }

private:
    CQGLayer& m_bar;
    CQGLayer& m_top;
    const CInventorySlotStrip& m_slots;
    CQGParticleEngine* m_addItemParticles = nullptr;
    CQGParticleEngine* m_endItemParticles = nullptr;
    CQGAnimationEffect* m_landingEffect = nullptr; // in the top layer's processors
    // The poses of the landing, played as a copy.
    std::vector<CQGKeyframe> m_landingTable = std::vector<CQGKeyframe>(3);
};
