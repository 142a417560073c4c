// Makes the demo movies from generated frames, encoded as VP8 in IVF files.
//   make_clip [--look square|tablet|heartwood] [--fps N] OUTPUT [WIDTH HEIGHT FRAMES]
// square (the default, 160 x 120, 50 frames at 25 a second): a soft colour field with a bright
// square crossing it. tablet: a stone tablet whose rows of signs light up one by one, under a
// sweep of light. heartwood: the clock's face as the house wakes: the room brightens, the hands
// turn, a golden ring grows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IvfWriter.h"
#include "platform/File.h"

using namespace qg::tools;

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A frame painted in RGB (0..1) and handed to the encoder as I420.
class Frame {
public:
    Frame(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h)) {}
    Rgb& At(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
    void Blend(int x, int y, Rgb c, float a)
    {
        if (x >= 0 && y >= 0 && x < width && y < height && a > 0)
            At(x, y) = Mix(At(x, y), c, std::min(a, 1.0f));
    }
    // A thick segment from (ax, ay) to (bx, by), with a soft edge.
    void Line(float ax, float ay, float bx, float by, float thickness, Rgb c)
    {
        const int l = int(std::min(ax, bx) - thickness) - 1, r = int(std::max(ax, bx) + thickness) + 1;
        const int t = int(std::min(ay, by) - thickness) - 1, b = int(std::max(ay, by) + thickness) + 1;
        const float vx = bx - ax, vy = by - ay, len2 = std::max(vx * vx + vy * vy, 1e-6f);
        for (int y = std::max(t, 0); y <= std::min(b, height - 1); ++y)
            for (int x = std::max(l, 0); x <= std::min(r, width - 1); ++x) {
                const float px0 = x + 0.5f - ax, py0 = y + 0.5f - ay;
                const float k = std::clamp((px0 * vx + py0 * vy) / len2, 0.0f, 1.0f);
                const float dx = px0 - k * vx, dy = py0 - k * vy;
                Blend(x, y, c, thickness / 2 + 0.5f - std::sqrt(dx * dx + dy * dy));
            }
    }
    void ToPicture(IvfPicture& p) const
    {
        auto clamp = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb& c = px[size_t(y) * size_t(width) + size_t(x)];
                p.y[size_t(y) * size_t(width) + size_t(x)] = clamp(16 + 65.738f * c.r + 129.057f * c.g + 25.064f * c.b);
            }
        for (int y = 0; y < p.ChromaHeight(); ++y)
            for (int x = 0; x < p.ChromaWidth(); ++x) {
                Rgb sum{0, 0, 0};
                int n = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (2 * x + dx < width && 2 * y + dy < height) {
                            const Rgb& c = px[size_t(2 * y + dy) * size_t(width) + size_t(2 * x + dx)];
                            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                            ++n;
                        }
                sum = {sum.r / n, sum.g / n, sum.b / n};
                const size_t at = size_t(y) * size_t(p.ChromaWidth()) + size_t(x);
                p.u[at] = clamp(128 - 37.945f * sum.r - 74.494f * sum.g + 112.439f * sum.b);
                p.v[at] = clamp(128 + 112.439f * sum.r - 94.154f * sum.g - 18.285f * sum.b);
            }
    }

    int width, height;
    std::vector<Rgb> px;
};

void PaintSquare(int index, int frames, IvfPicture& p)
{
    const int side = p.height / 3;
    const int left = (p.width - side) * index / (frames > 1 ? frames - 1 : 1);
    const int top = (p.height - side) / 2;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool square = x >= left && x < left + side && y >= top && y < top + side;
            p.y[size_t(y) * size_t(p.width) + size_t(x)] = static_cast<uint8_t>(square ? 235 : 40 + (x + y + index * 2) % 80);
        }
    for (int y = 0; y < p.ChromaHeight(); ++y)
        for (int x = 0; x < p.ChromaWidth(); ++x) {
            const size_t at = size_t(y) * size_t(p.ChromaWidth()) + size_t(x);
            p.u[at] = static_cast<uint8_t>(96 + (x * 64) / p.ChromaWidth());
            p.v[at] = static_cast<uint8_t>(160 - (y * 64) / p.ChromaHeight());
        }
}

// Four rows of six signs on a grey tablet; row k lights up from a quarter of the clip on.
void PaintTablet(int index, int frames, Frame& f)
{
    const float t = frames > 1 ? float(index) / float(frames - 1) : 1;
    const float w = float(f.width), h = float(f.height);
    const float sweep = -0.2f * w + 1.4f * w * t;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const bool stone = x > w * 0.1f && x < w * 0.9f && y > h * 0.08f && y < h * 0.92f;
            Rgb c = stone ? Rgb{0.50f, 0.48f, 0.44f} : Rgb{0.10f, 0.08f, 0.07f};
            if (stone) {
                const float grain = float((x * 7 + y * 13) % 17) / 17.0f;
                c = Mix(c, {0.42f, 0.40f, 0.37f}, 0.3f * grain);
                const float d = std::fabs(x - sweep) / (w * 0.12f);
                if (d < 1)
                    c = Mix(c, {0.80f, 0.74f, 0.58f}, 0.45f * (1 - d));
            }
            f.At(x, y) = c;
        }
    for (int row = 0; row < 4; ++row) {
        const float lit = std::clamp((t * 4 - float(row)) * 2, 0.0f, 1.0f);
        const Rgb ink = Mix({0.25f, 0.23f, 0.21f}, {0.98f, 0.82f, 0.40f}, lit);
        for (int col = 0; col < 6; ++col) {
            const float cx = w * (0.2f + 0.12f * col), cy = h * (0.22f + 0.19f * row), s = h * 0.05f;
            // Each sign: two strokes chosen by its place.
            const int kind = (row * 6 + col) * 7 % 5;
            f.Line(cx - s, cy - s, cx + s, cy + (kind % 2 ? s : -s), 3, ink);
            f.Line(cx + (kind > 2 ? -s : 0), cy - s, cx + (kind > 2 ? s : 0), cy + s, 3, ink);
        }
    }
}

// The clock's face: the room brightens, both hands turn, a golden ring grows about the dial.
void PaintHeartwood(int index, int frames, const Frame& dial, Frame& f)
{
    const float t = frames > 1 ? float(index) / float(frames - 1) : 1;
    const float cx = f.width / 2.0f, cy = f.height / 2.0f, radius = f.height * 0.32f;
    const Rgb dusk{0.06f, 0.05f, 0.10f}, dawn{0.55f, 0.38f, 0.22f};
    for (int y = 0; y < f.height; ++y) {
        const Rgb row = Mix(Mix(dusk, dawn, t), Mix(dusk, {0.20f, 0.13f, 0.08f}, t), float(y) / f.height);
        for (int x = 0; x < f.width; ++x)
            f.At(x, y) = row;
    }
    // The golden ring, growing and fading in.
    const float ring = radius * (1.05f + 0.35f * t), band = 10;
    for (int y = std::max(0, int(cy - ring - band)); y < std::min(f.height, int(cy + ring + band) + 1); ++y)
        for (int x = std::max(0, int(cx - ring - band)); x < std::min(f.width, int(cx + ring + band) + 1); ++x) {
            const float d = std::fabs(std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) - ring);
            if (d < band)
                f.Blend(x, y, {1.0f, 0.85f, 0.45f}, t * (1 - d / band));
        }
    // The dial (drawn once), lit with the room.
    const float light = 0.55f + 0.45f * t;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgb& d = dial.px[size_t(y) * size_t(f.width) + size_t(x)];
            if (d.r >= 0)
                f.At(x, y) = {d.r * light, d.g * light, d.b * light};
        }
    const float minute = float(2 * M_PI) * 2 * t, hour = float(M_PI) / 3 + minute / 12;
    const Rgb hand{0.12f, 0.08f, 0.05f};
    f.Line(cx, cy, cx + radius * 0.5f * std::sin(hour), cy - radius * 0.5f * std::cos(hour), 7, hand);
    f.Line(cx, cy, cx + radius * 0.8f * std::sin(minute), cy - radius * 0.8f * std::cos(minute), 4, hand);
}

// The clock's dial: brass rim, cream face, twelve marks; r = -1 marks pixels it leaves alone.
Frame Dial(int width, int height)
{
    Frame dial(width, height);
    const float cx = width / 2.0f, cy = height / 2.0f, radius = height * 0.32f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
            dial.At(x, y) = d > radius ? Rgb{-1, -1, -1} : d > radius - 10 ? Rgb{0.78f, 0.60f, 0.28f} : Rgb{0.97f, 0.93f, 0.84f};
        }
    for (int i = 0; i < 12; ++i) {
        const float a = float(i * M_PI / 6), s = std::sin(a), c = std::cos(a);
        dial.Line(cx + (radius - 30) * s, cy - (radius - 30) * c, cx + (radius - 16) * s, cy - (radius - 16) * c, i % 3 ? 3 : 6,
                  {0.25f, 0.17f, 0.10f});
    }
    return dial;
}

} // namespace

int main(int argc, char** argv)
{
    std::string look = "square";
    IvfOptions options;
    options.width = 160;
    options.height = 120;
    options.frameCount = 50;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (std::strcmp(argv[arg], "--look") == 0)
            look = argv[arg + 1];
        else if (std::strcmp(argv[arg], "--fps") == 0)
            options.framesPerSecond = std::atoi(argv[arg + 1]);
        else
            break;
    }
    const int rest = argc - arg;
    if ((rest != 1 && rest != 4) || (look != "square" && look != "tablet" && look != "heartwood")) {
        std::fprintf(stderr, "usage: make_clip [--look square|tablet|heartwood] [--fps N] OUTPUT [WIDTH HEIGHT FRAMES]\n");
        return 2;
    }
    const char* output = argv[arg];
    if (rest == 4) {
        options.width = std::atoi(argv[arg + 1]);
        options.height = std::atoi(argv[arg + 2]);
        options.frameCount = std::atoi(argv[arg + 3]);
        if (options.width < 2 || options.height < 2 || options.frameCount < 1) {
            std::fprintf(stderr, "make_clip: bad size or frame count\n");
            return 2;
        }
    }
    if (options.framesPerSecond < 1 || options.framesPerSecond > 1000) {
        std::fprintf(stderr, "make_clip: bad frame rate\n");
        return 2;
    }
    // Larger pictures need more bits to stay clean.
    options.bitrateKbps = std::max(300, options.width * options.height / 400);
    const int frames = options.frameCount;
    Frame frame(options.width, options.height);
    const Frame dial = look == "heartwood" ? Dial(options.width, options.height) : Frame(0, 0);
    auto paint = [&](int index, IvfPicture& p) {
        if (look == "square") {
            PaintSquare(index, frames, p);
            return;
        }
        if (look == "tablet")
            PaintTablet(index, frames, frame);
        else
            PaintHeartwood(index, frames, dial, frame);
        frame.ToPicture(p);
    };
    std::string error;
    const std::vector<uint8_t> movie = EncodeIvf(options, paint, &error);
    if (movie.empty()) {
        std::fprintf(stderr, "make_clip: %s\n", error.c_str());
        return 1;
    }
    if (!qg::platform::WriteNativeFileAtomic(output, movie)) {
        std::fprintf(stderr, "make_clip: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
