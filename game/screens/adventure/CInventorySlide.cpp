/*
 * Slides the bar by playing an effect whose y is copied to the bar's top each frame. Show and
 * SlideAway start from the current top, so a slide can be turned round midway, and Update ends it
 * at the exact resting place. The shown top must be set before Create, which takes it as the
 * current top when the bar starts shown.
 */
#include "game/screens/adventure/CInventorySlide.h"

#include <memory>

#include "engine/animation/CQGEaseType.h"
#include "engine/layers/CQGLayer.h"

namespace {

constexpr int kSlideMs = 800;

} // namespace

CInventorySlide::CInventorySlide(CQGLayer& bar) : m_bar(bar)
{
    m_table[1].duration = kSlideMs;
    m_table[1].yEase = EASE_QUART_OUT;
}

void CInventorySlide::Create(bool shown)
{
    auto slide = std::make_unique<CQGAnimationEffect>(true);
    slide->SetId(kInventorySlideId);
    slide->SetRecordPose(true);
    slide->SetKeyframes(m_table);
    m_effect = m_bar.AddFrameProcessor(std::move(slide), true);
    if (shown) {
        m_currentTop = m_shownTop;
    } else {
        m_bar.MoveTo(0, kHiddenTop);
        m_currentTop = kHiddenTop;
    }
}

void CInventorySlide::Slide(int from, int to)
{
    if (!m_effect)
        return;
    m_table[0].y = from;
    m_table[1].y = to;
    m_effect->SetKeyframes(m_table);
    m_effect->Start();
}

void CInventorySlide::Show()
{
    // Does nothing when the bar is already up or on its way up.
    if (!m_slidingOut && m_currentTop != kHiddenTop)
        return;
    m_slidingOut = false;
    if (m_currentTop != m_shownTop) {
        m_slidingIn = true;
        Slide(m_currentTop, m_shownTop);
    } else {
        m_slidingIn = false;
    }
}

void CInventorySlide::SlideAway()
{
    if (!m_slidingIn && m_currentTop != m_shownTop)
        return;
    m_slidingIn = false;
    // A slide up that has not yet moved the bar is simply called off.
    if (m_currentTop == kHiddenTop) {
        m_slidingOut = false;
        return;
    }
    m_slidingOut = true;
    // Aims at 769, one pixel past hidden: the easing slows toward its end, and this way y passes
    // 768 before the curve runs out.
    Slide(m_currentTop, kHiddenTop + 1);
}

bool CInventorySlide::Update()
{
    if ((!m_slidingIn && !m_slidingOut) || !m_effect)
        return false;
    bool moved = false;
    const int y = static_cast<int>(m_effect->GetCurrentPosition().y);
    if (y != m_currentTop) {
        m_currentTop = y;
        m_bar.MoveTo(m_bar.GetX(), y);
        moved = true;
    }
    // The cut to whole pixels ends the slide slightly early: with a shown top of 660, a y of 660.9
    // counts as 660.
    if (m_slidingIn && y <= m_shownTop) {
        m_slidingIn = false;
        m_currentTop = m_shownTop;
        m_bar.MoveTo(m_bar.GetX(), m_shownTop);
    } else if (m_slidingOut && m_currentTop > kHiddenTop - 1) {
        m_slidingOut = false;
        m_currentTop = kHiddenTop;
        m_bar.MoveTo(m_bar.GetX(), kHiddenTop);
    }
    return moved;
}

// Gives true once per countdown, since zero means off. With 30 ms left and frames of 16 ms, the
// first call leaves 14 and the second ends it.
bool CInventorySlide::CountDown(int elapsedMs)
{
    if (m_autoHideMs <= 0)
        return false;
    m_autoHideMs -= elapsedMs;
    if (m_autoHideMs > 0)
        return false;
    m_autoHideMs = 0;
    return true;
}
