#pragma once
// The pie of the recharging buttons: the sector of a picture of w x h that is still to fill, as
// a polygon from the top centre clockwise along the border to the edge point of the sector's
// end, closed at the centre. t (radians, 0..2 pi) is how much of the full turn is gone: the
// polygon covers the clockwise sector of 2 pi - t from 12 o'clock. The edge point is where the
// ray from the centre meets the border, so the sector is exact for pictures of any shape.
#include <memory>
#include <vector>

#include "engine/base/CQGVector2.h"

class CQGImage;
class CQGLayer;

std::vector<CQGVector2> BuildPiePolygon(int w, int h, double t);

// The pie of t into the 8-bit mask (cleared, 255 inside), then the picture's alpha: the image
// of the id (source rectangle, or the whole image) is drawn into picture at (0, 0) over a clear
// background and takes the mask as its alpha.
void DrawPieInto(CQGLayer& layer, CQGImage& mask, CQGImage& picture, int imageId, const struct QGRect* source,
                 double t);
