#pragma once
// Clip art for the picture tools: an SVG file rendered through librsvg into a canvas. The
// drawing keeps its proportions and is centred in the area it is given (Contain) or fills it
// (Stretch); what it does not cover stays clear.
#include <string>

#include "tools/art/Canvas.h"

namespace qg::tools {

enum class SvgFit { Contain, Stretch };

// The drawing's own size in pixels (its viewBox or width and height); false when the file cannot
// be read as SVG.
bool SvgSize(const std::string& path, float& width, float& height, std::string* error);

// A width x height canvas holding the drawing; false with error set when the file cannot be read
// or rendered (the canvas is then clear).
bool RenderSvg(const std::string& path, int width, int height, Canvas& out, std::string* error,
               SvgFit fit = SvgFit::Contain);

} // namespace qg::tools
