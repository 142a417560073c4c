// Draws the pointer pictures: the 32 x 32 pictures the display draws at the pointer (PNG files
// named cursorNN.png after their resource id) and the same art as 32-bit BMP files for the
// system pointers (cursorNN.bmp, bottom-up rows, blue, green, red, alpha); and the
// switch-to-window icon drawn in the top-right corner in full screen (corner51.png).
//
//   make_cursors OUTDIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "platform/File.h"

namespace {

constexpr int kSize = 32;
using Shape = std::function<int(float x, float y)>; // 0 outside, else a colour index

struct Pt {
    float x, y;
};

bool InPolygon(const std::vector<Pt>& p, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

bool InBox(float x, float y, float l, float t, float r, float b) { return x >= l && x < r && y >= t && y < b; }
bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}
bool NearSegment(float x, float y, Pt a, Pt b, float width)
{
    float vx = b.x - a.x, vy = b.y - a.y;
    float t = ((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy);
    t = std::fmax(0.f, std::fmin(1.f, t));
    float dx = a.x + t * vx - x, dy = a.y + t * vy - y;
    return dx * dx + dy * dy <= width * width / 4;
}

// The scene-exit arrow pointing up with its tip at (0, 0), turned by angle and moved to the tip.
Shape ExitArrow(float tipX, float tipY, float degrees)
{
    const std::vector<Pt> up{{0, 0}, {11, 12}, {5, 12}, {5, 27}, {-5, 27}, {-5, 12}, {-11, 12}};
    float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    return [=](float x, float y) {
        float dx = x - tipX, dy = y - tipY;
        return InPolygon(up, c * dx + s * dy, -s * dx + c * dy) ? 1 : 0;
    };
}

struct Picture {
    int pngId;
    int systemId; // 0: none
    Shape shape;
};

// Colour index -> straight BGRA colour; 1 is the plain pointer white.
uint32_t Colour(int index)
{
    switch (index) {
    case 1: return 0xFFFFFFFF;
    case 2: return 0xFFE0B070; // light blue glass
    case 3: return 0xFFC06020; // deep blue
    case 4: return 0xFF40A0E0; // amber
    case 5: return 0xFF303030; // dark grey
    default: return 0;
    }
}

std::vector<Picture> Pictures()
{
    std::vector<Picture> p;
    p.push_back({71, 60, [](float x, float y) {
                     return InPolygon({{5, 1}, {5, 25}, {10.5f, 19.5f}, {14, 28}, {17.5f, 26.5f}, {14, 18}, {21, 18}}, x, y);
                 }});
    p.push_back({70, 58, [](float x, float y) {
                     bool finger = InBox(x, y, 6.5f, 3, 10.5f, 16) || InCircle(x, y, 8.5f, 3.5f, 2);
                     bool knuckles = InCircle(x, y, 12.5f, 13, 2) || InCircle(x, y, 16.5f, 14, 2) || InCircle(x, y, 20.5f, 15, 2);
                     bool palm = InBox(x, y, 6.5f, 13, 22.5f, 25) || InBox(x, y, 8.5f, 25, 20.5f, 29);
                     return finger || knuckles || palm;
                 }});
    p.push_back({72, 76, [](float x, float y) {
                     return InBox(x, y, 14, 4, 17, 23) || InBox(x, y, 11, 2, 20, 5) || InBox(x, y, 11, 22, 20, 25);
                 }});
    p.push_back({73, 63, [](float x, float y) {
                     return InBox(x, y, 4, 10, 22, 24) || InCircle(x, y, 7, 10, 3) || InCircle(x, y, 12, 9, 3) ||
                            InCircle(x, y, 17, 9, 3) || InCircle(x, y, 4.5f, 15, 3);
                 }});
    p.push_back({74, 0, [](float x, float y) {
                     if (InBox(x, y, 1, 0, 15, 3) || InBox(x, y, 1, 24, 15, 27))
                         return 5;
                     if (InPolygon({{2, 3}, {14, 3}, {8, 13.5f}}, x, y) || InPolygon({{8, 13.5f}, {14, 24}, {2, 24}}, x, y))
                         return y > 18 || (y < 9 && y > 5) ? 4 : 1;
                     return 0;
                 }});
    p.push_back({90, 89, [](float x, float y) {
                     if (NearSegment(x, y, {18, 18}, {28, 28}, 4.5f))
                         return 5;
                     if (InCircle(x, y, 11, 11, 8))
                         return 2;
                     return InCircle(x, y, 11, 11, 10.5f) ? 1 : 0;
                 }});
    p.push_back({120, 119, [](float x, float y) {
                     if (InCircle(x, y, 12, 6.5f, 1.8f) || InBox(x, y, 10.5f, 10, 13.5f, 19))
                         return 1;
                     return InCircle(x, y, 12, 12, 11) ? 3 : 0;
                 }});
    p.push_back({123, 122, [](float x, float y) {
                     bool body = InBox(x, y, 2, 6, 20, 24) || InCircle(x, y, 11, 5, 4) || InCircle(x, y, 21, 15, 4);
                     return body && !InCircle(x, y, 2, 15, 3.5f) ? 4 : 0;
                 }});
    p.push_back({117, 116, [](float x, float y) {
                     return InEllipse(x, y, 16, 12, 14, 9.5f) || InPolygon({{8, 17}, {15, 19}, {5, 29}}, x, y);
                 }});
    p.push_back({124, 126, [](float x, float y) {
                     bool palm = InCircle(x, y, 16, 17, 8);
                     bool fingers = NearSegment(x, y, {2, 2}, {12, 12}, 4) || NearSegment(x, y, {8, 1}, {15, 11}, 4) ||
                                    NearSegment(x, y, {1, 8}, {11, 15}, 4) || NearSegment(x, y, {26, 12}, {21, 15}, 4);
                     return palm || fingers;
                 }});
    p.push_back({125, 128, [](float x, float y) {
                     if (InCircle(x, y, 15, 16, 4.5f))
                         return 2;
                     if (InCircle(x, y, 15, 16, 7))
                         return 5;
                     return InBox(x, y, 2, 8, 29, 26) || InBox(x, y, 10, 4, 20, 9) ? 1 : 0;
                 }});
    p.push_back({94, 91, ExitArrow(16, 0.5f, 0)});
    p.push_back({92, 98, ExitArrow(0.5f, 16, 90)});
    p.push_back({95, 97, ExitArrow(16, 31.5f, 180)});
    p.push_back({93, 96, ExitArrow(31, 16, 270)});
    p.push_back({105, 101, ExitArrow(2, 4, 45)});
    p.push_back({104, 100, ExitArrow(2, 27, 135)});
    p.push_back({103, 99, ExitArrow(28, 4, 315)});
    p.push_back({106, 102, ExitArrow(27, 27, 225)});
    return p;
}

// Straight BGRA pixels, rows top first: the shape with a one-pixel black outline around it.
std::vector<uint32_t> Render(const Shape& shape)
{
    std::vector<int> index(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            index[y * kSize + x] = shape(x + 0.5f, y + 0.5f);
    std::vector<uint32_t> px(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (int i = index[y * kSize + x]) {
                bool edge = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
                px[y * kSize + x] = edge ? 0xFF000000 : Colour(i);
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && index[ny * kSize + nx])
                        px[y * kSize + x] = 0xFF000000;
                }
        }
    return px;
}

// An RGBA PNG of the 0xAARRGGBB pixels.
std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& px, int width = kSize, int height = kSize)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(px.size() * 4);
    for (uint32_t p : px) {
        rgba.push_back(static_cast<uint8_t>(p >> 16));
        rgba.push_back(static_cast<uint8_t>(p >> 8));
        rgba.push_back(static_cast<uint8_t>(p));
        rgba.push_back(static_cast<uint8_t>(p >> 24));
    }
    return EncodePngRgba(rgba.data(), width, height);
}

// The corner icon: a small window, 14 x 12 so that it sits inside the 16 x 16 corner rectangle
// at (1, 4): a dark outline, a blue title bar with a close box, a pale body.
constexpr int kCornerWidth = 14, kCornerHeight = 12;
std::vector<uint32_t> CornerIcon()
{
    std::vector<uint32_t> px(kCornerWidth * kCornerHeight);
    for (int y = 0; y < kCornerHeight; ++y)
        for (int x = 0; x < kCornerWidth; ++x) {
            const bool outline = x == 0 || y == 0 || x == kCornerWidth - 1 || y == kCornerHeight - 1;
            const bool titleBar = y <= 3;
            const bool closeBox = titleBar && y >= 1 && x >= kCornerWidth - 4 && x <= kCornerWidth - 2;
            uint32_t c = 0xFFF0F0F0;
            if (outline)
                c = 0xFF202020;
            else if (closeBox)
                c = 0xFFFFFFFF;
            else if (titleBar)
                c = 0xFF3070D0;
            px[y * kCornerWidth + x] = c;
        }
    return px;
}

void Le(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> EncodeBmp(const std::vector<uint32_t>& px)
{
    std::vector<uint8_t> out{'B', 'M'};
    uint32_t dataSize = kSize * kSize * 4;
    Le(out, 54 + dataSize, 4);
    Le(out, 0, 4);
    Le(out, 54, 4);
    Le(out, 40, 4);
    Le(out, kSize, 4);
    Le(out, kSize, 4);
    Le(out, 1, 2);
    Le(out, 32, 2);
    Le(out, 0, 4);
    Le(out, dataSize, 4);
    Le(out, 2835, 4);
    Le(out, 2835, 4);
    Le(out, 0, 4);
    Le(out, 0, 4);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x)
            Le(out, px[y * kSize + x], 4);
    return out;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return qg::platform::WriteNativeFileAtomic(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursors OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    for (const Picture& p : Pictures()) {
        std::vector<uint32_t> px = Render(p.shape);
        if (!Write(dir + "/cursor" + std::to_string(p.pngId) + ".png", EncodePng(px)))
            return 1;
        if (p.systemId && !Write(dir + "/cursor" + std::to_string(p.systemId) + ".bmp", EncodeBmp(px)))
            return 1;
    }
    if (!Write(dir + "/corner51.png", EncodePng(CornerIcon(), kCornerWidth, kCornerHeight)))
        return 1;
    return 0;
}
