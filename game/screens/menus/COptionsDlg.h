#pragma once
// The options: three volume sliders that act at once (the sound and voice sliders play a sample
// when the knob is pressed and when it is let go), and check boxes for full screen, wide screen,
// hardware acceleration, the game's own cursor and automatic hints, which act at OK, the only
// way out. Wide screen shows only where the display can present it (a screen other than
// 1024 x 768, at least as wide as high, in full screen with acceleration); acceleration hides
// for full screen on a portrait screen. Choices the display cannot take are refused at once with
// a notice, and the box is set back.
//
// One OK applies one change, the first of: full screen, acceleration, wide screen, the cursor,
// automatic hints. A display change re-creates the display mode and takes the stored companions
// along; the others wait for the next visit. A change of automatic hints tells the owner
// (CHECKBOX_AUTOHINTS, 0).
#include "engine/layers/CQGScreen.h"

class CQGCheckBoxLayer;
class CQGSliderLayer;
class CQGDisplay;

// What the options know of the display, as start-up found it.
struct COptionsDisplayFacts {
    int screenWidth = 1024;
    int screenHeight = 768;
    bool wideScreenPossible = false;
    int desktopDepth = 32;
    bool windowFits = true;
    bool direct3DPassed = false;
    bool accelerationInUse = false;
    bool accelerationWarning = false;

    // From the settings and the open display (null: no 3D).
    static COptionsDisplayFacts Current(const CQGDisplay* display);
};

class COptionsDlg : public CQGScreen {
public:
    // owner: the scene screen that opened it, or null from the main menu.
    explicit COptionsDlg(CQGScreen* owner) : m_owner(owner) {}

    void Create() override;
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    bool OnCommand(int commandId) override;

    // Shows the wide-screen and acceleration boxes by the rules above.
    void UpdateVisibility();
    // The wide-screen and acceleration boxes' visibility for these facts and boxes.
    static void Visibility(const COptionsDisplayFacts& facts, bool fullScreen, bool acceleration, bool& wideShown,
                           bool& accelerationShown);

    CQGScreen* m_owner;
    CQGLayer* m_layer = nullptr;
    CQGCheckBoxLayer* m_fullScreen = nullptr;
    CQGCheckBoxLayer* m_wideScreen = nullptr;
    CQGCheckBoxLayer* m_acceleration = nullptr;
    CQGCheckBoxLayer* m_customCursor = nullptr;
    CQGCheckBoxLayer* m_autoHints = nullptr;
    // Read at Create; tests set their own.
    COptionsDisplayFacts m_facts;

private:
    void ShowSlider(int id, int value);
    void Notice(const char* file);
    void Apply();

    bool m_closed = false;
};
