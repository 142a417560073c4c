/*
 * Recolours a drawing to match a room and puts a soft shadow and an outline behind it. Each
 * visible pixel passes through ink, tint, saturation, palette pull and directional light in that
 * order, while its alpha is kept in a separate plane. The shadow and outline are then built from
 * that plane on a second canvas, and the recoloured drawing goes on top. The result keeps the
 * input's size, so the drawing needs clear space around it for the effects to show whole.
 */
#include "tools/art/Treatment.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qg::tools {
namespace {

float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// A box blur of an alpha plane, run twice (close to a soft Gaussian).
std::vector<float> Blur(const std::vector<float>& in, int w, int h, int radius)
{
    std::vector<float> a = in, b(in.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                int n = 0;
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k, ++n)
                    sum += a[size_t(y) * w + k];
                // Dividing by the full window even at the border treats everything outside the
                // plane as clear, so alpha fades there.
                b[size_t(y) * w + x] = sum / float(2 * radius + 1);
                (void)n;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k)
                    sum += b[size_t(k) * w + x];
                a[size_t(y) * w + x] = sum / float(2 * radius + 1);
            }
    }
    return a;
}

} // namespace

int TreatmentMargin(const Treatment& t)
{
    // An outline of 1.5 with a shadow gives 2 + 1 + 5 = 8 pixels.
    return int(std::ceil(t.outlineWidth)) + 1 + (t.shadow ? 5 : 0);
}

Canvas ApplyTreatment(const Canvas& drawing, const Treatment& t)
{
    const int w = drawing.Width(), h = drawing.Height();
    Canvas out(w, h);
    if (w == 0 || h == 0)
        return out;
    // The drawing's box, for the shading ramp across it.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (drawing.At(x, y).a > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With no pixel above alpha 8 there is no box to shade across, and the result is a clear
    // canvas.
    if (right < 0)
        return out;
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    // At least 1, so a drawing of a single pixel does not divide by zero in the ramp.
    const float half = std::max(1.0f, std::max(right - left, bottom - top) / 2.0f);
    // A zero light direction stays zero after this division: the ramp is then flat and the shadow
    // is not shifted.
    const float len = std::max(1e-3f, std::hypot(t.lightX, t.lightY));
    const float lx = t.lightX / len, ly = t.lightY / len;
    const Colour ink = t.lineInk.a > 0 ? t.lineInk : Darker(t.palette, 0.55f);

    std::vector<float> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour p = drawing.At(x, y);
            alpha[size_t(y) * w + x] = p.a / 255.0f;
            if (p.a == 0)
                continue;
            float r = p.r, g = p.g, b = p.b;
            float l = Luma(r, g, b);
            // Measured once on the source colour, so inked lines still count as grey for the tint
            // test below.
            const float chroma = std::max({r, g, b}) - std::min({r, g, b});
            // Black line art first: else the tint and light take it to a hole in the room.
            if (l < 56 && chroma < 40) {
                // Black becomes the ink itself, luma 28 goes halfway, and the effect fades to
                // nothing at 56, leaving no step in brightness.
                const float k = 1 - l / 56;
                r += (ink.r - r) * k;
                g += (ink.g - g) * k;
                b += (ink.b - b) * k;
                l = Luma(r, g, b);
            }
            if (t.tint.a > 0 && chroma < 48) {
                // Grey or line drawings take the tint's hue at their own brightness.
                const float k = l / 160.0f;
                r = r * 0.25f + t.tint.r * k * 0.75f;
                g = g * 0.25f + t.tint.g * k * 0.75f;
                b = b * 0.25f + t.tint.b * k * 0.75f;
                l = Luma(r, g, b);
            }
            // Spreads the channels around the current luma, so l has to be refreshed after each
            // earlier recolouring; saturation 0 gives plain grey.
            r = l + (r - l) * t.saturation;
            g = l + (g - l) * t.saturation;
            b = l + (b - l) * t.saturation;
            r += (t.palette.r - r) * t.pull;
            g += (t.palette.g - g) * t.pull;
            b += (t.palette.b - b) * t.pull;
            // The ramp: lit toward the light, darker away from it.
            const float along = ((x - cx) * lx + (y - cy) * ly) / half; // -1 far .. 1 lit
            // Corners of the box can lie beyond -1..1, hence the clamp. A shade of 0.4 runs from
            // 0.8 on the far side to 1.2 on the lit side.
            const float ramp = 1 + t.shade * 0.5f * std::clamp(along, -1.0f, 1.0f);
            const float k = ramp * t.brightness;
            r = r * k * t.light.r / 255.0f;
            g = g * k * t.light.g / 255.0f;
            b = b * k * t.light.b / 255.0f;
            auto clip = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            out.Set(x, y, {clip(r), clip(g), clip(b), p.a});
        }

    // The outline: the alpha grown by its width, drawn behind the drawing in the ink.
    Canvas under(w, h);
    if (t.shadow) {
        // The shadow falls away from the light: a direction of (-1, -1) normalises to about -0.71
        // each and shifts it by 2 pixels right and down.
        const int dx = int(std::lround(-lx * 3)), dy = int(std::lround(-ly * 3));
        std::vector<float> moved(alpha.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = x - dx, sy = y - dy;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    moved[size_t(y) * w + x] = alpha[size_t(sy) * w + sx];
            }
        const std::vector<float> soft = Blur(moved, w, h, 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (soft[size_t(y) * w + x] > 0.01f)
                    under.Set(x, y, {12, 8, 4, int(std::lround(soft[size_t(y) * w + x] * 110))});
    }
    if (t.outlineWidth > 0) {
        const int reach = int(std::ceil(t.outlineWidth));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float best = 0;
                for (int oy = -reach; oy <= reach; ++oy)
                    for (int ox = -reach; ox <= reach; ++ox) {
                        const int sx = x + ox, sy = y + oy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                            continue;
                        const float d = std::hypot(float(ox), float(oy));
                        // Full cover up to half a pixel inside the width, then a one-pixel
                        // falloff: at width 1.5 a distance of 1 gives 1, 1.41 about 0.59, and 2
                        // gives 0.
                        const float cover = std::clamp(t.outlineWidth + 0.5f - d, 0.0f, 1.0f);
                        // The maximum rather than a sum, so overlapping neighbours do not thicken
                        // soft edges.
                        best = std::max(best, alpha[size_t(sy) * w + sx] * cover);
                    }
                if (best > 0.02f)
                    under.Blend(x, y, WithAlpha(t.outline, 255), best);
            }
    }
    // Order matters: shadow first, outline blended over it, the drawing last.
    under.Draw(out, 0, 0);
    return under;
}

} // namespace qg::tools
