#pragma once
// The clock play time is kept in: milliseconds since the engine's active-time base, so spans
// while the application was inactive do not count. Play sessions start and fold against it.
#include <cstdint>

// 0 at the base; the plain millisecond clock while no engine runs.
uint32_t GetPlayClock();
