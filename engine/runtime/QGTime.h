#pragma once
// The engine's millisecond clock of every frame and fade (it wraps): the platform's clock, which
// the headless backend lets a test set and advance.
#include <cstdint>

#include "platform/Clock.h"

inline uint32_t QGTimeGetTime() { return qg::platform::TimeGetTime(); }
