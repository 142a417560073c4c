// The software drawing path beside pixman on the same pixels, in one run: a full-screen
// premultiplied Over, and a bilinear warp (turned 17 degrees, scaled by 0.8) of a 512 x 512
// picture, once straight into the target and once through the whole image draw, plus a
// scale-only and a translate-only warp. Both sides of a pair use one matrix and one target region, the region clipped
// to the target as the image draw clips it; every target has guard zones, and the two outputs
// are compared before any time counts.

#include "BenchSupport.h"

#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGSoftwareDraw.h"
#include "engine/display/ImagePrimitives.h"
#include "engine/display/PixelConversion.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace {

using bench::GuardedBuffer;

constexpr int kScreenW = kScreenWidth, kScreenH = kScreenHeight;
constexpr int kPicture = 512;

// A premultiplied picture like a sprite: opaque middle, transparent corners, soft border.
void PaintPicture(GuardedBuffer& b, bool opaque)
{
    const int w = b.Width(), h = b.Height();
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 214013 + 2531011;
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            uint32_t a = opaque ? 255 : r < 0.7 ? 255 : r > 0.95 ? 0 : uint32_t((0.95 - r) / 0.25 * 255);
            const uint32_t c = (state >> 16) & 0xFF;
            const uint32_t blue = c * a / 255, green = (255 - c) * a / 255, red = (x & 0xFF) * a / 255;
            b.SetPixel(x, y, a << 24 | red << 16 | green << 8 | blue);
        }
}

void PaintBackground(GuardedBuffer& b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 0xFF000000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF));
}

pixman_image_t* Wrap(GuardedBuffer& b)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, b.Width(), b.Height(),
                                    reinterpret_cast<uint32_t*>(b.Bytes()), b.Stride());
}

// One placement for both sides of a pair: the matrix the image draw builds, and the region it
// writes (the transformed picture's bounds cut to the screen, as BlitImage cuts them).
struct Placement {
    CQGMatrix matrix;
    QGRect region;
};

Placement Place(float scaleX, float scaleY, float degrees, float x, float y)
{
    Placement p;
    p.matrix.Scale(scaleX, scaleY);
    if (degrees != 0)
        p.matrix.Rotate(float(degrees * M_PI / 180));
    p.matrix.Translate(x, y);
    QGRect bounds;
    float minX, minY;
    p.matrix.TransformRect({0, 0, kPicture, kPicture}, bounds, minX, minY);
    p.region = {std::max(bounds.left, 0), std::max(bounds.top, 0), std::min(bounds.right, kScreenW),
                std::min(bounds.bottom, kScreenH)};
    return p;
}

// Turned so that a corner leaves the top of the screen: the region is cut there.
const Placement& Turned() { static const Placement p = Place(0.8f, 0.8f, 17, 300, 100); return p; }
const Placement& ScaledOnly() { static const Placement p = Place(0.73f, 0.81f, 0, 260.5f, 140.25f); return p; }
const Placement& TranslatedOnly() { static const Placement p = Place(1, 1, 0, 230.5f, 120.25f); return p; }

imgprim::AffineCoefficients Coefficients(const CQGMatrix& m)
{
    return {double(m.m[0][0]), double(m.m[0][1]), double(m.m[0][2]),
            double(m.m[1][0]), double(m.m[1][1]), double(m.m[1][2])};
}

int RegionPixels(const Placement& p) { return (p.region.right - p.region.left) * (p.region.bottom - p.region.top); }

void SetPixmanTransform(pixman_image_t* src, const CQGMatrix& m)
{
    pixman_f_transform forward, inverse;
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = m.m[0][0];
    forward.m[0][1] = m.m[0][1];
    forward.m[0][2] = m.m[0][2];
    forward.m[1][0] = m.m[1][0];
    forward.m[1][1] = m.m[1][1];
    forward.m[1][2] = m.m[1][2];
    pixman_f_transform_invert(&inverse, &forward);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &inverse);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
}

// --- The drawing steps themselves, each side once ---------------------------------------------

void OverStepOurs(GuardedBuffer& source, GuardedBuffer& target)
{
    imgprim::OverPremultiplied(source.Bytes(), source.Stride(), target.Bytes(), target.Stride(), kScreenW, kScreenH);
}

void WarpStepOurs(GuardedBuffer& source, GuardedBuffer& target, const Placement& p)
{
    const QGRect& r = p.region;
    imgprim::WarpAffineBilinear(source.Bytes(), source.Stride(), kPicture, kPicture, target.Bytes(), target.Stride(),
                                r.left, r.top, r.right - r.left, r.bottom - r.top, Coefficients(p.matrix));
}

// Pixman's Over of the transformed picture, the peer of both our warp and our whole draw: like
// our warp it keeps the target where the picture does not reach.
void PixmanStep(pixman_image_t* src, pixman_image_t* dst, const Placement& p)
{
    const QGRect& r = p.region;
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, r.left, r.top, 0, 0, r.left, r.top,
                             r.right - r.left, r.bottom - r.top);
}

struct DrawSource {
    CQGImage image;
    explicit DrawSource(GuardedBuffer& picture)
    {
        image.width = image.height = kPicture;
        image.bitsPerPixel = 32;
        image.AllocatePixels();
        for (int y = 0; y < kPicture; ++y)
            std::memcpy(image.Row(y), picture.Bytes() + size_t(y) * picture.Stride(), kPicture * 4);
        image.CreateSoftwareCopy();
    }
    // The premultiplied copy the draw reads: what pixman gets as its source.
    void CopySoftwareCopy(GuardedBuffer& out) const
    {
        for (int y = 0; y < kPicture; ++y)
            std::memcpy(out.Bytes() + size_t(y) * out.Stride(),
                        image.softwareCopy + size_t(y) * image.softwareCopyStride, kPicture * 4);
    }
};

void DrawStepOurs(DrawSource& source, GuardedBuffer& target, const Placement& p)
{
    BlitImage(&source.image, {0, 0, kPicture, kPicture}, &p.matrix, 255, nullptr, target.Bytes(), target.Stride(),
              false);
}

// --- Same output on both sides ------------------------------------------------------------------

// The two sides round differently (pixman's bilinear weights have 7 bits, ours 8), so a pixel may
// differ by a few steps; a mirrored or shifted picture differs by far more.
constexpr int kMaxChannelDifference = 6;

bool Agree(const GuardedBuffer& ours, const GuardedBuffer& peer, const char* what)
{
    int worst = 0;
    size_t far = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const uint32_t a = ours.Pixel(x, y), b = peer.Pixel(x, y);
            int d = 0;
            for (int c = 0; c < 32; c += 8)
                d = std::max(d, std::abs(int((a >> c) & 0xFF) - int((b >> c) & 0xFF)));
            worst = std::max(worst, d);
            far += d > kMaxChannelDifference;
        }
    const bool ok = far == 0 && ours.GuardsIntact() && peer.GuardsIntact();
    std::printf("%-34s ours vs pixman: largest channel difference %d, %zu pixels beyond %d%s\n", what, worst, far,
                kMaxChannelDifference, ok ? "" : "  -- OUTPUTS DIFFER");
    return ok;
}

bool CompareOutputs()
{
    GuardedBuffer translucent(kPicture, kPicture), opaque(kPicture, kPicture), screen(kScreenW, kScreenH);
    PaintPicture(translucent, false);
    PaintPicture(opaque, true);
    GuardedBuffer ours(kScreenW, kScreenH), peer(kScreenW, kScreenH);
    bool ok = true;
    auto run = [&](const char* what, GuardedBuffer& picture, auto&& oursStep, const Placement* p) {
        PaintBackground(ours);
        PaintBackground(peer);
        oursStep();
        pixman_image_t* src = Wrap(picture);
        pixman_image_t* dst = Wrap(peer);
        if (p) {
            SetPixmanTransform(src, p->matrix);
            PixmanStep(src, dst, *p);
        } else {
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        }
        pixman_image_unref(src);
        pixman_image_unref(dst);
        ok = Agree(ours, peer, what) && ok;
    };
    PaintPicture(screen, false);
    run("over_1024x768", screen, [&] { OverStepOurs(screen, ours); }, nullptr);
    run("warp_512_rot17_scale08", opaque, [&] { WarpStepOurs(opaque, ours, Turned()); }, &Turned());
    run("warp_512_scale_only", opaque, [&] { WarpStepOurs(opaque, ours, ScaledOnly()); }, &ScaledOnly());
    run("warp_512_translate_only", opaque, [&] { WarpStepOurs(opaque, ours, TranslatedOnly()); }, &TranslatedOnly());
    DrawSource source(translucent);
    GuardedBuffer premultiplied(kPicture, kPicture);
    source.CopySoftwareCopy(premultiplied);
    run("draw_translucent_512_rot17_scale08", premultiplied, [&] { DrawStepOurs(source, ours, Turned()); }, &Turned());
    return ok;
}

const bool kOutputsAgree = CompareOutputs();

void RequireAgreement(benchmark::State& state)
{
    if (!kOutputsAgree)
        state.SkipWithError("ours and pixman's outputs differ");
}

// --- Benchmarks ---------------------------------------------------------------------------------

void OverOurs(benchmark::State& state)
{
    GuardedBuffer source(kScreenW, kScreenH), target(kScreenW, kScreenH);
    PaintPicture(source, false);
    PaintBackground(target);
    for (auto _ : state) {
        OverStepOurs(source, target);
        benchmark::DoNotOptimize(target.Bytes());
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
    RequireAgreement(state);
    bench::CheckGuards(state, {&source, &target});
}

void OverPixman(benchmark::State& state)
{
    GuardedBuffer source(kScreenW, kScreenH), target(kScreenW, kScreenH);
    PaintPicture(source, false);
    PaintBackground(target);
    pixman_image_t* src = Wrap(source);
    pixman_image_t* dst = Wrap(target);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::DoNotOptimize(target.Bytes());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
    bench::CheckGuards(state, {&source, &target});
}

void WarpOurs(benchmark::State& state, const Placement& p)
{
    GuardedBuffer source(kPicture, kPicture), target(kScreenW, kScreenH);
    PaintPicture(source, true);
    PaintBackground(target);
    for (auto _ : state) {
        WarpStepOurs(source, target, p);
        benchmark::DoNotOptimize(target.Bytes());
    }
    state.SetItemsProcessed(state.iterations() * RegionPixels(p));
    RequireAgreement(state);
    bench::CheckGuards(state, {&source, &target});
}

void PixmanWarp(benchmark::State& state, const Placement& p)
{
    GuardedBuffer source(kPicture, kPicture), target(kScreenW, kScreenH);
    PaintPicture(source, true);
    PaintBackground(target);
    pixman_image_t* src = Wrap(source);
    pixman_image_t* dst = Wrap(target);
    SetPixmanTransform(src, p.matrix);
    for (auto _ : state) {
        PixmanStep(src, dst, p);
        benchmark::DoNotOptimize(target.Bytes());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * RegionPixels(p));
    bench::CheckGuards(state, {&source, &target});
}

// The whole image draw of a translucent 32-bit picture: warp into the scratch, then Over.
void DrawOurs(benchmark::State& state)
{
    GuardedBuffer picture(kPicture, kPicture), target(kScreenW, kScreenH);
    PaintPicture(picture, false);
    PaintBackground(target);
    DrawSource source(picture);
    for (auto _ : state) {
        DrawStepOurs(source, target, Turned());
        benchmark::DoNotOptimize(target.Bytes());
    }
    state.SetItemsProcessed(state.iterations() * RegionPixels(Turned()));
    RequireAgreement(state);
    bench::CheckGuards(state, {&picture, &target});
}

void WarpTurnedOurs(benchmark::State& s) { WarpOurs(s, Turned()); }
void WarpTurnedPixman(benchmark::State& s) { PixmanWarp(s, Turned()); }
void WarpScaledOurs(benchmark::State& s) { WarpOurs(s, ScaledOnly()); }
void WarpScaledPixman(benchmark::State& s) { PixmanWarp(s, ScaledOnly()); }
void WarpTranslatedOurs(benchmark::State& s) { WarpOurs(s, TranslatedOnly()); }
void WarpTranslatedPixman(benchmark::State& s) { PixmanWarp(s, TranslatedOnly()); }
// Pixman gets the premultiplied copy that our draw reads.
void DrawPixman(benchmark::State& state)
{
    GuardedBuffer picture(kPicture, kPicture), premultiplied(kPicture, kPicture), target(kScreenW, kScreenH);
    PaintPicture(picture, false);
    DrawSource(picture).CopySoftwareCopy(premultiplied);
    PaintBackground(target);
    pixman_image_t* src = Wrap(premultiplied);
    pixman_image_t* dst = Wrap(target);
    SetPixmanTransform(src, Turned().matrix);
    for (auto _ : state) {
        PixmanStep(src, dst, Turned());
        benchmark::DoNotOptimize(target.Bytes());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * RegionPixels(Turned()));
    bench::CheckGuards(state, {&premultiplied, &target});
}

// The full-screen dim of every fade frame (a fill towards black at alpha 100), on the plain path
// and on the vector path; the guards catch a write outside the screen.
void Dim(benchmark::State& state, bool vector)
{
    const bool initial = imgprim::VectorCodeInUse();
    if (imgprim::SetVectorCode(vector) != vector) {
        imgprim::SetVectorCode(initial);
        state.SkipWithError("this processor has no vector code");
        return;
    }
    GuardedBuffer target(kScreenW, kScreenH);
    PaintBackground(target);
    for (auto _ : state) {
        imgprim::DimPixels(target.Bytes(), target.Stride(), kScreenW, kScreenH, 155, 0);
        benchmark::DoNotOptimize(target.Bytes());
    }
    imgprim::SetVectorCode(initial);
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
    bench::CheckGuards(state, {&target});
}
BENCHMARK_CAPTURE(Dim, plain, false)->Name("dim_1024x768/plain")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Dim, vector, true)->Name("dim_1024x768/vector")->Unit(benchmark::kMicrosecond);

BENCHMARK(OverOurs)->Name("over_1024x768/ours");
BENCHMARK(OverPixman)->Name("over_1024x768/pixman");
BENCHMARK(WarpTurnedOurs)->Name("warp_512_rot17_scale08/ours");
BENCHMARK(WarpTurnedPixman)->Name("warp_512_rot17_scale08/pixman");
BENCHMARK(WarpScaledOurs)->Name("warp_512_scale_only/ours");
BENCHMARK(WarpScaledPixman)->Name("warp_512_scale_only/pixman");
BENCHMARK(WarpTranslatedOurs)->Name("warp_512_translate_only/ours");
BENCHMARK(WarpTranslatedPixman)->Name("warp_512_translate_only/pixman");
BENCHMARK(DrawOurs)->Name("draw_translucent_512_rot17_scale08/ours");
BENCHMARK(DrawPixman)->Name("draw_translucent_512_rot17_scale08/pixman");

} // namespace

int main(int argc, char** argv)
{
    bench::SummaryReporter reporter({{"over_1024x768", "pixman", 1.0},
                                     {"warp_512_rot17_scale08", "pixman", 1.0},
                                     {"warp_512_scale_only", "pixman", 1.0},
                                     {"warp_512_translate_only", "pixman", 1.0},
                                     {"draw_translucent_512_rot17_scale08", "pixman", 1.0}},
                                    {{"dim_1024x768/plain", "plain", 0}, {"dim_1024x768/vector", "vector", 0}});
    return bench::RunAll(argc, argv, reporter);
}
