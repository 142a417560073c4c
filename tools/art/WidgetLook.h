#pragma once
// The look of pressable things, shared by the widget and interface pictures: four states, a
// bevelled face, and strips that lay frames side by side with 2-pixel transparent gutters
// between them (the layout buttons and check boxes read).
#include <functional>

#include "tools/art/Canvas.h"

namespace qg::tools {

enum class Look { Normal, Hover, Pressed, Disabled };
inline constexpr Look kButtonLooks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
inline constexpr int kStripGutter = 2;

// The face colour of a state: lighter when hovered, darker when pressed, grey when disabled.
Colour Face(Colour base, Look look);
// A rounded, bevelled face of width x height at (left, 0); pressed faces sink by a pixel.
void Bevel(Canvas& c, int left, int width, int height, Colour face, Look look, float radius);
// A strip of frames, frame i drawn by draw(canvas, left, i).
Canvas Strip(int frames, int frameWidth, int frameHeight, const std::function<void(Canvas&, int, int)>& draw);

} // namespace qg::tools
