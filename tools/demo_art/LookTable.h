#pragma once
// The table of drawn looks (demo/looks.txt): each look the story names (look=umbrella) with the
// SVG it is rendered from, below demo/art, and its treatment options. One row a line:
//
//   NAME  SOURCE  [OPTION=VALUE ...]
//
// Options: sat=F (saturation kept), pull=F (share of the room's palette), tint=#rrggbb (grey
// and line art tinted), ink=#rrggbb (black lines recoloured), shade=F (light ramp), turn=DEG
// (turned clockwise), flip (mirrored), outline=F (pixels, 0 none).
#include <map>
#include <string>
#include <vector>

#include "tools/art/Treatment.h"

namespace qg::tools {

struct LookRow {
    std::string name;
    std::string source; // below demo/art, "/" between folders
    Treatment treatment;
    float turn = 0;
    bool flip = false;
    std::string text; // the row as written (part of the render cache's key)
    int line = 0;
};

// Parses the whole table; false with error "LINE: message" on the first fault.
bool ParseLookTable(const std::string& text, std::vector<LookRow>& rows, std::string* error);

// A look name: lower-case letters, digits, '_' and '-'.
bool IsLookName(const std::string& name);

} // namespace qg::tools
