#pragma once
// Base of every screen and dialog: owns its top layers, carries the fade the engine steps and
// the active state. This first version carries what the engine core calls; layers, drawing,
// the focus ring and command dispatch join it in place.
#include <vector>

class CQGEngine;
class CQGLayer;

class CQGScreen {
public:
    CQGScreen() = default;
    CQGScreen(const CQGScreen&) = delete;
    CQGScreen& operator=(const CQGScreen&) = delete;
    // Deletes every layer of the screen.
    virtual ~CQGScreen();

    virtual void OnNotify(int senderId, int event, int arg1, int arg2, void* parameter);
    // Builds the screen's layers; the engine calls it when the screen is pushed or switched to.
    virtual void Create() = 0;
    virtual void OnShow() {}
    virtual void OnAppActivate(bool /*activated*/) {}
    virtual bool OnCommand(int /*commandId*/) { return false; }
    virtual bool OnCommandDblClk(int /*commandId*/) { return false; }
    virtual void OnActiveChanging() {}
    virtual void OnActiveChanged() {}
    // Before the screen is deleted; screens save their state here.
    virtual void OnClose() {}
    virtual void OnFadeInStart() {}
    virtual void OnFadeInDone() {}
    virtual void OnEnterKey() {}

    // Activates every top layer; called when the screen is put on view.
    void ActivateLayers(int gameTime);
    // Draws the top layers in order.
    void Render();
    // One fade step at game time now: true while still fading; closed reports a finished fade-out.
    bool StepFade(int now, bool& closed);
    void SetActive(bool dim, bool active);
    void NotifyAppActivate(bool activated);

    CQGEngine* m_engine = nullptr;
    bool m_created = false;
    int m_tag = -1;
    std::vector<CQGLayer*> m_layers;
    int m_x = 0;
    int m_y = 0;
    bool m_active = true;
    int m_fadeAlpha = 255;
    int m_dimAlpha = 0;
    int m_fadeState = 0; // 0 none, 3 fading in, other values fading out
    bool m_shown = true;
    bool m_dimWhenInactive = true;
    bool m_opaque = false;
    bool m_pauseSoundsWhenInactive = true;
    bool m_closing = false;
    int m_fadeDuration = 0;
    int m_fadeStart = 0;
    bool m_fadeFirstStep = false;
};
