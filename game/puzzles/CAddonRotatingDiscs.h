#pragma once
// The carved rings of scene SJC: four discs that the player turns (rotate objects of the scene).
// When all four stand at one angle, within 5 degrees of each other, each disc's picture settles
// back to 0 degrees in an effect of the host layer, under the stick, and the completion is
// raised; the first disc's effect reports its end to the scene. Nothing is kept between calls.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;

class CAddonRotatingDiscs : public CGameAdventureAddon {
public:
    static constexpr int kDiscs = 4;
    static constexpr float kAlignedWithin = 5.0f;

    void OnAttach() override;
    void OnObjectRotated(int32_t objectId, float& degrees) override;
    bool Skip() override;

    // For an angle taken modulo 360 first: how far it is from 0 either way, the same angle from
    // -180 up to 180 (the shorter way back to 0), and the gap between two angles around the circle.
    static float DistanceToZero(float degrees);
    static float SignedAngle(float degrees);
    static float AngularGap(float a, float b);
    // How long the discs take to settle when the farthest stands maxDistance from 0, in ms.
    static int SettleTime(float maxDistance);

    // Settles and completes when the discs are aligned, or in any case when forced; true when
    // it did.
    bool TestAlignment(bool force);

private:
    void StartSettling(int disc, int durationMs);

    CAdventureObject* m_discs[kDiscs] = {};
    int32_t m_discIds[kDiscs] = {};
    int32_t m_stickId = -1;
    int32_t m_finalId = -1;
    int32_t m_completedId = -1;
};
