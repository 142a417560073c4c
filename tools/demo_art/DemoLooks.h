#pragma once
// The looks of the art manifest: flat shapes, gradients and a text label, varied by the
// picture's id so that two pictures of one look still differ.
#include "tools/art/Canvas.h"
#include "tools/demo_art/ArtManifest.h"

namespace qg::tools {

// The picture of an entry at its size. The faces must be loaded for the label to show.
Canvas DrawArtEntry(const ArtEntry& entry);

} // namespace qg::tools
