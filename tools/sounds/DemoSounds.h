#pragma once
// The demo's sounds by group, synthesised (tones, chirps, plucked notes and filtered noise):
//   samples   effects loaded whole: interface, hidden-object, puzzle and story sounds
//   music     the menu and credits music, four styles of four tracks and a pad each
//   ambience  the six ENV_* ambiences and the recipes the scenes' ambient sounds share
//   voices    the hint voices, the aunt's two voice-overs and the voice-channel chime
// All are mono at 22050 Hz (the mixer converts), to stay small and quick to make.
#include <string>
#include <vector>

#include "tools/sounds/SoundSynth.h"

namespace qg::tools {

struct DemoSound {
    std::string path; // below the group's folder, "Data/<kind>/<name>.ogg"
    Pcm pcm;
};

// The group's sounds; false for a name that is no group.
bool MakeDemoSounds(const std::string& group, std::vector<DemoSound>& sounds);
// Whether the group's files go below the sample folder (else the stream folder).
bool IsSampleGroup(const std::string& group);

} // namespace qg::tools
