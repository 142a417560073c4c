/*
 * Subtracts the host's active-time base from the millisecond clock, in unsigned arithmetic.
 */
#include "game/content/PlayClock.h"

#include "engine/layers/CQGHost.h"
#include "engine/runtime/QGTime.h"

uint32_t GetPlayClock()
{
    const CQGHost* host = GetEngineHost();
    return QGTimeGetTime() - (host != nullptr ? host->GetActiveTimeBase() : 0u);
}
