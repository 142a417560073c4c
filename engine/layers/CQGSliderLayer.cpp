/*
 * Maps the knob's x to a value from 0 to 100 and back. A press, each drag step and the release all
 * go through Report, which reads the knob's place, stores the value in the slider and notifies;
 * ShowValue goes the other way through PlaceAt and stays silent. The knob is created in OnCreate,
 * and before that ShowValue only stores the clamped value.
 */
#include "engine/layers/CQGSliderLayer.h"

#include <algorithm>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"

CQGSliderKnobLayer::CQGSliderKnobLayer(CQGSliderLayer* slider, int imageId, int stripDirection, int largestX)
    : CQGButtonLayer(imageId, 2, stripDirection, false), m_largestX(largestX), m_slider(slider)
{
}

int CQGSliderKnobLayer::KnobValue() const
{
    const int travel = m_largestX - m_leastX;
    if (travel <= 0)
        return 0;
    return std::clamp((GetX() - m_leastX) * 100 / travel, 0, 100);
}

void CQGSliderKnobLayer::PlaceAt(int value)
{
    value = std::clamp(value, 0, 100);
    // Both conversions round down, so the value is stored as given and not read back: with a
    // travel of 150, 33 places the knob at 49, which KnobValue reads as 32.
    MoveTo(m_leastX + (m_largestX - m_leastX) * value / 100, GetY());
    if (m_slider)
        m_slider->m_value = value;
}

void CQGSliderKnobLayer::Report(int phase)
{
    const int value = KnobValue();
    if (!m_slider)
        return;
    // Stored before the notification, so a handler that calls GetValue already sees the new value.
    m_slider->m_value = value;
    m_slider->NotifyValueChanged(value, phase);
}

void CQGSliderKnobLayer::ShowCursor(int kind)
{
    SetCursorKind(kind);
    if (!GetHost())
        return;
    if (GetHost()->GetHoveredLayer() == this)
        GetHost()->SetCursor(kind);
    GetHost()->SetCursorLock(false);
}

bool CQGSliderKnobLayer::OnLButtonDown(unsigned, int, int)
{
    // Moved with the pointer along one line, and told of every move.
    StartDrag(3, m_leastX, GetY(), m_largestX, GetY());
    Report(0);
    ShowCursor(CURSOR_GRAB);
    return true;
}

void CQGSliderKnobLayer::OnDrag(unsigned, int, int) { Report(1); }

void CQGSliderKnobLayer::OnDragEnd(unsigned, int, int)
{
    Report(2);
    // A handler that closed the screen took the knob with it.
    if (!g_screenChanged)
        ShowCursor(CURSOR_HAND);
}

CQGSliderLayer::CQGSliderLayer(int knobImageId, int travel, int knobStripDirection)
    : m_knobImageId(knobImageId), m_travel(travel), m_knobStripDirection(knobStripDirection)
{
}

void CQGSliderLayer::OnCreate()
{
    m_knob = AddChild(std::make_unique<CQGSliderKnobLayer>(this, m_knobImageId, m_knobStripDirection, m_travel), 0, 0);
}

void CQGSliderLayer::ShowValue(int value)
{
    if (m_knob)
        m_knob->PlaceAt(value);
    else
        m_value = std::clamp(value, 0, 100);
}

void CQGSliderLayer::NotifyValueChanged(int value, int phase) { SendNotify(NOTIFY_VALUE_CHANGED, value, phase); }
