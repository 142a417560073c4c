/*
 * Lays one black sheet over the whole 1024 by 768 screen before drawing the effect's content,
 * which therefore stays undimmed.
 */
#include "game/screens/adventure/CAdventureZoomAniEffect.h"

#include "engine/layers/CQGLayer.h"

namespace {
constexpr int kDimAlpha = 176;
} // namespace

CAdventureZoomAniEffect::CAdventureZoomAniEffect(const CQGAnimationEffect& effectTemplate)
    : CQGAnimationEffect(effectTemplate)
{
    m_customDraw = true;
}

void CAdventureZoomAniEffect::DrawCustom(const CQGMatrix& transform, int alpha)
{
    if (!m_layer)
        return;
    // Alpha 128 gives 128 * 176 / 255 = 88.
    m_layer->FillRectAlpha(QGRect{0, 0, 1024, 768}, alpha * kDimAlpha / 255, 0);
    DrawContent(alpha, transform);
}
