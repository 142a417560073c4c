/*
 * Plays a copied effect over and over at random opaque points of an object's picture. Each last
 * keyframe draws a new wait and a new point for the next round.
 */
#include "game/screens/adventure/CAdventureGlint.h"

#include "engine/base/RandomNumbers.h"
#include "engine/layers/CQGLayer.h"

namespace {

constexpr int kTries = 10;

// left + R mod the span, or left itself where the span is empty.
int RandomIn(int left, int right)
{
    const int span = right - left;
    // The right end is not reached: 10 and 14 give at most 13.
    return span > 0 ? left + RandomNumber() % span : left;
}

} // namespace

CAdventureGlint::CAdventureGlint(const CQGAnimationEffect& effectTemplate) : CQGAnimationEffect(effectTemplate)
{
    // Gives 6000 to 14999 ms. No point is picked yet, as m_objectRect and m_maskImage are set
    // after construction.
    SetWait(RandomNumber() % 9000 + 6000);
    m_keyframeEvents = true;
    m_currentKeyframe = 0;
    ApplyKeyframes(0, 0, false);
}

void CAdventureGlint::SetWait(int ms)
{
    // A template without a wait keyframe simply plays without one.
    if (GetKeyframeCount() <= 1)
        return;
    std::vector<CQGKeyframe> keys(*GetKeyframes());
    keys[1].duration = ms;
    SetKeyframes(std::move(keys));
}

void CAdventureGlint::PickPosition()
{
    const QGRect& r = m_objectRect;
    for (int i = 0; i < kTries; ++i) {
        const int x = RandomIn(r.left, r.right);
        const int y = RandomIn(r.top, r.bottom);
        // The mask is tested in picture coordinates, hence the subtraction. Without a layer each
        // try misses.
        if (m_layer && m_layer->HitTestImage(m_maskImage, x - r.left, y - r.top, 1)) {
            m_offsetX = x;
            m_offsetY = y;
            return;
        }
    }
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
