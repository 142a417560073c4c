#pragma once
// The demo's music as scores: four styles of four tracks and a pad each (the scenes' music), the
// main menu's theme and the credits. Each style has two themes in one key, which its tracks
// arrange for different instruments; the pad holds the key's tonic under all of them, so any
// track sounds right over it.
#include <string>
#include <vector>

#include "tools/sounds/Score.h"

namespace qg::tools {

struct MusicPiece {
    std::string id; // MUSIC_*
    Score score;
    bool loops = false;
};

// The pieces of one music group ("mystery", "adventure", "travel", "regal" or "themes"); empty
// for any other name.
std::vector<MusicPiece> DemoMusicPieces(const std::string& group);
// Every music group's name.
std::vector<std::string> DemoMusicGroups();

} // namespace qg::tools
