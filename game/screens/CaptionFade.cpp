/*
 * Points an effect at one of two shared three-pose tables that fade a caption in or out.
 */
#include "game/screens/CaptionFade.h"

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

const CQGKeyframe kFadeIn[] = {Pose(0, false, 0), Pose(255, true, kFadeMs), Pose(255, true, 0)};
const CQGKeyframe kFadeOut[] = {Pose(255, true, 0), Pose(0, true, kFadeMs), Pose(0, false, 0)};

} // namespace

void UseCaptionFade(CQGAnimationEffect& effect, bool fadeIn)
{
    // A table the effect owns must go before its pointer is overwritten, or it would leak.
    if (effect.m_ownsKeyframes)
        delete[] effect.m_keyframes;
    // The tables are static constants, so the effect must neither delete nor write them.
    effect.m_ownsKeyframes = false;
    effect.m_keyframes = const_cast<CQGKeyframe*>(fadeIn ? kFadeIn : kFadeOut);
    effect.m_keyframeCount = 3;
}
