// Our PNG decoder beside libpng on the same files: a 1024 x 768 RGBA photo-like picture and a
// flat UI picture, both written by libpng with its default filter choice. Both sides produce
// blue, green, red, alpha rows.
#include "engine/display/PngDecoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

std::vector<uint8_t> EncodeRgba(const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// Smooth gradients and shapes with a little noise, like a painted scene.
const std::vector<uint8_t>& PhotoPng()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> rgba(size_t{kWidth} * kHeight * 4);
        uint32_t seed = 12345;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int noise = static_cast<int>((seed >> 16) % 9) - 4;
                uint8_t* p = &rgba[(size_t{y} * kWidth + x) * 4];
                const double fx = x / 1024.0, fy = y / 768.0;
                p[0] = static_cast<uint8_t>(std::clamp(128 + 100 * std::sin(fx * 7 + fy * 3) + noise, 0.0, 255.0));
                p[1] = static_cast<uint8_t>(std::clamp(128 + 90 * std::cos(fy * 5 - fx * 2) + noise, 0.0, 255.0));
                p[2] = static_cast<uint8_t>(std::clamp(100 + 80 * std::sin((fx + fy) * 11) + noise, 0.0, 255.0));
                p[3] = static_cast<uint8_t>(std::hypot(x - 512.0, y - 384.0) < 300 ? 255 : 180 + noise);
            }
        return EncodeRgba(rgba);
    }();
    return file;
}

// Flat panels, borders and transparent margins, like a dialog frame.
const std::vector<uint8_t>& FlatPng()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> rgba(size_t{kWidth} * kHeight * 4, 0);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = &rgba[(size_t{y} * kWidth + x) * 4];
                const bool inside = x > 40 && x < 984 && y > 40 && y < 728;
                const bool border = inside && (x < 48 || x > 976 || y < 48 || y > 720);
                const bool button = (x / 128) % 2 == 0 && y > 600 && y < 680;
                if (border) {
                    p[0] = 90, p[1] = 60, p[2] = 30, p[3] = 255;
                } else if (button) {
                    p[0] = 200, p[1] = 180, p[2] = static_cast<uint8_t>(100 + (y - 600)), p[3] = 255;
                } else if (inside) {
                    p[0] = 230, p[1] = 220, p[2] = 190, p[3] = 240;
                }
            }
        return EncodeRgba(rgba);
    }();
    return file;
}

void Ours(benchmark::State& state, const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4);
    for (auto _ : state) {
        PngDecoder png;
        if (!png.Open(file.data(), file.size()) || !png.Decode() ||
            !png.ConvertRows(pixels.data(), kPngRowRgba8, kWidth * 4))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

struct Reader {
    const std::vector<uint8_t>* file;
    size_t at;
};

bool LibpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{&file, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        if (r->at + n > r->file->size())
            png_error(p, "short");
        std::memcpy(data, r->file->data() + r->at, n);
        r->at += n;
    });
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    return true;
}

void Libpng(benchmark::State& state, const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4);
    std::vector<png_bytep> rows(kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        rows[y] = pixels.data() + size_t{y} * kWidth * 4;
    for (auto _ : state)
        if (!LibpngDecode(file, pixels, rows))
            state.SkipWithError("libpng failed");
}

// Both decoders must agree before their times mean anything.
bool SameOutput(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> ours(size_t{kWidth} * kHeight * 4), theirs(ours.size());
    PngDecoder png;
    if (!png.Open(file.data(), file.size()) || !png.Decode() || !png.ConvertRows(ours.data(), kPngRowRgba8, kWidth * 4))
        return false;
    std::vector<png_bytep> rows(kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        rows[y] = theirs.data() + size_t{y} * kWidth * 4;
    return LibpngDecode(file, theirs, rows) && ours == theirs;
}

void BM_Photo_Ours(benchmark::State& s) { Ours(s, PhotoPng()); }
void BM_Photo_Libpng(benchmark::State& s) { Libpng(s, PhotoPng()); }
void BM_Flat_Ours(benchmark::State& s) { Ours(s, FlatPng()); }
void BM_Flat_Libpng(benchmark::State& s) { Libpng(s, FlatPng()); }

const bool kChecked = [] {
    const bool photo = SameOutput(PhotoPng());
    const bool flat = SameOutput(FlatPng());
    std::printf("photo %zu bytes, flat %zu bytes; outputs %s\n", PhotoPng().size(), FlatPng().size(),
                photo && flat ? "identical" : "DIFFER");
    return photo && flat;
}();

} // namespace

BENCHMARK(BM_Photo_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flat_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flat_Libpng)->Unit(benchmark::kMillisecond);
