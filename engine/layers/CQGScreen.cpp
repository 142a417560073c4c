#include "engine/layers/CQGScreen.h"

#include "engine/layers/CQGLayer.h"
#include "platform/MulDiv.h"

CQGScreen::~CQGScreen()
{
    for (CQGLayer* layer : m_layers)
        delete layer;
    m_layers.clear();
}

void CQGScreen::OnNotify(int, int, int, int, void*) {}

void CQGScreen::ActivateLayers(int gameTime)
{
    for (CQGLayer* layer : m_layers)
        layer->m_gameTime = gameTime;
}

void CQGScreen::Render() {}

bool CQGScreen::StepFade(int now, bool& closed)
{
    if (m_fadeFirstStep) {
        m_fadeFirstStep = false;
        m_fadeStart = now;
        return true;
    }
    int t = now - m_fadeStart;
    if (m_fadeState == 3) {
        m_fadeAlpha = qg::platform::MulDiv(t, 255, m_fadeDuration);
        if (m_fadeAlpha <= 254)
            return true;
        m_fadeAlpha = 255;
        closed = false;
        m_fadeState = 0;
        OnFadeInDone();
        return false;
    }
    m_fadeAlpha = 255 - qg::platform::MulDiv(t, 255, m_fadeDuration);
    if (m_fadeAlpha > 0)
        return true;
    m_fadeAlpha = 0;
    m_fadeState = 0;
    closed = true;
    return false;
}

void CQGScreen::SetActive(bool dim, bool active)
{
    if (active == m_active)
        return;
    OnActiveChanging();
    m_active = active;
    m_dimWhenInactive = dim;
    OnActiveChanged();
}

void CQGScreen::NotifyAppActivate(bool activated) { OnAppActivate(activated); }
