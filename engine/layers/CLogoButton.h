#pragma once
// The distributor's logo on the main menu: image 328 that opens a web address in the browser
// when clicked. Without an address it is shown but inert: its drawn rectangle stays empty, so
// it is never hovered or clicked. Only http and https addresses are ever opened.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

inline constexpr int kLogoButtonImageId = 328;

class CLogoButton : public CQGLayer {
public:
    // address may be null (an inert button).
    explicit CLogoButton(const char* address);

    void OnCreate() override;
    void OnActivate() override;
    void Draw() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonUp(unsigned flags, int x, int y) override;
    // Opens the address; no command is dispatched.
    virtual void OnClick();

    CQGString m_address;
    bool m_inactive = false;
    bool m_pressed = false;
};
