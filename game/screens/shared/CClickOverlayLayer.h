#pragma once
// A layer over the whole screen that closes the screen it is on at the first click no other
// layer takes. The in-game menu and the pause screen put it under their own layer, so their
// buttons, registered later, see a click first.
#include "engine/layers/CQGLayer.h"

class CClickOverlayLayer : public CQGLayer {
public:
    // Its hit area is the whole 1024 x 768 screen.
    void Draw() override;
    // Joins the engine's mouse-button list once.
    void OnActivate() override;
    // Closes the top screen (CloseDialog); always handled.
    bool OnLButtonDown(unsigned flags, int x, int y) override;
};
