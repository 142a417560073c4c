/*
 * Puts one of two fixed three-pose tables on a text effect; both are static, built at the first
 * call and reused by later ones.
 */
#include "game/screens/shared/CaptionFade.h"

#include "engine/animation/CQGAnimationEffect.h"

namespace {

constexpr int kFadeMs = 200;

CQGKeyframe Pose(int alpha, bool visible, int duration)
{
    CQGKeyframe k;
    k.alpha = alpha;
    k.visible = visible;
    k.duration = duration;
    return k;
}

const CQGKeyframeTable& FadeTable(bool fadeIn)
{
    static const CQGKeyframeTable in =
        MakeKeyframeTable({Pose(0, false, 0), Pose(255, true, kFadeMs), Pose(255, true, 0)});
    // Ends on a hidden pose of no length, so the text is not left visible at alpha 0.
    static const CQGKeyframeTable out =
        MakeKeyframeTable({Pose(255, true, 0), Pose(0, true, kFadeMs), Pose(0, false, 0)});
    return fadeIn ? in : out;
}

} // namespace

void UseCaptionFade(CQGAnimationEffect& effect, bool fadeIn)
{
    effect.SetKeyframes(FadeTable(fadeIn));
}
