// Draws the pictures of the engine test screen (Data\EngineTest.xml) and writes its animation
// file: flat shapes in a few colours, strips with the 2-pixel gutters the engine expects.
//
//   make_test_screen_art OUTDIR      (OUTDIR receives the files of Data\EngineTest\)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "platform/File.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

class Picture {
public:
    Picture(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(width) * height * 4, 0) {}

    void Set(int x, int y, Rgba c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void Fill(int l, int t, int r, int b, Rgba c)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                Set(x, y, c);
    }
    void Disc(float cx, float cy, float radius, Rgba c)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                if (dx * dx + dy * dy <= radius * radius)
                    Set(x, y, c);
            }
    }
    void Frame(int l, int t, int r, int b, Rgba c)
    {
        Fill(l, t, r, t + 1, c);
        Fill(l, b - 1, r, b, c);
        Fill(l, t, l + 1, b, c);
        Fill(r - 1, t, r, b, c);
    }
    bool Write(const std::string& path) const { return qg::platform::WriteNativeFileAtomic(path, EncodePngRgba(pixels.data(), w, h)); }

    int w, h;
    std::vector<uint8_t> pixels;
};

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{40, 40, 60, 255};
constexpr Rgba kSky{90, 140, 210, 255};
constexpr Rgba kGrass{70, 160, 80, 255};
constexpr Rgba kSun{250, 210, 60, 255};
constexpr Rgba kRed{220, 60, 50, 255};
constexpr Rgba kGrey{150, 150, 160, 255};

// A strip of frames side by side (or stacked) with 2-pixel gutters; draw(frame, left, top).
Picture Strip(int frames, int fw, int fh, bool vertical, const std::function<void(Picture&, int, int, int)>& draw)
{
    Picture p(vertical ? fw : frames * (fw + 2) - 2, vertical ? frames * (fh + 2) - 2 : fh);
    for (int i = 0; i < frames; ++i)
        draw(p, i, vertical ? 0 : i * (fw + 2), vertical ? i * (fh + 2) : 0);
    return p;
}

// Button-like frames: normal, hover, pressed, disabled (as many as asked).
Picture ButtonStrip(int frames, int fw, int fh)
{
    const Rgba faces[] = {{70, 110, 190, 255}, {100, 140, 220, 255}, {50, 80, 150, 255}, {120, 120, 130, 255}};
    return Strip(frames, fw, fh, false, [&](Picture& p, int i, int l, int t) {
        p.Fill(l, t, l + fw, t + fh, faces[i % 4]);
        p.Frame(l, t, l + fw, t + fh, kInk);
    });
}

void PutInt16(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void PutFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

void PutMatrix(std::vector<uint8_t>& out, float dx, float dy)
{
    for (float v : {1.0f, 0.0f, dx, 0.0f, 1.0f, dy})
        PutFloat(out, v);
}

// One track of two parts (image slots 0 and 1) moving right and back over 24 frames.
std::vector<uint8_t> WalkAnimation()
{
    std::vector<uint8_t> out = {'V', 'Q', 'A', 'N'};
    PutInt16(out, 23); // last frame
    PutInt16(out, 12); // frames per second
    PutInt16(out, 1);  // tracks
    PutInt16(out, 2);  // image slots
    PutInt16(out, 2);  // parts
    PutInt16(out, 0);
    PutMatrix(out, 0, 0);
    PutInt16(out, 1);
    PutMatrix(out, 0, 18);
    PutInt16(out, 2); // keys
    for (float x : {0.0f, 40.0f}) {
        out.push_back(1);   // moves toward the next key
        out.push_back(12);  // frames
        out.push_back(255); // alpha
        PutMatrix(out, x, 0);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_screen_art OUTDIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;
    auto write = [&](const Picture& p, const char* name) { ok = p.Write(dir + name) && ok; };

    Picture background(320, 200);
    background.Fill(0, 0, 320, 140, kSky);
    background.Fill(0, 140, 320, 200, kGrass);
    background.Disc(270, 40, 22, kSun);
    write(background, "Background.png");

    // Two 32 x 32 cells side by side: a red square and a grey disc.
    Picture sheet(66, 32);
    sheet.Fill(0, 0, 32, 32, kRed);
    sheet.Disc(50, 16, 14, kGrey);
    write(sheet, "Sheet.png");

    // Sprite strips: a growing dot over 4 frames, and 5 frames of a swinging bar.
    write(Strip(4, 16, 16, false, [](Picture& p, int i, int l, int t) { p.Disc(l + 8.0f, t + 8.0f, 2.0f + 2.0f * i, kSun); }),
          "Dot.png");
    write(Strip(5, 16, 16, false,
                [](Picture& p, int i, int l, int t) { p.Fill(l + 2 + i * 2, t + 2, l + 6 + i * 2, t + 14, kInk); }),
          "Bar.png");

    write(ButtonStrip(3, 60, 20), "Button.png");
    write(ButtonStrip(4, 16, 16), "CheckBox.png");
    write(ButtonStrip(4, 16, 16), "Radio.png");
    write(ButtonStrip(3, 12, 20), "SliderKnob.png");

    Picture mask(60, 20);
    mask.Fill(4, 2, 56, 18, kWhite);
    write(mask, "ButtonMask.png");

    Picture tip(100, 24);
    tip.Fill(0, 0, 100, 24, {255, 250, 220, 255});
    tip.Frame(0, 0, 100, 24, kInk);
    write(tip, "Tip.png");

    Picture cover(320, 200);
    cover.Fill(0, 0, 320, 200, {0, 0, 0, 255});
    write(cover, "Cover.png");

    Picture particle(8, 8);
    particle.Disc(4, 4, 3.5f, kWhite);
    write(particle, "Particle.png");

    write(Strip(2, 12, 12, false, [](Picture& p, int, int l, int t) { p.Fill(l, t, l + 12, t + 12, kGrey); }),
          "ArrowUp.png");
    write(Strip(2, 12, 12, false, [](Picture& p, int, int l, int t) { p.Fill(l, t, l + 12, t + 12, kInk); }),
          "ArrowDown.png");
    // The scroll bar has arrows of its own: an arrow's command is its image id.
    write(Strip(2, 12, 12, false, [](Picture& p, int, int l, int t) { p.Fill(l, t, l + 12, t + 12, kGrey); }),
          "ScrollUp.png");
    write(Strip(2, 12, 12, false, [](Picture& p, int, int l, int t) { p.Fill(l, t, l + 12, t + 12, kInk); }),
          "ScrollDown.png");
    write(Strip(4, 12, 12, false, [](Picture& p, int i, int l, int t) { p.Disc(l + 6.0f, t + 6.0f, 2.0f + i, kRed); }),
          "Icons.png");

    Picture body(20, 18), legs(20, 12);
    body.Fill(2, 0, 18, 18, kRed);
    legs.Fill(3, 0, 8, 12, kInk);
    legs.Fill(12, 0, 17, 12, kInk);
    write(body, "WalkBody.png");
    write(legs, "WalkLegs.png");

    ok = qg::platform::WriteNativeFileAtomic(dir + "Walk.ani", WalkAnimation()) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_test_screen_art: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
