/*
 * Builds the main menu's front layer around a greeting button and a corner logo. CreateButton
 * makes the greeting button and remembers it, and OnCreate then gives it the font and picture
 * position, so the button has to exist by that time. OnCreate also loads the logo that
 * DrawAfterChildren paints over the children.
 */
#include "game/screens/menus/CMenuLayer.h"

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CMenuUserButton.h"
#include "game/screens/menus/CMoreGamesScreen.h"

CMenuLayer::CMenuLayer(const char* layerFile) : CQGLayer(layerFile) {}

std::unique_ptr<CQGButtonLayer> CMenuLayer::CreateButton(int widgetId, int imageId, int frameCount,
                                                         int stripDirection)
{
    if (widgetId != BTN_MAIN_CHANGE_NAME)
        return CQGLayer::CreateButton(widgetId, imageId, frameCount, stripDirection);
    auto button = std::make_unique<CMenuUserButton>(imageId, frameCount, stripDirection);
    button->SetId(widgetId);
    if (GetContent())
        button->m_format = GetContent()->GetConstantString(STRING_WELCOME_PLAYER, true);
    // The raw pointer is taken before the button is returned to the caller, who then owns it;
    // OnCreate and the menu screen reach the button through it.
    m_playerButton = button.get();
    return button;
}

void CMenuLayer::OnCreate()
{
    if (m_playerButton) {
        CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr;
        m_playerButton->m_font = display ? display->GetFont(FONT_MENU_PAUSE) : nullptr;
        // Shifts the picture left by half its width, in whole pixels: a width of 71 gives -35.
        m_playerButton->m_pictureX = -(GetImageInfo(m_playerButton->GetImageId()).width / 2);
        m_playerButton->m_pictureY = -35;
    }
    if (GetHost() && GetHost()->GetDisplay())
        GetHost()->GetDisplay()->LoadResourceImage(kMenuCornerLogoImageId);
    // Visibility is set both ways, so the result does not depend on how the layer file left the
    // button.
    if (CQGLayer* moreGames = FindChild(BTN_MORE_GAMES))
        moreGames->SetVisible(HasMoreGamesLinks());
}

void CMenuLayer::DrawAfterChildren()
{
    DrawImageById(kMenuCornerLogoImageId, 920, 653, nullptr, nullptr, 255, nullptr);
}
