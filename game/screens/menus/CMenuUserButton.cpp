/*
 * Draws a greeting over a button: text alone at rest, with a picture behind it while hovered or
 * pressed. SetPlayerName builds m_text from m_format, so the format must be in place before it is
 * called; the draw methods use the stored text.
 */
#include "game/screens/menus/CMenuUserButton.h"

#include "engine/display/CQGAlign.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/ContentTextFormat.h"

CMenuUserButton::CMenuUserButton(int imageId, int frameCount, int stripDirection)
    : CQGButtonLayer(imageId, frameCount, stripDirection, false)
{
}

void CMenuUserButton::SetPlayerName(const char* name) { m_text = FormatContentText(m_format.c_str(), {name}); }

void CMenuUserButton::DrawGreeting()
{
    if (!m_font)
        return;
    CQGLayerTextTarget target(this);
    m_font->DrawText(&target, 0, 0, ALIGN_CENTER, m_text.c_str(), -1, 255);
}

void CMenuUserButton::DrawNormal()
{
    DrawGreeting();
    DrawLabelNormal();
}

void CMenuUserButton::DrawHover()
{
    // The picture comes first because later drawing covers it; without a font the greeting is
    // skipped, but picture and label still appear.
    DrawImageById(GetImageId(), m_pictureX, m_pictureY, nullptr, nullptr, 255, nullptr);
    DrawGreeting();
    DrawLabelHover();
}

void CMenuUserButton::DrawPressed()
{
    DrawImageById(GetImageId(), m_pictureX, m_pictureY, nullptr, nullptr, 255, nullptr);
    DrawGreeting();
    DrawLabelPressed();
}
