/*
 * Turns arrow commands, track clicks and thumb drags into one clamped list position and reports it
 * to the owner. Arrows and clicks go through SetPosition, which also moves the thumb; a drag works
 * the other way, from the thumb's place to the position. OnCreate builds the children and the
 * track rectangle, and SetRange has to follow it, because that is where the thumb receives its
 * geometry. The thumb's Y is an offset from the top of the track, and its Draw adds the track's
 * place in the bar.
 */
#include "engine/layers/CQGScrollBarLayer.h"

#include <algorithm>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"

CQGScrollBarThumb::CQGScrollBarThumb(CQGScrollBarLayer* bar, uint32_t thumbColour, uint32_t darkColour,
                                     uint32_t lightColour)
    : CQGButtonLayer(0, 0, 0, true), m_thumbColour(thumbColour), m_darkColour(darkColour),
      m_lightColour(lightColour), m_bar(bar)
{
}

void CQGScrollBarThumb::Draw()
{
    // Light along the top and left, dark along the right and bottom.
    QGRect r{m_trackLeft - 1, m_trackTop, m_trackLeft + m_trackWidth, m_trackTop + m_thumbLength};
    DrawRectOutline(r, m_lightColour);
    // The dark box is shifted one pixel right and down and drawn second, so it covers the light
    // one where they meet.
    r = QGRect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    DrawRectOutline(r, m_darkColour);
    FillRect(r, m_thumbColour);
}

bool CQGScrollBarThumb::OnLButtonDown(unsigned, int, int)
{
    // Both x limits are the same, so the thumb moves only vertically, down to where its lower edge
    // meets the end of the track.
    StartDrag(3, GetX(), 0, GetX(), m_trackBottom - m_thumbLength - m_trackTop);
    return true;
}

void CQGScrollBarThumb::Dragged()
{
    if (!m_bar)
        return;
    const int track = m_trackBottom - m_trackTop;
    // The inverse of ThumbOffset: on a track of 200 pixels with 50 items, a thumb at 40 gives 50 *
    // 40 / 200 = 10. Going through SetPosition instead would pull the thumb from the pointer to a
    // rounded offset.
    int position = track > 0 ? (m_bar->m_count - m_bar->m_minimum) * GetY() / track : 0;
    // Rounding at the end of the track must not scroll past the last page.
    m_bar->m_position = std::clamp(position, m_bar->m_minimum, m_bar->MaxPosition());
    m_bar->NotifyValueChanged();
}

// ---------------------------------------------------------------------------------------------

CQGScrollBarLayer::CQGScrollBarLayer(const QGRect& barRect, int upImageId, int downImageId, int arrowStripDirection,
                                     int arrowOffset)
    : m_upImageId(upImageId), m_downImageId(downImageId), m_arrowStripDirection(arrowStripDirection),
      m_arrowOffset(arrowOffset), m_barRect(barRect)
{
}

void CQGScrollBarLayer::OnActivate()
{
    if (GetHost())
        GetHost()->AddMouseButtonLayer(this);
    if (GetScreen())
        GetScreen()->RegisterCommandLayer(this);
}

void CQGScrollBarLayer::OnCreate()
{
    SetCursorKind(CURSOR_REACH);
    if (GetHost()) {
        if (GetHost()->GetHoveredLayer() == this)
            GetHost()->SetCursor(CURSOR_REACH);
        GetHost()->SetCursorLock(false);
    }
    const QGRect& bar = m_barRect;
    m_upArrow = AddChild(std::make_unique<CQGButtonLayer>(m_upImageId, 4, m_arrowStripDirection, false),
                         bar.left + m_arrowOffset, bar.top + m_arrowOffset + 2);
    m_upArrow->SetEnabled(false);
    // The up arrow has to exist by now, as its frame height places this one.
    m_downArrow = AddChild(std::make_unique<CQGButtonLayer>(m_downImageId, 4, m_arrowStripDirection, false),
                           bar.left + m_arrowOffset, bar.bottom - m_arrowOffset - m_upArrow->GetFrameHeight());
    m_downArrow->SetEnabled(false);
    m_trackRect = QGRect{bar.left + 2, bar.top + m_upArrow->GetFrameHeight(), bar.right - 2,
                         bar.bottom - m_downArrow->GetFrameHeight()};
    // The thumb copies the colours here, so a later SetColours reaches only the border.
    m_thumb = AddChild(std::make_unique<CQGScrollBarThumb>(this, m_thumbColour, m_darkColour, m_lightColour), 0, 0);
    m_thumb->SetVisible(false);
}

void CQGScrollBarLayer::Draw() { DrawRectOutline(m_barRect, m_borderColour); }

// Count and page both start at 100, which holds the position at 0 until SetRange runs.
int CQGScrollBarLayer::MaxPosition() const { return std::max(m_minimum, m_count - m_page); }

int CQGScrollBarLayer::ThumbOffset() const
{
    const int span = m_count - m_minimum;
    return span > 0 ? (m_trackRect.bottom - m_trackRect.top) * m_position / span : 0;
}

void CQGScrollBarLayer::SetRange(int count)
{
    m_minimum = 0;
    m_count = count;
    m_page = kPage;
    const bool scrolls = count >= kPage;
    if (m_thumb)
        m_thumb->SetVisible(scrolls);
    if (m_upArrow)
        m_upArrow->SetEnabled(scrolls);
    if (m_downArrow)
        m_downArrow->SetEnabled(scrolls);
    if (!scrolls) {
        // Everything fits: a position left from a longer list goes back to the top, and the
        // owner hears of it.
        if (m_position != m_minimum)
            SetPosition(m_minimum);
        return;
    }
    const int track = m_trackRect.bottom - m_trackRect.top;
    // The count is at least 16 here, so the division is defined. A 200 pixel track with 50 items
    // gives a length of 64; at the last position, 34, the offset is 136, and 136 + 64 ends exactly
    // on the track's end.
    m_thumbLength = track * kPage / count;
    if (m_thumb) {
        m_thumb->m_trackLeft = m_trackRect.left;
        m_thumb->m_trackTop = m_trackRect.top;
        m_thumb->m_trackBottom = m_trackRect.bottom;
        m_thumb->m_trackWidth = m_trackRect.right - m_trackRect.left;
        m_thumb->m_thumbLength = m_thumbLength;
    }
    // Applies the new limit to the old position: 34 of 50 items becomes 24 when the count drops to
    // 40.
    SetPosition(m_position);
    g_needsRedraw = true;
}

void CQGScrollBarLayer::SetPosition(int position)
{
    // The upper bound never falls below the lower, so a short list stays at the top.
    m_position = std::clamp(position, m_minimum, MaxPosition());
    if (m_thumb)
        m_thumb->MoveTo(m_thumb->GetX(), ThumbOffset());
    NotifyValueChanged();
    g_needsRedraw = true;
}

void CQGScrollBarLayer::NotifyValueChanged()
{
    SendNotify(NOTIFY_VALUE_CHANGED, static_cast<intptr_t>(static_cast<uint32_t>(m_position) & 0xFFFFu), 0);
}

bool CQGScrollBarLayer::OnLButtonDown(unsigned, int x, int y)
{
    // A list shorter than a page leaves the previous m_thumbLength in place, so the hidden thumb
    // has to stop the click before that length is used.
    if (!m_thumb || !m_thumb->IsShown())
        return false;
    const QGRect& t = m_trackRect;
    if (!(x >= t.left && x < t.right && y >= t.top && y < t.bottom))
        return false;
    const int thumbTop = t.top + ThumbOffset();
    if (y < thumbTop) {
        SetPosition(m_position - m_page);
        return true;
    }
    if (y >= thumbTop + m_thumbLength) {
        SetPosition(m_position + m_page);
        return true;
    }
    // The click is on the thumb itself, which has its own handler.
    return false;
}

bool CQGScrollBarLayer::OnCommand(int commandId)
{
    if (commandId == m_upImageId) {
        SetPosition(m_position - 1);
        return true;
    }
    if (commandId == m_downImageId) {
        SetPosition(m_position + 1);
        return true;
    }
    return false;
}

void CQGScrollBarLayer::SetColours(uint32_t thumb, uint32_t dark, uint32_t light, uint32_t border)
{
    m_thumbColour = thumb;
    m_darkColour = dark;
    m_lightColour = light;
    m_borderColour = border;
}
