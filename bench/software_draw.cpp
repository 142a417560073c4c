// The software drawing path beside pixman on the same pixels, in one run: a full-screen
// premultiplied Over, and a bilinear warp (rotation 17 degrees, scale 0.8) of a 512 x 512
// picture, once straight into the target and once through the whole image draw. Each pair
// prints the ratio of our time to pixman's at the end.

#include "engine/display/CQGSoftwareDraw.h"
#include "engine/display/ImagePrimitives.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

struct Buffer {
    int width, height, stride;
    std::vector<uint32_t> pixels;
    Buffer(int w, int h) : width(w), height(h), stride(w * 4), pixels(size_t(w) * h) {}
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
};

// A premultiplied picture like a sprite: opaque middle, transparent corners, soft border.
Buffer MakePicture(int w, int h, bool opaque)
{
    Buffer b(w, h);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 214013 + 2531011;
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            uint32_t a = opaque ? 255 : r < 0.7 ? 255 : r > 0.95 ? 0 : uint32_t((0.95 - r) / 0.25 * 255);
            const uint32_t c = (state >> 16) & 0xFF;
            const uint32_t blue = c * a / 255, green = (255 - c) * a / 255, red = (x & 0xFF) * a / 255;
            b.pixels[size_t(y) * w + x] = a << 24 | red << 16 | green << 8 | blue;
        }
    return b;
}

Buffer MakeBackground()
{
    Buffer b(kScreenW, kScreenH);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            b.pixels[size_t(y) * kScreenW + x] = 0xFF000000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF);
    return b;
}

pixman_image_t* Wrap(Buffer& b)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, b.width, b.height, b.pixels.data(), b.stride);
}

// --- Over, 1024 x 768 ---------------------------------------------------------------

void OverOurs(benchmark::State& state)
{
    Buffer source = MakePicture(kScreenW, kScreenH, false);
    Buffer target = MakeBackground();
    for (auto _ : state) {
        imgprim::OverPremultiplied(source.bytes(), source.stride, target.bytes(), target.stride,
                                   kScreenW, kScreenH);
        benchmark::DoNotOptimize(target.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
}

void OverPixman(benchmark::State& state)
{
    Buffer source = MakePicture(kScreenW, kScreenH, false);
    Buffer target = MakeBackground();
    pixman_image_t* src = Wrap(source);
    pixman_image_t* dst = Wrap(target);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::DoNotOptimize(target.pixels.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
}

// --- Bilinear warp of 512 x 512 ------------------------------------------------------

struct WarpSetup {
    double a, b, tx, c, d, ty;
    int left, top, width, height; // target region: the transformed bounding box
};

WarpSetup Warp17()
{
    const double r = 17 * M_PI / 180, s = 0.8;
    WarpSetup w{s * std::cos(r), s * std::sin(r), 0, -s * std::sin(r), s * std::cos(r), 0, 0, 0, 0, 0};
    w.tx = 300;
    w.ty = 100;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (double x : {0.0, 512.0})
        for (double y : {0.0, 512.0}) {
            const double X = w.a * x + w.b * y + w.tx, Y = w.c * x + w.d * y + w.ty;
            minX = std::min(minX, X);
            maxX = std::max(maxX, X);
            minY = std::min(minY, Y);
            maxY = std::max(maxY, Y);
        }
    w.left = int(std::floor(minX));
    w.top = int(std::floor(minY));
    w.width = int(std::ceil(maxX)) - w.left;
    w.height = int(std::ceil(maxY)) - w.top;
    return w;
}

void WarpOurs(benchmark::State& state)
{
    Buffer source = MakePicture(512, 512, true);
    Buffer target = MakeBackground();
    const WarpSetup w = Warp17();
    const imgprim::AffineCoefficients m{w.a, w.b, w.tx, w.c, w.d, w.ty};
    for (auto _ : state) {
        imgprim::WarpAffineBilinear(source.bytes(), source.stride, 512, 512, target.bytes(),
                                    target.stride, w.left, w.top, w.width, w.height, m);
        benchmark::DoNotOptimize(target.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * w.width * w.height);
}

void SetPixmanWarp(pixman_image_t* src, const WarpSetup& w)
{
    pixman_f_transform forward, inverse;
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = w.a;
    forward.m[0][1] = w.b;
    forward.m[0][2] = w.tx;
    forward.m[1][0] = w.c;
    forward.m[1][1] = w.d;
    forward.m[1][2] = w.ty;
    pixman_f_transform_invert(&inverse, &forward);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &inverse);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
}

// Pixman's Over of the warped 512 x 512 picture, the peer of both our warp and our whole draw.
void RunPixmanWarp(benchmark::State& state, bool opaque)
{
    Buffer source = MakePicture(512, 512, opaque);
    Buffer target = MakeBackground();
    const WarpSetup w = Warp17();
    pixman_image_t* src = Wrap(source);
    pixman_image_t* dst = Wrap(target);
    SetPixmanWarp(src, w);
    for (auto _ : state) {
        // Over, like our warp, keeps the target where the picture does not reach.
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, w.left, w.top, 0, 0, w.left,
                                 w.top, w.width, w.height);
        benchmark::DoNotOptimize(target.pixels.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * w.width * w.height);
}

void WarpPixman(benchmark::State& state) { RunPixmanWarp(state, true); }

// The whole image draw of a translucent 32-bit picture: warp into the scratch, then Over.
void DrawOurs(benchmark::State& state)
{
    Buffer picture = MakePicture(512, 512, false);
    CQGImage image;
    image.width = image.height = 512;
    image.bitsPerPixel = 32;
    image.AllocatePixels();
    for (int y = 0; y < 512; ++y)
        std::memcpy(image.Row(y), picture.bytes() + y * picture.stride, 512 * 4);
    image.CreateSoftwareCopy();
    Buffer target = MakeBackground();
    CQGMatrix m;
    m.Scale(0.8f, 0.8f);
    m.Rotate(float(-17 * M_PI / 180));
    m.Translate(300, 100);
    for (auto _ : state) {
        BlitImage(&image, {0, 0, 512, 512}, &m, 255, nullptr, target.bytes(), target.stride, false);
        benchmark::DoNotOptimize(target.pixels.data());
    }
}

void DrawPixman(benchmark::State& state) { RunPixmanWarp(state, false); }

BENCHMARK(OverOurs)->Name("over_1024x768/ours");
BENCHMARK(OverPixman)->Name("over_1024x768/pixman");
BENCHMARK(WarpOurs)->Name("warp_512_rot17_scale08/ours");
BENCHMARK(WarpPixman)->Name("warp_512_rot17_scale08/pixman");
BENCHMARK(DrawOurs)->Name("draw_translucent_512_rot17_scale08/ours");
BENCHMARK(DrawPixman)->Name("draw_translucent_512_rot17_scale08/pixman");

// Prints the usual table, then ours / pixman for every pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : times_) {
            const auto slash = name.rfind("/ours");
            if (slash == std::string::npos)
                continue;
            const std::string base = name.substr(0, slash);
            const auto peer = times_.find(base + "/pixman");
            if (peer != times_.end() && peer->second > 0)
                std::printf("ratio %-40s ours / pixman = %.2f\n", base.c_str(), time / peer->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
