#pragma once
// Painted backdrops of the adventure scenes and the main menu: rooms with a back wall, a floor in
// perspective, textures (wood grain, wallpaper, stone, panes), the light of their windows, a
// vignette, and the furniture that every exit, close-up and puzzle spot of the scene sits on.
// Decor comes from the clip art kept in the repository, rendered through librsvg.
#include <string>

#include "tools/art/Canvas.h"

namespace qg::tools {

// The backdrop of the scene with this code (its picture id without "_BACK") painted into out;
// false for a scene that has no painting here (out is then untouched). clipArtDir is the folder
// of the kept SVGs; a missing drawing is left out and named in missing, when given.
bool PaintSceneBackdrop(const std::string& code, Canvas& out, const std::string& clipArtDir,
                        std::string* missing = nullptr);

// The backdrop of a zoom view of those scenes (its picture id) over the area a zoom frame leaves
// (all but the last 4 columns and rows; a 300 x 300 view is round); false for one not painted here.
bool PaintZoomBackdrop(const std::string& id, Canvas& out);

// A place of the travel map (its hub code) as a small framed view: a manor, a glasshouse, a
// landing, a bridge...; false for a code not painted here.
bool PaintHubPicture(const std::string& hub, Canvas& out);

// The main menu's backdrop: the manor across its lake at dusk.
void PaintMenuBackdrop(Canvas& out);

} // namespace qg::tools
