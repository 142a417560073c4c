#pragma once
// Clocks and sleeping, in place of timeGetTime, GetTickCount, QueryPerformanceCounter and Sleep.
// Headless: one millisecond clock the test sets and advances (see Headless.h); Sleep advances it.
#include <cstdint>

namespace qg::platform {

// Milliseconds since an arbitrary start; wraps at 2^32, so callers take unsigned differences.
uint32_t TimeGetTime();

// The system tick count in milliseconds; the same clock as TimeGetTime.
uint32_t GetTickCount();

// A monotonic high-resolution counter and its ticks per second (never 0).
uint64_t QueryPerformanceCounter();
uint64_t QueryPerformanceFrequency();

// Suspends the calling thread for at least ms milliseconds; 0 just yields.
void Sleep(uint32_t ms);

} // namespace qg::platform
