/*
 * Runs a three-keyframe table whose values are drawn afresh each time its last keyframe is
 * reached. The setters store ranges and intervals and restart the base effect; from then on
 * OnKeyframe edits the keyframes and hands them over again. Alpha, rotation and visibility share
 * these keyframes and one interval pair, so the setter called last decides the interval for all of
 * them.
 */
#include "engine/animation/CQGAnimationEffectFlicker.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/Random.h"

using qg::platform::Random;
using qg::platform::RandomRange;

CQGAnimationEffectFlicker::CQGAnimationEffectFlicker()
{
    m_flickerKeys[0].visible = false;
    m_flickerKeys[0].duration = 0;
    // These lengths serve the first pass only. The setters leave them alone, and drawn intervals
    // come in with the first OnKeyframe at the end of a pass.
    m_flickerKeys[1].duration = 100;
    m_flickerKeys[2].duration = 100;
}

float CQGAnimationEffectFlicker::RandomHundredths(float x)
{
    // A range narrower than one step would take a modulo of 0.
    const int steps = static_cast<int>(x * 100);
    if (steps == 0)
        return 0;
    // For x = 2.5 there are 250 steps, so the results run from 0 to 2.49 and x itself does not
    // come up.
    return static_cast<float>(Random() % steps) / 100;
}

int CQGAnimationEffectFlicker::RandomInterval() const
{
    return RandomRange(m_interval[0], m_interval[1]);
}

void CQGAnimationEffectFlicker::RestartOnOwnKeyframes()
{
    PlayFlickerKeys();
    LoopFromFirstPose();
}

void CQGAnimationEffectFlicker::SetAlphaFlicker(int lowerStart, int lowerEnd, int upperStart, int upperEnd,
                                                int intervalStart, int intervalEnd)
{
    m_alphaLower[0] = lowerStart;
    m_alphaLower[1] = lowerEnd;
    m_alphaUpper[0] = upperStart;
    m_alphaUpper[1] = upperEnd;
    // From the bottom of the lower range to the top of the upper one. Alpha uses it only as a
    // switch: at 0, OnKeyframe leaves alpha alone.
    m_alphaSpan = upperEnd - lowerStart;
    m_interval[0] = intervalStart;
    m_interval[1] = intervalEnd;
    m_flickerKeys[0].visible = false;
    RestartOnOwnKeyframes();
}

void CQGAnimationEffectFlicker::SetRotateFlicker(int intervalStart, int intervalEnd, float lowerStart,
                                                 float lowerEnd, float upperStart, float upperEnd, int easeIn,
                                                 int easeOut)
{
    m_interval[0] = intervalStart;
    m_interval[1] = intervalEnd;
    m_rotateLower[0] = lowerStart;
    m_rotateLower[1] = lowerEnd;
    m_rotateUpper[0] = upperStart;
    m_rotateUpper[1] = upperEnd;
    m_rotateSpan = upperEnd - lowerStart;
    if (m_rotateSpan != 0) {
        // The first target drawn in OnKeyframe comes from the upper range; after that the two
        // ranges alternate.
        m_swingUpNext = true;
        m_flickerKeys[1].ease = easeIn;
        m_flickerKeys[2].ease = easeOut;
        m_flickerKeys[0].rotation = lowerStart + RandomHundredths(lowerEnd - lowerStart);
    }
    m_flickerKeys[0].visible = false;
    RestartOnOwnKeyframes();
}

void CQGAnimationEffectFlicker::SetToggleVisible(int intervalStart, int intervalEnd)
{
    m_interval[0] = intervalStart;
    m_interval[1] = intervalEnd;
    m_toggleVisible = true;
    m_flickerKeys[0].visible = false;
    m_flickerKeys[1].visible = false;
    m_flickerKeys[2].visible = true;
    RestartOnOwnKeyframes();
}

void CQGAnimationEffectFlicker::OnKeyframe(int, bool isLast)
{
    if (!isLast)
        return;
    CQGKeyframe* k = m_flickerKeys;
    if (m_toggleVisible) {
        k[1].duration = RandomInterval();
        k[2].duration = RandomInterval();
    } else {
        k[0].visible = true;
    }
    if (m_alphaSpan != 0) {
        k[0].alpha = k[1].alpha = RandomRange(m_alphaLower[0], m_alphaLower[1]);
        k[2].alpha = RandomRange(m_alphaUpper[0], m_alphaUpper[1]);
        k[1].duration = k[2].duration = RandomInterval();
    }
    if (m_rotateSpan != 0) {
        // The new swing starts where the last one ended, so the rotation goes on without a jump.
        k[0].rotation = k[2].rotation;
        const float target = m_swingUpNext ? m_rotateUpper[0] + RandomHundredths(m_rotateUpper[1] - m_rotateUpper[0])
                                           : m_rotateLower[0] + RandomHundredths(m_rotateLower[1] - m_rotateLower[0]);
        m_swingUpNext = !m_swingUpNext;
        k[2].rotation = target;
        k[1].rotation = k[0].rotation + (target - k[0].rotation) * 0.5f;
        // The length of the swing, whichever way it goes, scales the interval.
        const float swing = std::fabs(target - k[0].rotation);
        // With intervals 500 to 1500 and a span of 20, a swing from -8 to 7 is 15 long and gives
        // 500 + 15 * 1000 / 20 = 1250. Both halves get that length, replacing durations set above.
        const int duration = m_interval[0] + static_cast<int>(swing * static_cast<float>(m_interval[1] - m_interval[0]) /
                                                              std::fabs(m_rotateSpan));
        k[1].duration = k[2].duration = duration;
    }
    // The edits above touch only this object's keyframes; without handing them over the effect
    // would keep playing its earlier copy.
    PlayFlickerKeys();
}

void CQGAnimationEffectFlicker::PlayFlickerKeys()
{
    SetKeyframes(std::vector<CQGKeyframe>(std::begin(m_flickerKeys), std::end(m_flickerKeys)));
}
