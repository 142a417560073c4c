/*
 * The first update after activation runs the callback; m_done is set beforehand, so no later
 * update repeats it.
 */
#include "game/screens/shared/CFirstFrameLayer.h"

CFirstFrameLayer::CFirstFrameLayer(std::function<void()> callback) : m_callback(std::move(callback)) {}

void CFirstFrameLayer::OnActivate() { RegisterForUpdates(); }

bool CFirstFrameLayer::OnUpdate()
{
    if (!m_done && m_callback) {
        m_done = true;
        m_callback();
    }
    return false;
}
