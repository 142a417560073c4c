#pragma once
// The sparkle that runs over an active object of an adventure scene while automatic hints are
// on: a copy of the scene's ANI_ADV_GLINT template, played at a random opaque point of the
// object's picture. Keyframe 1 of the template is the wait before the sparkle shows: 6 to 15
// seconds before the first showing, 10 to 15 seconds between showings, with a new point each
// time. The scene layer makes one per object and the scene model keeps, moves, restarts or
// stops them.
#include <cstdint>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"

class CAdventureGlint : public CQGAnimationEffect {
public:
    // A copy of the template with a keyframe table of its own (each wait makes a new one); the
    // first wait is drawn at random.
    explicit CAdventureGlint(const CQGAnimationEffect& effectTemplate);

    // Up to 10 random points of m_objectRect on which m_maskImage is opaque (alpha above 10,
    // within 1 pixel); after 10 misses the rectangle's centre. Moves the effect there.
    void PickPosition();
    // After the last keyframe: a new wait and a new point.
    void OnKeyframe(int index, bool isLast) override;

    QGRect m_objectRect{};  // scene coordinates
    int32_t m_maskImage = -1;

private:
    void SetWait(int ms);
};
