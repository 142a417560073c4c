#pragma once
// The captions of a cut scene: black over the whole screen, and a text effect that a timing
// effect of the layer file drives. Each keyframe the timing effect ANI_INTRO_TEXT_TIMING reaches
// gives the text effect ANI_INTRO_TEXT a fade: an odd keyframe k fades in the caption
// STRING_CUTSCENE[k / 2], an even one fades the caption out. The last keyframe tells the screen
// the captions are over (MSG_CUTSCENE_OVER); Enter, Esc and Space ask it to skip
// (MSG_CUTSCENE_SKIP). Captions past the end of the text array leave the text as it is.
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CQGAnimationEffect;

class CCutSceneTextLayer : public CQGLayer {
public:
    explicit CCutSceneTextLayer(const char* layerFile) : CQGLayer(layerFile) {}

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    void OnChar(unsigned ch, unsigned repeat, unsigned keyFlags) override;

    // The caption a timing keyframe fades in, or null (an even keyframe, or past the texts).
    const char* CaptionOf(int keyframe) const;

    CQGAnimationEffect* m_textEffect = nullptr;
    std::vector<CQGString> m_texts;
    CQGAnimationEffect* m_timingEffect = nullptr;

private:
    void TellScreen(int message);
};
