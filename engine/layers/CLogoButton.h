#pragma once
// The distributor's logo on the main menu: a one-frame button of image 328 that opens a web
// address in the browser when clicked. Without an address it is shown but inert: its drawn
// rectangle stays empty, so it is never hovered or clicked. Only http and https addresses are
// ever opened.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGButtonLayer.h"

inline constexpr int kLogoButtonImageId = 328;

class CLogoButton : public CQGButtonLayer {
public:
    // address may be null (an inert button).
    explicit CLogoButton(const char* address);

    void Draw() override;
    // Opens the address; no command is dispatched.
    void OnClick() override;
    void OnCreated() override;
    const CQGString& GetAddress() const { return m_address; }
    // Shown but never hovered or clicked.
    bool IsInert() const { return m_inactive; }

private:
    CQGString m_address;
    bool m_inactive = false;
};
