/*
 * Connects an animator to its surroundings: the game clock, the layer and screen that hear its
 * events, and the sound played at its start. The setters only store choices, which Notify and
 * NotifyStart act on later. Freezing goes through ChangeFrozenFlag, which leaves the clock work to
 * the subclass.
 */
#include "engine/animation/CQGFrameProcessor.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"

namespace {

CQGHost* EngineOf(const CQGLayer* layer)
{
    if (layer && layer->GetHost())
        return layer->GetHost();
    // Lets a processor read the game time before a layer has taken it, as when a countdown is
    // started early.
    return GetEngineHost();
}

} // namespace

int CQGFrameProcessor::GameTime() const
{
    CQGHost* engine = EngineOf(m_layer);
    return engine ? engine->GetGameTime() : 0;
}

void CQGFrameProcessor::Notify(int event, intptr_t arg1, intptr_t arg2)
{
    if (m_notifyScreen && m_layer && m_layer->GetScreen())
        m_layer->GetScreen()->OnNotify(m_id, event, arg1, arg2, m_notifyParameter);
    if (m_notifyLayer && m_layer)
        m_layer->OnNotify(m_id, event, arg1, arg2, m_notifyParameter);
}

void CQGFrameProcessor::NotifyStart(int event)
{
    Notify(event, 0, 0);
    CQGHost* engine = EngineOf(m_layer);
    CQGSoundController* sound = engine ? engine->GetSound() : nullptr;
    if (m_startSoundId != -1) {
        if (sound)
            sound->PlaySound(m_startSoundId, false);
        // The id is dropped even when there is no sound controller, so a sound missed that way is
        // not made up for later.
        if (m_startSoundOnce)
            m_startSoundId = -1;
    }
    if (m_startVoiceId != -1) {
        if (sound)
            sound->PlayVoiceOver(m_startVoiceId, 0.0, 0.0);
        if (m_startVoiceOnce)
            m_startVoiceId = -1;
    }
}

void CQGFrameProcessor::SetNotifyTarget(bool layer, bool screen, intptr_t parameter)
{
    SetNotifyTarget(layer, screen);
    m_notifyParameter = parameter;
}

void CQGFrameProcessor::SetNotifyTarget(bool layer, bool screen)
{
    m_notifyLayer = layer;
    m_notifyScreen = screen;
}

void CQGFrameProcessor::SetStartSound(int id, bool once)
{
    m_startSoundId = id;
    m_startSoundOnce = once;
}

void CQGFrameProcessor::SetStartVoice(int id, bool once)
{
    m_startVoiceId = id;
    m_startVoiceOnce = once;
}

bool CQGFrameProcessor::ChangeFrozenFlag(bool& flag, bool value, bool redrawOnThaw)
{
    // Repeating the same request leaves the clock untouched.
    if (flag == value)
        return false;
    flag = value;
    // The flag has to be written first, because UpdatePauseClock reads it to decide whether the
    // span opens or closes.
    UpdatePauseClock();
    if (!value && redrawOnThaw)
        g_needsRedraw = true;
    return true;
}
