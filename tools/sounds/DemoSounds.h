#pragma once
// The demo's sounds by group, each made the way its kind asks:
//   samples     effects loaded whole (interface, hidden-object, puzzle and story sounds),
//               shaped from filtered noise, envelopes and struck partials
//   ambience    the six ENV_* loops (a room's air, birds, water, a clock) and the ambient sounds
//               the scenes drop in now and then
//   voices      the hint voices and the aunt's lines, spoken from their subtitle files' texts
//               by espeak-ng; the subtitle files are written again with the clips' timings
//   music-NAME  the scores of one music group (DemoMusic.h), played by fluidsynth
// Every sound is levelled to its kind's level: music, effects and voices balance at equal
// volume settings, and a voice stays clear over the music it ducks.
#include <string>
#include <vector>

#include "tools/sounds/SoundCache.h"
#include "tools/sounds/SoundSynth.h"

namespace qg::tools {

struct DemoSound {
    enum class Archive { Samples, Streams }; // Resources (read whole) or Resources2 (streams)
    Archive archive = Archive::Streams;
    std::string path; // "Data/<kind>/<name>" below the archive's staging folder
    Pcm pcm;          // the sound, encoded as Ogg Vorbis at quality
    float quality = 0.2f;
    std::string text; // or, for a file that is no sound (a subtitle file), its text
};

struct DemoSoundSetup {
    SoundCache cache;
    std::string subtitles; // the folder of the hand-written subtitle files (Mother, Aunt)
};

// The group's sounds; false with a message for a name that is no group or a render that failed.
bool MakeDemoSounds(const std::string& group, const DemoSoundSetup& setup, std::vector<DemoSound>& sounds,
                    std::string& error);
// Every group's name.
std::vector<std::string> DemoSoundGroups();

// A voice clip and the subtitle file that shows its words.
struct VoiceLine {
    std::string id;       // OGG_HINT_* or VO_*
    std::string subtitle; // below the subtitle folder
    bool aunt;            // great-aunt Hester's voice, else the hint voice
    bool phonograph;      // played from a record
};
const std::vector<VoiceLine>& DemoVoiceLines();

} // namespace qg::tools
