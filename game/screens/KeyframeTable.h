#pragma once
// Keyframe tables that code builds (rather than a layer file) and hands to an effect.
#include <initializer_list>

#include "engine/animation/CQGKeyframe.h"

class CQGAnimationEffect;

// The effect gets its own copy of the table, freed with it; copies of the effect made later get
// none (they are given a table of their own the same way).
void GiveKeyframes(CQGAnimationEffect& effect, const CQGKeyframe* keys, int count);
void GiveKeyframes(CQGAnimationEffect& effect, std::initializer_list<CQGKeyframe> keys);

// A keyframe of the tables: the duration from the previous keyframe, the scale (both ways), the
// alpha and the visible flag; everything else as a new record has it.
CQGKeyframe Keyframe(int duration, float scale, int alpha, bool visible);
