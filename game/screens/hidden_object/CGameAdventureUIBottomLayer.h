#pragma once
// The bottom panel of the story's hidden-object screen: the find list and the hint coin, and its
// band is the way back to the adventure scene the player came from, with a tooltip naming it.
// Once the scene is finished or being left the band leads nowhere, so the screen is switched once.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "game/screens/hidden_object/CGameUIBottomLayer.h"

class CHintTextAniEffect;

class CGameAdventureUIBottomLayer : public CGameUIBottomLayer {
public:
    explicit CGameAdventureUIBottomLayer(CGameSceneLayer* sceneLayer);
    ~CGameAdventureUIBottomLayer() override;

    void OnCreate() override;
    // Layer coordinates.
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void SetHover(bool hovered, unsigned flags) override;

    // The back area: x 132 to 892, y from 680 (layer coordinates).
    static bool InBackArea(int x, int y) { return x >= 132 && x <= 892 && y >= 680; }

    CHintTextAniEffect* m_tooltip = nullptr; // in this layer's processors
    CQGString m_returnScene;
    CQGString m_tooltipText;
    int m_mouseX = -200;
    int m_mouseY = -200;
    bool m_hover = false;
    bool m_tooltipShown = false;
    QGRect m_tooltipBounds{};

private:
    void HideTooltip();
    void PlaceTooltip();
};
