/*
 * Counts the holders of the engine's pause-while-inactive flag and touches the flag just when the
 * count leaves or returns to zero.
 */
#include "game/screens/shared/VoicePauseHold.h"

#include "engine/layers/CQGHost.h"

namespace {
int s_holds = 0;
} // namespace

void HoldVoicePause(CQGHost* engine)
{
    if (!engine)
        return;
    if (s_holds++ == 0)
        engine->SetPauseWhileInactive(true);
}

void ReleaseVoicePause(CQGHost* engine)
{
    if (!engine || s_holds == 0)
        return;
    if (--s_holds == 0)
        engine->SetPauseWhileInactive(false);
}

int GetVoicePauseHolds() { return s_holds; }
