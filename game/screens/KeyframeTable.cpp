/*
 * Gives an effect a heap copy of a keyframe table and builds single keyframes for such tables.
 */
#include "game/screens/KeyframeTable.h"

#include <algorithm>

#include "engine/animation/CQGAnimationEffect.h"

void GiveKeyframes(CQGAnimationEffect& effect, const CQGKeyframe* keys, int count)
{
    // The old table is freed before the copy below, so keys must not point into it.
    if (effect.m_ownsKeyframes)
        delete[] effect.m_keyframes;
    // A count of 0 still allocates one element, so the effect holds a real array.
    auto* own = new CQGKeyframe[count > 0 ? count : 1];
    std::copy(keys, keys + count, own);
    effect.m_keyframes = own;
    effect.m_keyframeCount = count;
    effect.m_ownsKeyframes = true;
    // A table of one held pose is no animation; any other is played through.
    effect.m_singlePose = count == 1 && keys[0].duration == 0;
}

void GiveKeyframes(CQGAnimationEffect& effect, std::initializer_list<CQGKeyframe> keys)
{
    GiveKeyframes(effect, keys.begin(), static_cast<int>(keys.size()));
}

CQGKeyframe Keyframe(int duration, float scale, int alpha, bool visible)
{
    CQGKeyframe key;
    key.duration = duration;
    key.scaleX = key.scaleY = scale;
    key.alpha = alpha;
    key.visible = visible;
    return key;
}
