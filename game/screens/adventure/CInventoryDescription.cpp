/*
 * Runs the life of one popup that names the hovered item. A hover starts a clock, and once the
 * popup is due it is opened with its text, held at its waiting keyframe, and then let go or
 * stopped. Create has to run before the popup can open, since IsDue stays false without it.
 */
#include "game/screens/adventure/CInventoryDescription.h"

#include <memory>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CHintTextAniEffect.h"

CInventoryDescription::CInventoryDescription(CQGLayer& bar, CQGLayer& top) : m_bar(bar), m_top(top) {}

void CInventoryDescription::Create()
{
    auto* descriptionTemplate = dynamic_cast<CQGAnimationEffect*>(m_bar.FindFrameProcessor(ANI_INVDESC));
    // Without a template in the bar, a plain effect takes its place, so the popup exists either
    // way.
    auto description = descriptionTemplate ? std::make_unique<CHintTextAniEffect>(*descriptionTemplate)
                                           : std::make_unique<CHintTextAniEffect>();
    description->SetId(ANI_INVDESC);
    description->m_style = 0;
    description->SetNotifyTarget(false, false);
    m_popup = m_top.AddFrameProcessor(std::move(description), true);
}

void CInventoryDescription::Hover(int slot)
{
    // Each call with a slot restarts the wait, even for the same slot; -1 leaves the start time
    // alone.
    if (slot != -1)
        m_hoverStart = m_bar.GetElapsed();
    m_hoveredSlot = slot;
}

bool CInventoryDescription::IsDue() const
{
    if (m_hoveredSlot == -1 || m_shown || !m_popup)
        return false;
    // A difference of 10 is still too early; 11 is due.
    return m_bar.GetElapsed() - m_hoverStart > 10;
}

void CInventoryDescription::Show(QGPoint pointer, const char* text)
{
    // The slot goes along as the notification parameter, which Wait compares with the hovered
    // slot.
    m_popup->SetNotifyTarget(true, false, m_hoveredSlot);
    m_popup->SetKeyframeEvents(true);
    m_popup->SetOffset(pointer.x, pointer.y - 20);
    m_popup->SetBubble(text, 0);
    m_popup->Start();
    m_popup->Pause(false);
    m_shown = true;
}

void CInventoryDescription::Hide()
{
    if (!m_popup)
        return;
    m_popup->SetNotifyTarget(false, false);
    // Releases a popup held by Wait, which would otherwise stay on its keyframe.
    m_popup->Pause(false);
    m_shown = false;
}

void CInventoryDescription::Stop()
{
    if (m_popup)
        m_popup->StopAndRewind();
    m_shown = false;
    m_hoveredSlot = -1;
}

void CInventoryDescription::Follow(int x, int screenY)
{
    if (!m_shown || !m_popup)
        return;
    m_popup->SetOffset(x, screenY - 20);
    g_needsRedraw = true;
}

void CInventoryDescription::Wait(int slot)
{
    // A report for a slot the pointer has since left must not hold the popup.
    if (slot == m_hoveredSlot && m_popup)
        m_popup->Pause(true);
}
