#pragma once
// The end of the story. The finished scene sets an overlay form of this screen above everything
// ("Data\StoryWinOverlay.xml") and switches to the normal form ("Data\StoryWinNoClassic.xml",
// a CStoryWinLayer), so the overlay hides the switch's fade; once the normal form has faded in,
// or when it closes, the overlay leaves. The credits then run, and their end or a click leads to
// the main menu.
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"

class CStoryWinScreen : public CQGScreen {
public:
    explicit CStoryWinScreen(bool overlay) : m_overlay(overlay) {}

    void Create() override;
    void OnClose() override { DismissOverlay(); }
    void OnFadeInDone() override { DismissOverlay(); }

    bool m_overlay;
    CQGLayer* m_layer = nullptr;

private:
    void DismissOverlay();
};

// The credits: the effect ANI_STORY_WIN over the credits music. Its last keyframe, or a click,
// goes to the main menu (once).
class CStoryWinLayer : public CQGLayer {
public:
    explicit CStoryWinLayer(const char* layerFile) : CQGLayer(layerFile) {}

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;

private:
    void GoToMenu();

    bool m_leaving = false;
};
