#include "engine/animation/CQGAnimationCover.h"

#include "engine/layers/CQGLayer.h"

CQGAnimationCover::CQGAnimationCover(int imageId, int x, int y) : m_x(x), m_y(y), m_imageId(imageId)
{
    m_type = FRAME_PROCESSOR_COVER;
}

bool CQGAnimationCover::Process(int) { return false; }

void CQGAnimationCover::Draw()
{
    if (m_visible && m_imageId != 0 && m_layer)
        m_layer->DrawImageById(m_imageId, m_x, m_y, nullptr, nullptr, 255, nullptr);
}
