#pragma once
// The puzzle close-ups' own pictures: each board's backdrop (a fuse box, a mosaic floor, a safe
// door, ...) and the pieces a player reads by eye (coins, marbles, scarabs, panes of glass),
// drawn from shapes, without their names written on them.
//
// A picture is asked for by a request: the kind, then its words, separated by blanks:
//   backdrop KIND          a close-up's backdrop (KIND one of BackdropKinds())
//   coin heads|tails       a coin's face; coinspin heads|tails its turn, four frames side by side
//   marbles X,Y,R ...      glass marbles at their centres and radii
//   scarab ARROW           a scarab beetle facing an arrow's way (one of the eight arrows)
//   turntable ARROW        the same on a turning disc
//   pane N | panemask N | glass | lead   the stained window (pane N's picture is the size of
//                          the pane's box, WindowPaneBox)
//   starchart X1,Y1-X2,Y2 ... X,Y,R ...   the chart's lines and stars inside its frame's border
//   and single pieces: planter knob fuse fuseholder switch power lamp seal carvedring hinge lid
//   lever niche tablet chartframe cloth digitalclock smallkey compartment pocketwatch tick
//   cross inscription latch
// Colours given with the look tint the piece (a coin's metal, a pane's glass).
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace qg::tools {

// True when the request's first word is a kind the painter draws.
bool IsPuzzleArt(const std::string& request);

// The picture at its size; an unknown kind gives a clear canvas.
Canvas PaintPuzzleArt(const std::string& request, int width, int height, const std::vector<Colour>& colours);

const std::vector<std::string>& BackdropKinds();

// The stained window: 37 panes laid out by a fixed-seed spring layout of their neighbours, over
// a glass of kWindowWidth x kWindowHeight. Pane n (1 based) is the pixels whose owner is n.
inline constexpr int kWindowWidth = 560, kWindowHeight = 400, kWindowPanes = 37;
struct PaneBox {
    int left, top, width, height;
};
// The owner of each glass pixel, row by row: 1..37 a pane, 0 the stone between panes.
const std::vector<int>& WindowPaneMap();
PaneBox WindowPaneBox(int pane);

} // namespace qg::tools
