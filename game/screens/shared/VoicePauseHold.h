#pragma once
// The engine's pause-while-inactive flag (while set, losing the focus pauses the game clock and
// the voice-over with it) belongs to whatever shows spoken words: character texts and cut
// scenes each hold it while they live. It is a count, not a flag: a subtitle that a new one
// replaces is deleted only at the next draw, after its successor took hold, and its release
// must not clear the flag under the new one. Window thread only.
class CQGHost;

// The first hold sets the engine's flag; null does nothing.
void HoldVoicePause(CQGHost* engine);
// The last release clears it; an unmatched release is ignored.
void ReleaseVoicePause(CQGHost* engine);
int GetVoicePauseHolds();
