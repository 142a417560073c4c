/*
 * Turns the keyframes of a timing effect into captions. OnCreate finds the two effects and copies
 * the caption texts from the layer's content; from then on each timing keyframe reaches OnNotify,
 * which picks the fade and text and restarts the text effect. The end and the skip keys are passed
 * to the owning screen as messages.
 */
#include "game/screens/story/CCutSceneTextLayer.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CaptionFade.h"

void CCutSceneTextLayer::OnCreate()
{
    m_timingEffect = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_INTRO_TEXT_TIMING));
    if (m_timingEffect) {
        m_timingEffect->SetNotifyTarget(true, false, 0);
        m_timingEffect->SetKeyframeEvents(true);
    }
    m_textEffect = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_INTRO_TEXT));
    // A layer without content or without the string array keeps m_texts empty; the fades then run
    // without a text being set.
    if (GetContent())
        if (auto* texts = GetContent()->GetConstantCollectionAs<CQGLayerConstantStringArray>(true, STRING_CUTSCENE))
            m_texts.assign(texts->values.begin(), texts->values.end());
}

void CCutSceneTextLayer::OnActivate()
{
    if (!GetHost())
        return;
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddCharLayer(this);
}

void CCutSceneTextLayer::Draw()
{
    FillRect(QGRect{0, 0, 1024, 768}, 0);
    if (TracksDrawnRect())
        SetOwnDrawnRect(QGRect{0, 0, 1024, 768});
}

const char* CCutSceneTextLayer::CaptionOf(int keyframe) const
{
    // Keyframe 1 gives text 0 and keyframe 3 gives text 1; keyframes 0 and 2 are fade-outs and
    // have none.
    if (keyframe < 0 || keyframe % 2 == 0)
        return nullptr;
    const size_t index = static_cast<size_t>(keyframe / 2);
    return index < m_texts.size() ? m_texts[index].c_str() : nullptr;
}

void CCutSceneTextLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t)
{
    if (event != NOTIFY_KEYFRAME_REACHED || !m_timingEffect || senderId != m_timingEffect->GetId())
        return;
    const int keyframe = static_cast<int>(arg1);
    if (m_textEffect) {
        const bool fadeIn = keyframe % 2 == 1;
        UseCaptionFade(*m_textEffect, fadeIn);
        // A fade-out gets null here and so keeps the words on the effect while they disappear.
        if (const char* caption = CaptionOf(keyframe))
            m_textEffect->SetText(caption);
        m_textEffect->Start();
    }
    // Outside the test for the text effect, so the scene still ends when the layer has no such
    // effect.
    if (arg2 == 1)
        TellScreen(MSG_CUTSCENE_OVER);
}

void CCutSceneTextLayer::OnChar(unsigned ch, unsigned, unsigned)
{
    if (ch == 13 || ch == 27 || ch == ' ')
        TellScreen(MSG_CUTSCENE_SKIP);
}

void CCutSceneTextLayer::TellScreen(int message)
{
    if (GetScreen())
        GetScreen()->OnNotify(message, message, 0, 0, 0);
}
