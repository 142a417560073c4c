#pragma once
// What a rendered sound goes through before it is encoded: levels, loops, edges and a few
// filters, and the measures the build's check takes of the result.
#include <cstddef>

#include "tools/sounds/SoundSynth.h"

namespace qg::tools {

// The level in dB of full scale: RMS over the 50 ms windows that sound (within 30 dB of the
// loudest), so pauses do not lower it; -200 for silence.
double SoundingLevelDb(const Pcm& pcm);
// The largest sample magnitude.
int PeakOf(const Pcm& pcm);
// Scaled to the level, unless that would put a peak above the ceiling (both dB of full scale).
Pcm Normalised(const Pcm& pcm, double levelDb, double ceilingDb);

// A loop of loopFrames from a render that runs on past them (note releases, reverberation): what
// sounds past the end is laid over the beginning, as it would sound when the loop repeats.
Pcm FoldedLoop(const Pcm& render, size_t loopFrames);
// Frames from..from + count (to the end at most).
Pcm Cut(const Pcm& pcm, size_t from, size_t count);
// Without the quiet (below threshold) frames at the start and at the end.
Pcm Trimmed(const Pcm& pcm, int threshold);
// The last ms fade to silence.
Pcm FadedOut(const Pcm& pcm, int ms);
// Mono or stereo copies.
Pcm Mono(const Pcm& pcm);
Pcm Stereo(const Pcm& pcm);
// Two-pole (12 dB an octave) filters at the frequency.
Pcm LowPassed(const Pcm& pcm, double hz);
Pcm HighPassed(const Pcm& pcm, double hz);

// How a loop joins: the step from its last frame to its first against the largest of its own
// steps (their 99.99th percentile; about 1 or less: no larger than a step inside it), and the
// level change across the seam in dB (the last quarter second against the first).
struct Seam {
    double stepRatio = 0;
    double levelChangeDb = 0;
};
Seam MeasureSeam(const Pcm& pcm);

} // namespace qg::tools
