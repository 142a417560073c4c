#pragma once
// The two renders the build asks of the machine's programs, both kept in the sound cache: scores
// played by fluidsynth on the General MIDI soundfont of fluid-soundfont-gm, and lines spoken by
// espeak-ng. Both programs only run at build time.
#include <string>
#include <vector>

#include "tools/sounds/Score.h"
#include "tools/sounds/SoundCache.h"
#include "tools/sounds/SoundSynth.h"

namespace qg::tools {

// Where Debian's fluid-soundfont-gm puts its soundfont.
inline constexpr const char* kGeneralMidiSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Each score rendered in stereo at 44100 Hz, its length plus tailSeconds (for the last notes'
// release and the reverberation). One run of the synthesizer plays them all, one after another
// with silence between. False with a message when the synthesizer fails.
bool RenderScores(const std::vector<Score>& scores, double tailSeconds, const SoundCache& cache,
                  const std::string& job, std::vector<Pcm>& renders, std::string& error);

// A speaking voice of espeak-ng: a voice and variant ("en-gb+f3"), words a minute, pitch 0..99.
struct SpeakingVoice {
    std::string voice;
    int wordsPerMinute = 160;
    int pitch = 50;
};

// The text spoken, mono at the speech engine's rate. False with a message when it fails.
bool Speak(const std::string& text, const SpeakingVoice& voice, const SoundCache& cache, Pcm& speech,
           std::string& error);

} // namespace qg::tools
