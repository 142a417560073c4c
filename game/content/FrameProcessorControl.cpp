/*
 * Brings a frame processor to the asked running state by sending it to the helper for its kind.
 * Each helper compares the request with what the processor is doing now, so repeated calls with
 * the same request are harmless to a running sprite or effect.
 */
#include "game/content/FrameProcessorControl.h"

#include "engine/animation/CQGAnimation.h"
#include "engine/animation/CQGAnimationCover.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEngine.h"

namespace {

void RunSprite(CQGAnimation& sprite, bool run, bool notify)
{
    if (sprite.IsRunning() && !run) {
        sprite.StopAtCycleEnd();
    } else if (!sprite.IsRunning() && run) {
        // The notify target is set before the start, so it is already in place if the end comes
        // quickly; a sprite that is running keeps the setting it had.
        sprite.SetNotifyTarget(notify, false);
        sprite.Start();
    }
}

void RunEffect(CQGAnimationEffect& effect, bool run, bool notify)
{
    if (!run) {
        // An effect can have finished running and still be on screen, so visibility alone is
        // enough reason to stop it.
        if (effect.IsRunning() || effect.IsVisibleNow())
            effect.Stop();
    } else if (!effect.IsRunning()) {
        effect.SetNotifyTarget(notify, false);
        effect.Start();
    }
}

void RunCover(CQGAnimationCover& cover, bool run)
{
    // A cover without a picture stays shown once it was.
    if (run || cover.GetImageId() != 0)
        cover.SetVisible(run);
}

void RunParticles(CQGParticleEngine& engine, bool run)
{
    if (run)
        engine.StartEmitting();
    else if (engine.IsEmitting())
        engine.StopEmitting();
}

} // namespace

void SetFrameProcessorRunning(CQGFrameProcessor& processor, bool run, bool notify)
{
    switch (processor.GetType()) {
    case FRAME_PROCESSOR_ANIMATION:
        // The type code picks the case and the cast confirms the class; a mismatch does nothing.
        if (auto* sprite = dynamic_cast<CQGAnimation*>(&processor))
            RunSprite(*sprite, run, notify);
        break;
    case FRAME_PROCESSOR_EFFECT:
        if (auto* effect = dynamic_cast<CQGAnimationEffect*>(&processor))
            RunEffect(*effect, run, notify);
        break;
    case FRAME_PROCESSOR_COVER:
        if (auto* cover = dynamic_cast<CQGAnimationCover*>(&processor))
            RunCover(*cover, run);
        break;
    case FRAME_PROCESSOR_PARTICLES:
        if (auto* engine = dynamic_cast<CQGParticleEngine*>(&processor))
            RunParticles(*engine, run);
        break;
    default:
        break;
    }
}
