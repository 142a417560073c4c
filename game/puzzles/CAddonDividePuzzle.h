#pragma once
// The marble planter of scene TSB: eleven marbles on a plate and four straight handles, each
// the bar between the centres of its two halves, which the player turns (rotate objects of the
// scene). The plate is divided when every marble is parted from every other by some handle and
// no handle touches a marble. Marbles alone in their cell get a tick, touched ones a cross; the
// completion is tested after each turn. Released halves snap to their solved angles.
#include "engine/base/CQGVector2.h"
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;

class CAddonDividePuzzle : public CGameAdventureAddon {
public:
    static constexpr int kHandles = 4;
    static constexpr int kParts = 2 * kHandles;
    static constexpr int kMarbles = 11;
    struct Marble {
        float x, y, radius;
    };
    static const Marble kMarbleTable[kMarbles];
    // Parts 1a .. 4a, then 1b .. 4b.
    static const float kSnapAngles[kParts];

    void OnAttach() override;
    void Draw() override;
    bool OnUpdate() override;
    void OnObjectRotated(int32_t objectId, float& degrees) override;
    bool Skip() override;

    // Whether segment p1-p2 crosses q1-q2; collinear segments count as crossing.
    static bool SegmentsCross(const CQGVector2& p1, const CQGVector2& p2, const CQGVector2& q1, const CQGVector2& q2);
    // Whether the segment comes within radius of the centre.
    static bool Touches(const CQGVector2& centre, float radius, const CQGVector2& q1, const CQGVector2& q2);
    // The first snap angle within 5 degrees (around the circle) of the angle, else the angle.
    static float Snap(float degrees);

    // The marble's centre and radius now (two radii change with the planter's variant).
    Marble GetMarble(int marble) const;
    // The end points of a handle: its halves' image centres through their draw transforms.
    bool GetHandle(int handle, CQGVector2& from, CQGVector2& to) const;
    // Works out the marks; true when any changed.
    bool Evaluate();
    bool IsTicked(int marble) const { return m_ticked[marble]; }
    bool IsCrossed(int marble) const { return m_crossed[marble]; }

private:
    bool IsActive() const;
    void Complete();

    CAdventureObject* m_parts[kParts] = {};
    int32_t m_partIds[kParts] = {};
    float m_halfSize = 0;
    bool m_ticked[kMarbles] = {};
    bool m_crossed[kMarbles] = {};
    bool m_recheck = false;
    int32_t m_tickImage = -1;
    int32_t m_crossImage = -1;
    int32_t m_completedId = -1;
    int32_t m_variantId = -1;
};
