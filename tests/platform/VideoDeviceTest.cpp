/*
 * Drives the headless video device through its public interface and judges it by the pixels read
 * back. The first tests open it with a 3D device and check which pixels a primitive, a clear or a
 * restored rectangle covers. The later ones use the software path, where a picture is written
 * between Lock and Unlock and Present brings it to the output; the statistics and output pixels
 * from the presentation interface then tell which part was shown. The last test checks what the
 * device reports from its configuration and how a failed open leaves it.
 */
#include "platform/VideoDevice.h"
#include "platform/VideoPresentation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

using namespace qg::platform;

namespace {

// The configuration offers just the requested size as a mode. A failed open is recorded with
// EXPECT, since ASSERT can't be used in a function that returns a value.
std::unique_ptr<VideoDevice> Open3D(int width = 1024, int height = 768, bool fullScreen = false)
{
    HeadlessVideoConfig config;
    config.modes = {{width, height, 32, 60}};
    auto device = CreateHeadlessVideoDevice(config);
    VideoOpenParams params;
    params.fullScreen = fullScreen;
    params.width = width;
    params.height = height;
    params.device3D = true;
    EXPECT_TRUE(device->Open(params));
    return device;
}

// Reads a rectangle of one pixel, right and bottom edges excluded, with a pitch of 4 bytes. If the
// read fails, the test is marked failed and the result is normally 0.
uint32_t PixelAt(VideoDevice& device, int x, int y)
{
    uint32_t argb = 0;
    EXPECT_TRUE(device.ReadPixels({x, y, x + 1, y + 1}, &argb, 4));
    return argb;
}

// A quad in strip order covering left..right, top..bottom in classic pixel coordinates.
std::vector<VideoVertex> Quad(float left, float top, float right, float bottom, uint32_t diffuse,
                              float u1 = 1, float v1 = 1)
{
    std::vector<VideoVertex> v(4);
    // The corners run left top, left bottom, right top, right bottom, and the texture coordinates
    // follow the same pattern, so u grows with x and v with y.
    const float xs[4] = {left, left, right, right}, ys[4] = {top, bottom, top, bottom};
    const float us[4] = {0, 0, u1, u1}, vs[4] = {0, v1, 0, v1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].diffuse = diffuse;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    return v;
}

TEST(HeadlessVideoDevice, QuadsMovedByHalfAPixelCoverWholePixelsAndSurviveAPresent)
{
    auto device = Open3D();
    ASSERT_TRUE(device->BeginScene());
    ASSERT_TRUE(device->Clear(0xFF000000u, nullptr));
    // Pixel centres lie at whole coordinates, so edges at 9.5 and 19.5 take in the centres 10 to
    // 19 and leave out 9 and 20.
    auto quad = Quad(9.5f, 19.5f, 19.5f, 29.5f, 0xFF00FF00u);
    ASSERT_TRUE(device->DrawPrimitive(VideoPrimitive::TriangleStrip, kVertexTransformed, quad.data(), 4));
    device->EndScene();
    ASSERT_TRUE(device->Present(nullptr, {0, 0, 1024, 768}));
    // Exactly pixels 10..19 by 20..29, read after the present.
    EXPECT_EQ(PixelAt(*device, 10, 20), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*device, 19, 29), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*device, 9, 20), 0xFF000000u);
    EXPECT_EQ(PixelAt(*device, 20, 20), 0xFF000000u);
    EXPECT_EQ(PixelAt(*device, 10, 30), 0xFF000000u);
}

TEST(HeadlessVideoDevice, TexelCentresMeetPixelCentresWithPointFiltering)
{
    auto device = Open3D();
    VideoTexture* texture = device->CreateTexture(VideoTexelFormat::Argb8888, 2, 2);
    ASSERT_NE(texture, nullptr);
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // The pitch is 8 bytes: two texels of 4 bytes to a row.
    ASSERT_TRUE(device->UpdateTexture(texture, reinterpret_cast<const uint8_t*>(texels), 8));
    device->Clear(0xFF000000u, nullptr);
    device->SetTexture(texture);
    // Pixel 100 lies 0.5 into a quad 2 wide, so u = 0.25, the centre of the first texel; pixel 101
    // gives 1.5 / 2 = 0.75, the centre of the second. The white diffuse colour goes with expecting
    // the texels unaltered.
    auto quad = Quad(99.5f, 99.5f, 101.5f, 101.5f, 0xFFFFFFFFu);
    ASSERT_TRUE(device->DrawPrimitive(VideoPrimitive::TriangleStrip, kVertexTransformed, quad.data(), 4));
    EXPECT_EQ(PixelAt(*device, 100, 100), texels[0]);
    EXPECT_EQ(PixelAt(*device, 101, 100), texels[1]);
    EXPECT_EQ(PixelAt(*device, 100, 101), texels[2]);
    EXPECT_EQ(PixelAt(*device, 101, 101), texels[3]);
    device->DestroyTexture(texture);
}

TEST(HeadlessVideoDevice, UntransformedVerticesGoThroughViewAndProjection)
{
    auto device = Open3D(1920, 1080, true);
    VideoMatrix projection;
    // Maps pixels to clip space: x from 0..1920 to -1..1, and y from 0..1080 to 1..-1, flipped
    // because pixel rows count downwards. The offsets stand in row 3, as for row vectors.
    projection.m[0][0] = 2.0f / 1920;
    projection.m[1][1] = -2.0f / 1080;
    projection.m[3][0] = -1;
    projection.m[3][1] = 1;
    VideoMatrix view;
    // Scales a 1024 x 768 picture by 1.40625 to 1440 x 1080 and centres it: (1920 - 1440) / 2 =
    // 240.
    view.m[0][0] = 1440.0f / 1024;
    view.m[1][1] = 1080.0f / 768;
    view.m[3][0] = 240;
    device->SetViewport({0, 0, 1920, 1080});
    device->SetTransform(VideoTransform::Projection, projection);
    device->SetTransform(VideoTransform::View, view);
    device->Clear(0xFF000000u, nullptr);
    // The left edge lands at -0.5 * 1.40625 + 240 = 239.3 and the right one at 1023.5 * 1.40625 +
    // 240 = 1679.3, so columns 240 to 1679 are covered and the bars beside them stay black.
    auto quad = Quad(-0.5f, -0.5f, 1023.5f, 767.5f, 0xFFFFFFFFu);
    ASSERT_TRUE(device->DrawPrimitive(VideoPrimitive::TriangleStrip, kVertexUntransformed, quad.data(), 4));
    EXPECT_EQ(PixelAt(*device, 239, 500), 0xFF000000u);
    EXPECT_EQ(PixelAt(*device, 240, 500), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*device, 1679, 500), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*device, 1680, 500), 0xFF000000u);
}

TEST(HeadlessVideoDevice, FansBlendingAndRectClears)
{
    auto device = Open3D();
    device->Clear(0xFF000000u, nullptr);
    const VideoRect band{0, 0, 50, 10};
    device->Clear(0xFF204060u, &band);
    EXPECT_EQ(PixelAt(*device, 49, 9), 0xFF204060u);
    EXPECT_EQ(PixelAt(*device, 50, 9), 0xFF000000u);

    device->SetAlphaBlend(true);
    std::vector<VideoVertex> fan = Quad(199.5f, 199.5f, 209.5f, 209.5f, 0x80FFFFFFu);
    // A fan walks round the outline, while Quad gives strip order; without the swap the two
    // triangles would overlap and leave part of the square empty.
    std::swap(fan[2], fan[3]); // polygon order
    ASSERT_TRUE(device->DrawPrimitive(VideoPrimitive::TriangleFan, kVertexTransformed, fan.data(), 4));
    const uint32_t mixed = PixelAt(*device, 205, 205);
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128; the tolerance allows for
    // rounding in the blend.
    EXPECT_NEAR(int(mixed & 0xFF), 128, 2);
    EXPECT_EQ(PixelAt(*device, 210, 205), 0xFF000000u);
}

TEST(HeadlessVideoDevice, SaveAndRestoreARectangle)
{
    auto device = Open3D();
    device->Clear(0xFF112233u, nullptr);
    ASSERT_TRUE(device->CreateSaveSurface(64, 32));
    ASSERT_TRUE(device->SaveRect({10, 10, 42, 42}, 32));
    // Wipes the saved colour from the screen, so that 0x112233 at 10 and 41 can come only from the
    // restore. White at 42 shows that the right and bottom edges are excluded.
    device->Clear(0xFFFFFFFFu, nullptr);
    ASSERT_TRUE(device->RestoreRect(32, {10, 10, 42, 42}));
    EXPECT_EQ(PixelAt(*device, 10, 10), 0xFF112233u);
    EXPECT_EQ(PixelAt(*device, 41, 41), 0xFF112233u);
    EXPECT_EQ(PixelAt(*device, 42, 42), 0xFFFFFFFFu);
}

TEST(HeadlessVideoDevice, SoftwareSurfaceInTheScreenFormat)
{
    struct Case {
        VideoPixelFormat format;
        uint32_t written; // one pixel in that format
        uint32_t argb;
    };
    // In the 16-bit rows one channel has all its bits set, five of them each time, and must widen
    // to a full 0xFF: 0xF800 becomes red 0xFF0000, 0x03E0 becomes green 0x00FF00.
    const Case cases[] = {
        {{32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0}, 0x00123456u, 0xFF123456u},
        {{16, 0xF800, 0x7E0, 0x1F, 0, 0, 0}, 0xF800u, 0xFFFF0000u},
        {{16, 0x7C00, 0x3E0, 0x1F, 0, 0, 0}, 0x03E0u, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        HeadlessVideoConfig config;
        config.screenFormat = c.format;
        auto device = CreateHeadlessVideoDevice(config);
        VideoOpenParams params;
        params.fullScreen = true;
        // The mode is larger than the surface: the rectangle read further down, up to 1100, 800,
        // fits into 1280 x 1024 and is still refused.
        params.width = 1280;
        params.height = 1024;
        ASSERT_TRUE(device->Open(params));
        EXPECT_EQ(device->ScreenFormat(), c.format);
        uint8_t* bits = nullptr;
        int pitch = 0;
        ASSERT_TRUE(device->Lock(bits, pitch));
        EXPECT_GE(pitch, 1024 * c.format.bitCount / 8);
        // Copies the low 2 or 4 bytes of the value, which relies on a little-endian host, to
        // column 7 of row 3.
        std::memcpy(bits + 3 * pitch + 7 * (c.format.bitCount / 8), &c.written, size_t(c.format.bitCount / 8));
        device->Unlock();
        ASSERT_TRUE(device->Present(nullptr, {0, 0, 1280, 1024}));
        EXPECT_EQ(PixelAt(*device, 7, 3), c.argb);
        EXPECT_FALSE(device->ReadPixels({1000, 700, 1100, 800}, nullptr, 0)); // outside the surface
        // No 3D device on the software path.
        EXPECT_EQ(device->CreateTexture(VideoTexelFormat::Argb8888, 8, 8), nullptr);
    }
}

// A pixel of a 32-bit screen format as 0xRRGGBB.
uint32_t Colour(uint32_t pixel, const VideoPixelFormat& format)
{
    // Moves the masked bits down to bit 0: with red in 0xFF, pixel 0x112233 gives red 0x33 and the
    // result 0x332211. A zero mask is handled apart, because countr_zero would give 32 and a shift
    // by that much is undefined.
    auto channel = [&](uint32_t mask) { return mask ? (pixel & mask) >> std::countr_zero(mask) : 0u; };
    return channel(format.red) << 16 | channel(format.green) << 8 | channel(format.blue);
}

// A present of the software picture shows the bounds of the pixels whose colour changed since
// the last one, wherever in a row they lie (rows are looked through eight pixels at a time from
// both ends); the spare byte alone is no change, and what was shown is then up to date. In the
// output's own layout the picture is compared with the output itself, in another with a kept
// copy; either way the output then holds what a whole show of the picture leaves there, the
// spare byte of each pixel shown included.
TEST(HeadlessVideoDevice, SoftwarePresentShowsTheBoundsOfTheChangedColours)
{
    struct Spot {
        int x, y;
        uint32_t flip; // xor-ed into the pixel
    };
    struct Case {
        const char* name;
        std::vector<Spot> spots;
        VideoRect shown; // empty: nothing to show
    };
    // Single bits at the low and the high end of the colour, and one in the spare byte. In the
    // second layout red and blue change places, but the expected bounds stay the same.
    constexpr uint32_t kColour = 0x000001, kRed = 0x800000, kSpare = 0x01000000;
    // The flips build on the picture the case before left, and the bounds count from the last
    // present. Blocks of eight start at multiples of 8, so 7 and 8 fall on either side of an edge,
    // 1016 opens the last block, and 9 and 1014 lie one block in from the ends. Two spots at 300,
    // 10 and 100, 500 give the one rectangle 100, 10 to 301, 501.
    const Case cases[] = {
        {"first pixel", {{0, 0, kColour}}, {0, 0, 1, 1}},
        {"last pixel", {{1023, 767, kRed}}, {1023, 767, 1024, 768}},
        {"either side of a block edge", {{7, 5, kColour}, {8, 5, kColour}}, {7, 5, 9, 6}},
        {"inside the end blocks", {{9, 6, kRed}, {1014, 6, kColour}}, {9, 6, 1015, 7}},
        {"last block's first pixel", {{1016, 3, kColour}}, {1016, 3, 1017, 4}},
        {"two rows apart", {{300, 10, kColour}, {100, 500, kRed}}, {100, 10, 301, 501}},
        {"spare byte only", {{500, 300, kSpare}, {0, 301, kSpare}}, {}},
        {"spare byte beside a colour", {{0, 1, kSpare}, {2, 1, kColour}, {1023, 1, kSpare}}, {2, 1, 3, 2}},
        {"colour and spare byte", {{40, 700, kRed | kSpare}, {41, 700, kSpare}}, {40, 700, 41, 701}},
    };
    struct Layout {
        const char* name;
        VideoPixelFormat format;
    };
    const Layout layouts[] = {
        {"the output's layout", {32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0}},
        {"another layout", {32, 0xFF, 0xFF00, 0xFF0000, 0, 0, 0}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        HeadlessVideoConfig config;
        config.modes = {{1024, 768, 32, 60}};
        config.screenFormat = layout.format;
        VideoOpenParams params;
        params.fullScreen = true;
        params.width = 1024;
        params.height = 768;
        auto device = CreateHeadlessVideoDevice(config);
        // The reference for the comparison: same configuration and same pictures, but without
        // relying on the search for changes.
        auto whole = CreateHeadlessVideoDevice(config); // shows each picture whole
        ASSERT_TRUE(device->Open(params));
        ASSERT_TRUE(whole->Open(params));
        VideoPresentation* presentation = PresentationOf(device.get());
        VideoPresentation* wholePresentation = PresentationOf(whole.get());
        ASSERT_NE(presentation, nullptr);
        ASSERT_NE(wholePresentation, nullptr);
        uint8_t* bits = nullptr;
        int pitch = 0;
        ASSERT_TRUE(device->Lock(bits, pitch));
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                // Some spare bytes set: the output is to keep what a copy of them leaves.
                const uint32_t pixel = (uint32_t(x * 7 + y * 13) & 0x00FFFFFF) | uint32_t(x % 3 == 0) << 24;
                // Copied byte by byte into the row, whose length is the pitch and not necessarily
                // 1024 * 4.
                std::memcpy(bits + size_t(y) * size_t(pitch) + 4 * size_t(x), &pixel, 4);
            }
        device->Unlock();
        const VideoRect screen{0, 0, 1024, 768};
        // The first present shows all without looking, the second starts the comparisons.
        ASSERT_TRUE(device->Present(nullptr, screen));
        // Without this second present the first case would not yet be measured against a known
        // picture.
        ASSERT_TRUE(device->Present(nullptr, screen));
        std::vector<uint32_t> shown(1024 * 768), wanted(1024 * 768);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(device->Lock(bits, pitch));
            for (const Spot& s : c.spots) {
                uint8_t* p = bits + size_t(s.y) * size_t(pitch) + 4 * size_t(s.x);
                uint32_t pixel;
                std::memcpy(&pixel, p, 4);
                // An exclusive or changes the pixel whatever it held: at x = 0 the spare byte
                // starts as 1 and kSpare clears it, at x = 500 it starts as 0 and is set.
                pixel ^= s.flip;
                std::memcpy(p, &pixel, 4);
            }
            device->Unlock();
            // The counters run on over all cases, so each present is judged by the difference.
            const VideoPresentStats before = presentation->PresentStats();
            ASSERT_TRUE(device->Present(nullptr, screen));
            VideoPresentStats stats = presentation->PresentStats();
            if (c.shown.Width() == 0) {
                EXPECT_EQ(stats.shown, before.shown);
                EXPECT_EQ(stats.unchanged, before.unchanged + 1);
            } else {
                EXPECT_EQ(stats.shown, before.shown + 1);
                EXPECT_EQ(stats.lastRedrawn.left, c.shown.left);
                EXPECT_EQ(stats.lastRedrawn.top, c.shown.top);
                EXPECT_EQ(stats.lastRedrawn.right, c.shown.right);
                EXPECT_EQ(stats.lastRedrawn.bottom, c.shown.bottom);
            }
            for (const Spot& s : c.spots) {
                uint32_t pixel, one = 0;
                std::memcpy(&pixel, bits + size_t(s.y) * size_t(pitch) + 4 * size_t(s.x), 4);
                ASSERT_TRUE(presentation->ReadShown({s.x, s.y, s.x + 1, s.y + 1}, &one, 4));
                // ReadShown gives the output's colour as 0xRRGGBB, so the picture's pixel is
                // converted from its own layout first. The spare byte is masked off, as a change
                // in it alone is not shown.
                EXPECT_EQ(one & 0xFFFFFF, Colour(pixel, layout.format)) << s.x << ", " << s.y;
            }
            // The same picture shown whole on the other device.
            uint8_t* wholeBits = nullptr;
            int wholePitch = 0;
            ASSERT_TRUE(device->Lock(bits, pitch));
            ASSERT_TRUE(whole->Lock(wholeBits, wholePitch));
            // Row by row, because the two surfaces may have different pitches.
            for (int y = 0; y < 768; ++y)
                std::memcpy(wholeBits + size_t(y) * size_t(wholePitch), bits + size_t(y) * size_t(pitch), 1024 * 4);
            whole->Unlock();
            device->Unlock();
            // Has to be asked for before the present it applies to, in every case anew.
            wholePresentation->ShowWholeNext();
            ASSERT_TRUE(whole->Present(nullptr, screen));
            ASSERT_TRUE(presentation->ReadShown(screen, shown.data(), 1024 * 4));
            ASSERT_TRUE(wholePresentation->ReadShown(screen, wanted.data(), 1024 * 4));
            // Counted and checked once, so that a wrong picture gives one failure and not up to
            // 786432. Spare bytes are left out: where only they changed, the output may still hold
            // the old ones.
            int differing = 0;
            for (size_t i = 0; i < shown.size(); ++i)
                differing += ((shown[i] ^ wanted[i]) & 0xFFFFFF) != 0;
            EXPECT_EQ(differing, 0);
            // Pixels whose colour changed lie inside the shown part, so there the whole value must
            // agree, spare byte included.
            for (const Spot& s : c.spots)
                if (s.flip & 0xFFFFFF) {
                    const size_t i = size_t(s.y) * 1024 + size_t(s.x);
                    EXPECT_EQ(shown[i], wanted[i]) << "the spare byte differs at " << s.x << ", " << s.y;
                }
            // Nothing changed since.
            ASSERT_TRUE(device->Present(nullptr, screen));
            const VideoPresentStats again = presentation->PresentStats();
            // Even after a case that showed nothing, a repeated present must only raise the count
            // of unchanged ones.
            EXPECT_EQ(again.shown, stats.shown);
            EXPECT_EQ(again.unchanged, stats.unchanged + 1);
        }
    }
}

TEST(HeadlessVideoDevice, ModesAndFailuresComeFromTheConfig)
{
    HeadlessVideoConfig config;
    config.desktop = {1920, 1080, 32, 75};
    config.modes = {{1920, 1080, 32, 75}, {1024, 768, 16, 60}};
    config.has3D = false;
    // Makes Open fail, while the modes, the refresh rate and the lack of 3D can be asked for
    // without opening.
    config.failOpen = true;
    auto device = CreateHeadlessVideoDevice(config);
    EXPECT_EQ(device->DesktopMode(), config.desktop);
    EXPECT_EQ(device->Modes(), config.modes);
    EXPECT_EQ(device->RefreshRate(), 75);
    EXPECT_FALSE(device->Has3D());
    EXPECT_FALSE(device->Open(VideoOpenParams{}));
    EXPECT_FALSE(device->IsOpen());
    uint8_t* bits = nullptr;
    int pitch = 0;
    // After the failed open there is no surface to hand out, so Lock has to report failure.
    EXPECT_FALSE(device->Lock(bits, pitch));
}

} // namespace
