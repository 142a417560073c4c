// Our PNG decoder beside libpng on the same files, each input its own pair: a 1024 x 768 RGBA
// photo-like picture written once with each filter type forced on every row and once with
// libpng's own mixed choice, the same picture as RGB, a flat UI picture, and 64 x 64 and
// 128 x 128 sprites (RGBA and RGB). Both sides produce blue, green, red (, alpha) rows, and the
// outputs must match before any time counts.
#include "BenchSupport.h"

#include "engine/display/PngDecoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One encoded picture and the shape of its decoded output. Ours and Libpng size their buffers from
// OutputSize, so both sides write the same number of tightly packed bytes.
struct Input {
    std::string name;
    uint32_t width, height;
    bool alpha;
    std::vector<uint8_t> file;
    size_t PixelBytes() const { return alpha ? 4 : 3; }
    // Width is widened to size_t before multiplying, so the product is not computed in 32 bits.
    // 1024 x 768 RGBA gives 3145728 bytes, the same picture as RGB 2359296.
    size_t OutputSize() const { return size_t{width} * height * PixelBytes(); }
};

// rgba: width x height x 4; written as RGB (alpha dropped) or RGBA, with one filter on every row
// or (filters = PNG_ALL_FILTERS) libpng's per-row choice.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, bool alpha,
                            int filters)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The caller then gets an empty file, which
    // neither decoder can open, so SameOutput is false for that input.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // The callback appends each piece libpng hands over to out, reached through the io pointer. No
    // flush function is needed because nothing is buffered in between.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must be set before the first row is written. A single filter flag forces that filter on the
    // rows; several flags let libpng pick among them row by row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    // Sized for RGBA; an RGB picture uses only the first width * 3 bytes.
    std::vector<uint8_t> row(size_t{width} * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = &rgba[size_t{y} * width * 4];
        if (alpha) {
            std::memcpy(row.data(), src, size_t{width} * 4);
        } else {
            // Packs the pixels by skipping every fourth byte: pixel 5 moves from offset 20 to
            // offset 15.
            for (uint32_t x = 0; x < width; ++x)
                std::memcpy(&row[size_t{x} * 3], src + size_t{x} * 4, 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Smooth gradients and shapes with a little noise, like a painted scene.
std::vector<uint8_t> Photo(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    // A fixed seed makes the same pixels, and so the same comparison, on every run. The unsigned
    // arithmetic below wraps by definition.
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Taken from the upper bits, since the low bits of such a generator repeat after short
            // cycles. The remainder 0 to 8 becomes noise of -4 to 4.
            const int noise = static_cast<int>((seed >> 16) % 9) - 4;
            uint8_t* p = &rgba[(size_t{y} * width + x) * 4];
            const double fx = x / 1024.0, fy = y / 768.0;
            p[0] = static_cast<uint8_t>(std::clamp(128 + 100 * std::sin(fx * 7 + fy * 3) + noise, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(128 + 90 * std::cos(fy * 5 - fx * 2) + noise, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(100 + 80 * std::sin((fx + fy) * 11) + noise, 0.0, 255.0));
            // Opaque within 0.3 of the width from the centre (about 307 pixels at 1024); outside,
            // alpha varies between 176 and 184, so the alpha channel carries noise too.
            p[3] = static_cast<uint8_t>(std::hypot(x - width / 2.0, y - height / 2.0) < width * 0.3 ? 255 : 180 + noise);
        }
    return rgba;
}

// Flat panels, borders and transparent margins, like a dialog frame.
std::vector<uint8_t> Flat()
{
    // The zero fill is what leaves the margins transparent; the loop writes only border, button
    // and panel pixels.
    std::vector<uint8_t> rgba(size_t{1024} * 768 * 4, 0);
    for (uint32_t y = 0; y < 768; ++y)
        for (uint32_t x = 0; x < 1024; ++x) {
            uint8_t* p = &rgba[(size_t{y} * 1024 + x) * 4];
            const bool inside = x > 40 && x < 984 && y > 40 && y < 728;
            // Inside starts at x = 41, so the left border covers 41 to 47, 7 pixels, and the other
            // three sides match it.
            const bool border = inside && (x < 48 || x > 976 || y < 48 || y > 720);
            // Even 128-pixel columns: x from 0 to 127, 256 to 383 and so on. Inside is not asked
            // for, so the first button also covers the left margin. The order of the branches
            // below lets the border win over a button, and a button over the panel.
            const bool button = (x / 128) % 2 == 0 && y > 600 && y < 680;
            if (border) {
                p[0] = 90, p[1] = 60, p[2] = 30, p[3] = 255;
            } else if (button) {
                p[0] = 200, p[1] = 180, p[2] = static_cast<uint8_t>(100 + (y - 600)), p[3] = 255;
            } else if (inside) {
                p[0] = 230, p[1] = 220, p[2] = 190, p[3] = 240;
            }
        }
    return rgba;
}

// A round object with a soft edge on a transparent field, shaded, like an item sprite.
std::vector<uint8_t> Sprite(uint32_t side)
{
    std::vector<uint8_t> rgba(size_t{side} * side * 4);
    // Seeded by the side, so two calls with the same side give identical pixels and the RGBA and
    // RGB sprites differ only in the dropped alpha.
    uint32_t seed = side;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            seed = seed * 1103515245u + 12345u;
            const double dx = (x + 0.5) / side - 0.5, dy = (y + 0.5) / side - 0.5;
            // Distance from the centre scaled so that 1 is the middle of an edge; the corners lie
            // beyond it and end up transparent.
            const double r = std::hypot(dx, dy) * 2;
            uint8_t* p = &rgba[(size_t{y} * side + x) * 4];
            const double shade = std::clamp(1.1 - std::hypot(dx + 0.2, dy + 0.2) * 1.5, 0.2, 1.0);
            // Shade is at most 1 and the noise at most 15, so red stays at or below 215 and cannot
            // overflow the byte.
            p[0] = static_cast<uint8_t>(200 * shade + (seed >> 28));
            p[1] = static_cast<uint8_t>(140 * shade + (seed >> 29));
            p[2] = static_cast<uint8_t>(60 * shade);
            // The soft edge runs from 0.85 to 1: at r = 0.925 alpha is 0.075 / 0.15 * 255, stored
            // as 127.
            p[3] = static_cast<uint8_t>(r < 0.85 ? 255 : r > 1 ? 0 : (1 - r) / 0.15 * 255);
        }
    return rgba;
}

// Built once on the first call, which main makes before the benchmarks run, so generating and
// encoding the pictures is never timed.
const std::vector<Input>& Inputs()
{
    static const std::vector<Input> inputs = [] {
        std::vector<Input> v;
        // The same photo pixels go into all seven photo inputs, so the five forced-filter files
        // differ only in their filter.
        const std::vector<uint8_t> photo = Photo(1024, 768);
        auto add = [&](const char* name, const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h, bool alpha,
                       int filters) { v.push_back({name, w, h, alpha, Encode(rgba, w, h, alpha, filters)}); };
        add("png_photo_rgba_filter_none", photo, 1024, 768, true, PNG_FILTER_NONE);
        add("png_photo_rgba_filter_sub", photo, 1024, 768, true, PNG_FILTER_SUB);
        add("png_photo_rgba_filter_up", photo, 1024, 768, true, PNG_FILTER_UP);
        add("png_photo_rgba_filter_average", photo, 1024, 768, true, PNG_FILTER_AVG);
        add("png_photo_rgba_filter_paeth", photo, 1024, 768, true, PNG_FILTER_PAETH);
        add("png_photo_rgba_mixed_filters", photo, 1024, 768, true, PNG_ALL_FILTERS);
        add("png_photo_rgb_mixed_filters", photo, 1024, 768, false, PNG_ALL_FILTERS);
        add("png_flat_rgba_1024x768", Flat(), 1024, 768, true, PNG_ALL_FILTERS);
        add("png_sprite_rgba_128x128", Sprite(128), 128, 128, true, PNG_ALL_FILTERS);
        add("png_sprite_rgb_128x128", Sprite(128), 128, 128, false, PNG_ALL_FILTERS);
        add("png_sprite_rgba_64x64", Sprite(64), 64, 64, true, PNG_ALL_FILTERS);
        return v;
    }();
    return inputs;
}

// Uses a new decoder on each call, so a timed iteration covers opening, decoding and converting.
// The first step that fails ends the chain and gives false.
bool OursDecode(const Input& in, uint8_t* pixels)
{
    PngDecoder png;
    return png.Open(in.file.data(), in.file.size()) && png.Decode() &&
           png.ConvertRows(pixels, in.alpha ? kPngRowRgba8 : kPngRowRgb8, ptrdiff_t(in.width * in.PixelBytes()));
}

// The read position in a file held in memory; libpng's read callback advances it.
struct Reader {
    const std::vector<uint8_t>* file;
    size_t at;
};

// Creates and destroys the libpng structures on each call, as OursDecode does with its decoder.
// The pixels go through rows into memory the caller owns.
bool LibpngDecode(const Input& in, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{&in.file, 0};
    // A png_error from any call below lands here, so a damaged or short file gives false after the
    // structures are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        // png_error does not return, so the copy below never reads past the end of the file.
        if (r->at + n > r->file->size())
            png_error(p, "short");
        std::memcpy(data, r->file->data() + r->at, n);
        r->at += n;
    });
    png_read_info(png, info);
    // Swaps red and blue to match our decoder's output; it has to be requested before the rows are
    // read.
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The pointers lead into pixels, so that vector must not be resized while they are in use. For 64
// x 64 RGBA, row 2 starts at byte 512.
std::vector<png_bytep> RowPointers(const Input& in, std::vector<uint8_t>& pixels)
{
    std::vector<png_bytep> rows(in.height);
    for (uint32_t y = 0; y < in.height; ++y)
        rows[y] = pixels.data() + size_t{y} * in.width * in.PixelBytes();
    return rows;
}

// Both decoders must agree before their times mean anything.
bool SameOutput(const Input& in)
{
    std::vector<uint8_t> ours(in.OutputSize()), theirs(in.OutputSize());
    std::vector<png_bytep> rows = RowPointers(in, theirs);
    return OursDecode(in, ours.data()) && LibpngDecode(in, rows) && ours == theirs;
}

void Ours(benchmark::State& state, const Input& in)
{
    // Runs ahead of the timed loop, so the comparison adds nothing to the measured time.
    if (!SameOutput(in)) {
        state.SkipWithError("ours and libpng's outputs differ");
        return;
    }
    std::vector<uint8_t> pixels(in.OutputSize());
    for (auto _ : state) {
        if (!OursDecode(in, pixels.data()))
            state.SkipWithError("decode failed");
        // Keeps the compiler from dropping decoded pixels that nothing else reads.
        benchmark::DoNotOptimize(pixels.data());
    }
    // Throughput counts decoded bytes, not file bytes, so files that compress differently stay
    // comparable.
    state.SetBytesProcessed(int64_t(state.iterations() * in.OutputSize()));
}

void Libpng(benchmark::State& state, const Input& in)
{
    std::vector<uint8_t> pixels(in.OutputSize());
    // Built once outside the loop, since every iteration decodes into the same buffer.
    std::vector<png_bytep> rows = RowPointers(in, pixels);
    for (auto _ : state) {
        if (!LibpngDecode(in, rows))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * in.OutputSize()));
}

} // namespace

// Lists each input with its encoded size, registers its two benchmarks and its goal, then hands
// over to RunAll, whose result is the exit code.
int main(int argc, char** argv)
{
    std::vector<bench::PairGoal> goals;
    for (const Input& in : Inputs()) {
        std::printf("%-32s %4u x %-4u %s, %zu bytes\n", in.name.c_str(), in.width, in.height,
                    in.alpha ? "RGBA" : "RGB ", in.file.size());
        // The 64 and 128 pixel sprites are shown in microseconds, the 1024-wide pictures in
        // milliseconds.
        const benchmark::TimeUnit unit = in.width < 512 ? benchmark::kMicrosecond : benchmark::kMillisecond;
        benchmark::RegisterBenchmark((in.name + "/ours").c_str(), Ours, in)->Unit(unit);
        benchmark::RegisterBenchmark((in.name + "/libpng").c_str(), Libpng, in)->Unit(unit);
        // The goal uses the same input name that both registered names begin with; keep the three
        // in step when renaming.
        goals.push_back({in.name, "libpng", 1.0});
    }
    bench::SummaryReporter reporter(goals);
    return bench::RunAll(argc, argv, reporter);
}
