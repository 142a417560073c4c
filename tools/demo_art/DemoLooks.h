#pragma once
// The looks of the art manifest: flat shapes, gradients and a text label, varied by the
// picture's id so that two pictures of one look still differ.
#include <string>

#include "tools/art/Canvas.h"
#include "tools/demo_art/ArtManifest.h"

namespace qg::tools {

// The picture of an entry at its size. The faces must be loaded for the label to show.
Canvas DrawArtEntry(const ArtEntry& entry);
// The same, with the folder the drawings a label names are read from (demo/art); false with
// error set when such a drawing cannot be rendered.
bool DrawArtEntry(const ArtEntry& entry, const std::string& artFolder, Canvas& out, std::string* error);

} // namespace qg::tools
