#pragma once
// Keyframes that code builds (rather than a layer file) for an effect's table.
#include "engine/animation/CQGKeyframe.h"

// A keyframe of the tables: the duration from the previous keyframe, the scale (both ways), the
// alpha and the visible flag; everything else as a new record has it.
CQGKeyframe Keyframe(int duration, float scale, int alpha, bool visible);
