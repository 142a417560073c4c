#include "engine/layers/CLogoButton.h"

#include "engine/runtime/CQGEngine.h"
#include "platform/OpenUrl.h"

CLogoButton::CLogoButton(const char* address) : m_address(address ? address : "")
{
    m_id = kLogoButtonImageId;
}

void CLogoButton::OnCreate() { m_inactive = m_address.IsEmpty(); }

void CLogoButton::OnActivate()
{
    if (m_engine && !m_inMouseButtonList)
        m_engine->AddMouseButtonLayer(this);
}

void CLogoButton::Draw()
{
    DrawImageById(kLogoButtonImageId, 0, 0, nullptr, nullptr, 255, nullptr);
    if (m_inactive)
        m_drawnRect = QGRect{};
}

bool CLogoButton::OnLButtonDown(unsigned, int, int)
{
    if (m_inactive)
        return false;
    m_pressed = true;
    return true;
}

bool CLogoButton::OnLButtonUp(unsigned, int x, int y)
{
    if (!m_pressed)
        return false;
    m_pressed = false;
    const QGPoint origin = GetScreenPosition();
    if (HitTest(x + origin.x, y + origin.y))
        OnClick();
    return true;
}

void CLogoButton::OnClick()
{
    // IsWebAddress inside OpenUrl refuses anything but http and https.
    qg::platform::OpenUrl(m_address.c_str());
}
