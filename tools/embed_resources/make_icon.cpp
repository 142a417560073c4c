// Draws the program's 32 x 32 window icon, a small manor house at dusk, as a 32-bit BMP
// (bottom-up rows, blue, green, red, alpha).
//
//   make_icon out.bmp
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kSize = 32;

uint32_t Argb(int a, int r, int g, int b)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

uint32_t Pixel(int x, int y) // y from the top
{
    const uint32_t clear = 0, wall = Argb(255, 150, 110, 70), roof = Argb(255, 120, 30, 35),
                   window = Argb(255, 250, 215, 90), door = Argb(255, 70, 45, 30), ground = Argb(255, 50, 110, 45),
                   chimney = Argb(255, 95, 85, 80);
    if (y >= 28)
        return ground;
    if (x >= 21 && x <= 23 && y >= 5 && y <= 11)
        return chimney;
    // The roof: a triangle from the ridge at (16, 4) down to the eaves at row 13.
    if (y >= 4 && y <= 13 && std::abs(x - 16) <= (y - 4) * 14 / 9 + 1)
        return roof;
    if (y > 13 && x >= 4 && x <= 27) {
        if (x >= 14 && x <= 17 && y >= 21)
            return door;
        bool winRow = y >= 16 && y <= 19;
        if (winRow && ((x >= 7 && x <= 10) || (x >= 21 && x <= 24)))
            return window;
        return wall;
    }
    return clear;
}

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const uint32_t pixelBytes = kSize * kSize * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 14 + 40 + pixelBytes);
    Put32(b, 0);
    Put32(b, 14 + 40);
    Put32(b, 40); // BITMAPINFOHEADER
    Put32(b, kSize);
    Put32(b, kSize); // positive: bottom-up
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, 0); // BI_RGB
    Put32(b, pixelBytes);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x)
            Put32(b, Pixel(x, y));
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return out.good() ? 0 : 1;
}
