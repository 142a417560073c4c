/*
 * Draws a button strip in the frame that matches both the pointer state and the checked flag. A
 * click flips the flag and sends the command; the Draw methods turn their state into a frame
 * number through StateFrame and skip drawing while the frame width is 0.
 */
#include "engine/layers/CQGCheckBoxLayer.h"

#include <algorithm>

#include "engine/layers/CQGScreen.h"

namespace {

enum { kStateNormal = 0, kStateHover = 1, kStateDisabled = 2 };

} // namespace

CQGCheckBoxLayer::CQGCheckBoxLayer(int imageId, int frameCount, int stripDirection)
    : CQGButtonLayer(imageId, frameCount, stripDirection, false)
{
}

void CQGCheckBoxLayer::OnClick()
{
    // Flipped before the dispatch, so a command handler that asks IsChecked gets the new state.
    m_checked = !m_checked;
    if (GetScreen())
        GetScreen()->DispatchCommand(GetId());
}

int CQGCheckBoxLayer::StateFrame(int state) const
{
    // With 6 frames, unchecked uses 0 to 2 and checked 3 to 5. With 3 frames, checked hover
    // computes 3 and is clamped to 2.
    const int count = GetFrameCount();
    int normal = 0;
    if (m_checked)
        normal = count <= 2 ? 1 : (count <= 4 ? 2 : 3);
    int frame = normal;
    if (state == kStateHover && count > 2)
        frame = m_checked ? (count <= 4 ? 3 : 4) : 1;
    else if (state == kStateDisabled && count >= 5 && IsDisabledFrameEnabled())
        frame = m_checked ? 5 : 2;
    // A strip shorter than the table expects shows its last frame rather than whatever lies
    // past its end.
    return std::clamp(frame, 0, std::max(count - 1, 0));
}

void CQGCheckBoxLayer::DrawNormal()
{
    if (GetFrameWidth() > 0)
        DrawStateFrame(StateFrame(kStateNormal));
}

void CQGCheckBoxLayer::DrawHover()
{
    if (GetFrameWidth() > 0)
        DrawStateFrame(StateFrame(kStateHover));
}

void CQGCheckBoxLayer::DrawPressed() { DrawHover(); }

void CQGCheckBoxLayer::DrawDisabled()
{
    if (GetFrameWidth() > 0)
        DrawStateFrame(StateFrame(kStateDisabled));
}
