/*
 * Gives a copied animation effect its own random waits and positions. The constructor copies the
 * template's keyframes so that the wait can change for this glint alone. When the last keyframe is
 * reported, OnKeyframe draws a new wait and has PickPosition look for a new spot on the mask.
 */
#include "game/screens/CAdventureGlint.h"

#include "engine/base/RandomNumbers.h"
#include "engine/layers/CQGLayer.h"

namespace {

constexpr int kTries = 10;

// left + R mod the span, or left itself where the span is empty.
int RandomIn(int left, int right)
{
    const int span = right - left;
    return span > 0 ? left + RandomNumber() % span : left;
}

} // namespace

CAdventureGlint::CAdventureGlint(const CQGAnimationEffect& effectTemplate) : CQGAnimationEffect(effectTemplate)
{
    if (effectTemplate.m_keyframes && effectTemplate.m_keyframeCount > 0)
        m_ownKeyframes.assign(effectTemplate.m_keyframes, effectTemplate.m_keyframes + effectTemplate.m_keyframeCount);
    // The first wait is 6000 to 14999 ms; later ones are 10000 to 14999.
    SetWait(RandomNumber() % 9000 + 6000);
    // Points into the vector, so growing it later could leave this pointer dangling.
    m_keyframes = m_ownKeyframes.empty() ? nullptr : m_ownKeyframes.data();
    m_keyframeCount = static_cast<int>(m_ownKeyframes.size());
    m_ownsKeyframes = false;
    m_keyframeEvents = true;
    m_currentKeyframe = 0;
    ApplyKeyframes(0, 0, false);
}

void CAdventureGlint::SetWait(int ms)
{
    // A template without a wait keyframe simply plays without one.
    if (m_ownKeyframes.size() > 1)
        m_ownKeyframes[1].duration = ms;
}

void CAdventureGlint::PickPosition()
{
    const QGRect& r = m_objectRect;
    for (int i = 0; i < kTries; ++i) {
        const int x = RandomIn(r.left, r.right);
        const int y = RandomIn(r.top, r.bottom);
        // The mask is tested relative to the rectangle's corner: with left 100, an x of 130 tests
        // mask column 30.
        if (m_layer && m_layer->HitTestImage(m_maskImage, x - r.left, y - r.top, 1)) {
            m_offsetX = x;
            m_offsetY = y;
            return;
        }
    }
    // With no layer or no hit in ten tries, the centre is used without a mask test.
    m_offsetX = r.left + (r.right - r.left) / 2;
    m_offsetY = r.top + (r.bottom - r.top) / 2;
}

void CAdventureGlint::OnKeyframe(int, bool isLast)
{
    if (!isLast)
        return;
    SetWait(RandomNumber() % 5000 + 10000);
    PickPosition();
}
