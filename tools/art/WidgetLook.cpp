/*
 * Derives a face colour from a state, paints that face as a dark border with a gradient inside,
 * and lays frames out in one row.
 */
#include "tools/art/WidgetLook.h"

namespace qg::tools {

Colour Face(Colour base, Look look)
{
    switch (look) {
    case Look::Hover:
        return Lighter(base, 0.25f);
    case Look::Pressed:
        return Darker(base, 0.2f);
    case Look::Disabled: {
        int grey = (base.r + base.g + base.b) / 3;
        return {grey, grey, grey, 150};
    }
    default:
        return base;
    }
}

void Bevel(Canvas& c, int left, int width, int height, Colour face, Look look, float radius)
{
    // Only the left and top edges move when pressed; right and bottom stay put.
    const float inset = look == Look::Pressed ? 1.0f : 0.0f;
    Colour border = Darker(face, 0.45f);
    c.Fill(left, 0, width, height, RoundRect(0, 0, float(width), float(height), radius), Flat(border));
    // Pressed turns the gradient over, darker above and lighter below.
    Colour top = look == Look::Pressed ? Darker(face, 0.1f) : Lighter(face, 0.35f);
    Colour bottom = look == Look::Pressed ? Lighter(face, 0.1f) : Darker(face, 0.15f);
    c.Fill(left, 0, width, height, RoundRect(1 + inset, 1 + inset, width - 1.0f, height - 1.0f, radius - 1),
           Vertical(top, bottom, float(height)));
}

Canvas Strip(int frames, int frameWidth, int frameHeight, const std::function<void(Canvas&, int, int)>& draw)
{
    // Gutters lie only between frames: 4 frames of 20 pixels need 4 * 20 + 3 * 2 = 86, starting at
    // 0, 22, 44 and 66.
    Canvas canvas(frames * frameWidth + (frames - 1) * kStripGutter, frameHeight);
    for (int i = 0; i < frames; ++i)
        draw(canvas, i * (frameWidth + kStripGutter), i);
    return canvas;
}

} // namespace qg::tools
