/*
 * Decides once, at creation, whether the logo can be clicked, and applies that after every base
 * drawing.
 */
#include "engine/layers/CLogoButton.h"

#include "platform/OpenUrl.h"

CLogoButton::CLogoButton(const char* address)
    : CQGButtonLayer(kLogoButtonImageId, 1, 0, false), m_address(address ? address : "")
{
}

void CLogoButton::OnCreated() { m_inactive = m_address.IsEmpty(); }

void CLogoButton::Draw()
{
    CQGButtonLayer::Draw();
    // Emptied last, because the base drawing fills the rectangle again.
    if (m_inactive)
        SetOwnDrawnRect(QGRect{});
}

void CLogoButton::OnClick()
{
    // OpenUrl refuses anything but http and https.
    qg::platform::OpenUrl(m_address.c_str());
}
