#pragma once
// A cut scene: timed captions on black over travel music, then the next screen. It is the only
// screen while it plays; the music is held down to a limit of 40 for its lifetime, and spoken
// words pause with the game while it lasts. BTN_SKIP, Enter, Esc and Space skip it, fading the
// voice and the music out first; the normal end lets the music run on into the next screen.
// Whatever happens, it switches once.
#include <memory>

#include "engine/layers/CQGScreen.h"

class CCutSceneTextLayer;

class CCutSceneScreen : public CQGScreen {
public:
    ~CCutSceneScreen() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Create() override;
    bool OnCommand(int commandId) override;

    virtual void PlayMusic();
    virtual std::unique_ptr<CCutSceneTextLayer> CreateTextLayer();
    // The screen that follows, or null for none.
    virtual std::unique_ptr<CQGScreen> CreateNextScreen();
    virtual bool MarksIntroSeen() const { return true; }

    void Skip();

    CCutSceneTextLayer* m_textLayer = nullptr;
    bool m_switched = false;

private:
    void GoOn();

    bool m_holdsVoicePause = false;
};
