/*
 * Draws one unchanging image at a fixed layer position; Process reports no change, and Draw skips
 * image id 0 or a missing layer.
 */
#include "engine/animation/CQGAnimationCover.h"

#include "engine/layers/CQGLayer.h"

CQGAnimationCover::CQGAnimationCover(int imageId, int x, int y)
    : CQGFrameProcessor(FRAME_PROCESSOR_COVER), m_x(x), m_y(y), m_imageId(imageId)
{
}

bool CQGAnimationCover::Process(int) { return false; }

void CQGAnimationCover::Draw()
{
    if (m_visible && m_imageId != 0 && GetLayer())
        GetLayer()->DrawImageById(m_imageId, m_x, m_y, nullptr, nullptr, 255, nullptr);
}
