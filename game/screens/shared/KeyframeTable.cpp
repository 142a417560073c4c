/*
 * Fills a keyframe record from four values, using one scale for both axes.
 */
#include "game/screens/shared/KeyframeTable.h"

CQGKeyframe Keyframe(int duration, float scale, int alpha, bool visible)
{
    CQGKeyframe key;
    key.duration = duration;
    key.scaleX = key.scaleY = scale;
    key.alpha = alpha;
    key.visible = visible;
    return key;
}
