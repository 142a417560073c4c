/*
 * Lets a push button show its hover look for a set time: Highlight sets a countdown, OnUpdate runs
 * it down by the frame time, and DrawNormal picks the look while it lasts.
 */
#include "game/screens/adventure/CJournalButton.h"

CJournalButton::CJournalButton(int imageId, int frameCount, int stripDirection)
    : CQGButtonLayer(imageId, frameCount, stripDirection, false)
{
}

void CJournalButton::OnActivate()
{
    CQGButtonLayer::OnActivate();
    // The countdown runs on the layer's updates, which a plain button does not always get.
    RegisterForUpdates();
}

void CJournalButton::Highlight(int ms)
{
    m_highlightCountdown = ms > 0 ? ms : 0;
}

bool CJournalButton::OnUpdate()
{
    bool redraw = CQGButtonLayer::OnUpdate();
    if (m_highlightCountdown > 0) {
        m_highlightCountdown -= GetFrameDelta();
        // The redraw is needed at this moment, or the hover look could stay on screen after the
        // time is up.
        if (m_highlightCountdown <= 0) {
            m_highlightCountdown = 0;
            redraw = true;
        }
    }
    return redraw;
}

void CJournalButton::DrawNormal()
{
    if (m_highlightCountdown <= 0) {
        CQGButtonLayer::DrawNormal();
        return;
    }
    if (GetFrameWidth() > 0)
        DrawFrameHover();
    DrawLabelHover();
}
