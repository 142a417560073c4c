#pragma once
// The painted look: a hidden-object room's backdrop, drawn by the room painter with its
// furniture, the decoys of the looks table laid in and treated in the room's light, and the
// contact shadows of the objects to find. The manifest names it as
//
//   painted:#wall_light:#wall_dark:#wood:#floor:#light   "WORD WORD ..."
//
// and its label lists the room, one word each: paper=LOOK (the wallpaper's tile, a row of the
// looks table) or stone (a stone wall), stripes (gilt pinstripes on the paper), flags (a stone
// floor), furniture KIND@x,y,... (window, shelf, bench, table, rail, cabinet, crate, frame: see
// RoomPainter.h), a decoy LOOK@x,y,w,h[,turn] and a contact shadow ~x,y,w.
#include <string>

#include "tools/art/Canvas.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/demo_art/DrawnLooks.h"

namespace qg::tools {

bool DrawPaintedRoom(const ArtEntry& entry, const DrawnLooks& looks, Canvas& out, std::string* error);

} // namespace qg::tools
