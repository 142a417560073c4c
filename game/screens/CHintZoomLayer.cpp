/*
 * Holds one zoom request and ends it at the next update or through StopZoom, whichever comes
 * first. A new ShowZoom overwrites a running one without reporting its end.
 */
#include "game/screens/CHintZoomLayer.h"

#include "engine/layers/CQGScreen.h"

void CHintZoomLayer::ShowZoom(bool captureClicks, const char* text, int32_t code, float scaleX, float, bool ring,
                              int focusX, int focusY)
{
    m_zooming = true;
    m_captureClicks = captureClicks;
    m_text = text ? text : "";
    m_code = code;
    m_scale = scaleX;
    m_ring = ring;
    m_focus = QGPoint{focusX, focusY};
}

void CHintZoomLayer::StopZoom()
{
    if (!m_zooming)
        return;
    ++m_stops;
    // Cleared before the notification, so a zoom started by its handler is not wiped out here.
    m_zooming = false;
    if (m_code != -1 && m_screen)
        m_screen->OnNotify(m_id, MSG_HINT_ZOOM_ENDED, 0, m_code, 0);
}

bool CHintZoomLayer::OnUpdate()
{
    if (!m_zooming)
        return false;
    m_zooming = false;
    if (m_code != -1 && m_screen)
        m_screen->OnNotify(m_id, MSG_HINT_ZOOM_ENDED, 0, m_code, 0);
    return false;
}
