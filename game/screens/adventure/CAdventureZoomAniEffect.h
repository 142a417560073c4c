#pragma once
// The effect that opens a zoom view of an adventure scene: while it plays, the whole screen
// behind its content is dimmed with it, black at 176 / 255 of the effect's alpha. The scene
// layer copies it from its ANI_OPEN_ZOOM template.
#include "engine/animation/CQGAnimationEffect.h"

class CAdventureZoomAniEffect : public CQGAnimationEffect {
public:
    explicit CAdventureZoomAniEffect(const CQGAnimationEffect& effectTemplate);

    void DrawCustom(const CQGMatrix& transform, int alpha) override;
};
