#pragma once
// The main menu's greeting: the player's name written into the menu's greeting format,
// centred on the button's origin; while hovered or pressed the button's picture shows behind
// it as a plate. A click opens the player list (BTN_MAIN_CHANGE_NAME).
#include "engine/base/CQGString.h"
#include "engine/layers/CQGButtonLayer.h"

class CQGImageText;

class CMenuUserButton : public CQGButtonLayer {
public:
    CMenuUserButton(int imageId, int frameCount, int stripDirection);

    void DrawNormal() override;
    void DrawHover() override;
    void DrawPressed() override;

    // The label becomes the format with the name (a format that does not fit shows as it is).
    void SetPlayerName(const char* name);

    CQGString m_text;
    CQGString m_format;
    CQGImageText* m_font = nullptr; // not owned
    int32_t m_pictureX = 0;
    int32_t m_pictureY = 0;

private:
    void DrawGreeting();
};
