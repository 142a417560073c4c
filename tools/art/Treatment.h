#pragma once
// The one treatment every rendered drawing gets, so that clip art of many authors sits together
// in a painted room: black line art recoloured, the colours pulled toward the room's palette and
// calmed, a shading ramp from the light's side, the room's light over it, one dark outline and,
// where asked, one soft shadow. The result keeps the canvas size; the outline and shadow need a
// few pixels of margin around the drawing (TreatmentMargin).
#include "tools/art/Canvas.h"

namespace qg::tools {

struct Treatment {
    Colour palette{106, 80, 48, 255}; // the room's mean colour, the drawing is pulled toward it
    float pull = 0.14f;               // share of the palette mixed in
    float saturation = 0.82f;         // saturation kept
    Colour tint{0, 0, 0, 0};          // with alpha: grey and line art tinted to it (brass, glass)
    Colour lineInk{0, 0, 0, 0};       // with alpha: near-black lines recoloured (else a dark palette shade)
    Colour outline{34, 24, 16, 255};  // the outline's ink
    float outlineWidth = 1.3f;        // in pixels; 0 for none
    float lightX = -0.55f, lightY = -0.85f; // where the light comes from (unit-ish direction)
    float shade = 0.22f;              // strength of the ramp from the lit to the far side
    Colour light{255, 246, 228, 255}; // the room's light, multiplied in
    float brightness = 1.0f;          // how much light reaches the place the drawing stands
    bool shadow = false;              // a soft shadow below and away from the light
};

// Pixels a drawing should keep free on each side for the outline and the shadow.
int TreatmentMargin(const Treatment& t);

// The treated drawing.
Canvas ApplyTreatment(const Canvas& drawing, const Treatment& t);

} // namespace qg::tools
