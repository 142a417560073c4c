#pragma once
// The art manifest: one picture a line, which make_demo_art draws (the format is described in
// tools/demo_art/README.md).
//
//   ID  PATH  WIDTHxHEIGHT  LOOK  "LABEL"  TYPE
#include <string>
#include <vector>

#include "tools/art/PictureFile.h"

namespace qg::tools {

struct ArtEntry {
    std::string id;    // image id, "-" for a picture used by its path only
    std::string path;  // below the staging folder, "/" between folders
    int width = 0;
    int height = 0;
    std::string look;  // the look's name
    std::vector<std::string> params; // the look's parameters (after its ':')
    std::string label;
    PictureType type = PictureType::Png;
    int line = 0;
};

// Parses a whole manifest. On the first error returns false with error "LINE: message" (entries
// then holds the lines before it).
bool ParseArtManifest(const std::string& text, std::vector<ArtEntry>& entries, std::string* error);

// The looks a manifest may name.
bool IsKnownLook(const std::string& look);

} // namespace qg::tools
