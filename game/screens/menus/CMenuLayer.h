#pragma once
// The main menu's front layer: its buttons, the greeting button of the current player (a
// CMenuUserButton made by the button factory, formatted with STRING_WELCOME_PLAYER), the
// embedded corner logo 53 drawn at (920, 653) over everything, and the more-games button,
// shown only when the more-games links exist.
#include <memory>

#include "engine/layers/CQGLayer.h"

class CMenuUserButton;

inline constexpr int kMenuCornerLogoImageId = 53;

class CMenuLayer : public CQGLayer {
public:
    explicit CMenuLayer(const char* layerFile);

    void DrawAfterChildren() override;
    void OnCreate() override;
    // BTN_MAIN_CHANGE_NAME becomes the greeting button; every other id a plain button.
    std::unique_ptr<CQGButtonLayer> CreateButton(int widgetId, int imageId, int frameCount,
                                                 int stripDirection) override;

    CMenuUserButton* m_playerButton = nullptr; // one of the children
};
