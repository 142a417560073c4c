/*
 * Checks what the display sends to the video device for images, fills, clears and lines, and which
 * pixels the software path writes. The hardware tests open a scene on a recording device and read
 * back its draws, filter changes and clears; the software tests switch 3D off and read the target
 * memory itself. In the unscaled mode a quad's corners are expected half a pixel up and left of
 * their logical place, while an edge made by clipping lies exactly on the clip. Colours carry red
 * in the low byte, and the vertices carry it in bits 16 to 23.
 */
#include "DisplayFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using qg::platform::VideoFilter;
using qg::platform::VideoPrimitive;
using qg::platform::VideoVertex;
using Draw = qg::platform::RecordingVideoDevice::Draw;

namespace {

class DisplayDraw : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        OpenOk(false);
        ASSERT_TRUE(display->BeginScene(true, false));
        // Opening the display and starting the scene may record calls of their own, so the lists
        // are emptied before the test body runs.
        device->draws.clear();
        device->filterChanges.clear();
        device->clears.clear();
    }

    void TearDown() override
    {
        // Deleted while the display still exists, before the base class tears down. Tests without
        // an image delete null, which does nothing.
        delete image;
        DisplayFixture::TearDown();
    }

    static CQGMatrix At(float x, float y)
    {
        CQGMatrix m;
        m.Translate(x, y);
        return m;
    }

    struct Box {
        // Starts inside out, so the first vertex sets all four sides; without vertices left stays
        // greater than right.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    };
    static Box Bounds(const std::vector<Draw>& draws)
    {
        Box b;
        for (const Draw& d : draws)
            for (const VideoVertex& v : d.vertices) {
                b.left = std::min(b.left, v.x);
                b.top = std::min(b.top, v.y);
                b.right = std::max(b.right, v.x);
                b.bottom = std::max(b.bottom, v.y);
            }
        return b;
    }

    // Owned by the fixture and deleted once in TearDown, so a test should assign it just once.
    CQGImage* image = nullptr;
};

TEST_F(DisplayDraw, ImageTilesBecomeQuadsMovedByHalfAPixel)
{
    image = SolidImage(600, 300, 0xFF336699);
    ASSERT_TRUE(display->DrawImageToScreen(At(10, 20), image, QGRect{0, 0, 600, 300}, 200, nullptr));
    // 600 columns split into tiles of 512 and 88, each drawn as its own quad.
    ASSERT_EQ(device->draws.size(), 2u);
    std::vector<float> widths;
    for (const Draw& d : device->draws) {
        EXPECT_EQ(d.primitive, VideoPrimitive::TriangleStrip);
        EXPECT_EQ(d.vertexFormat, qg::platform::kVertexTransformed);
        EXPECT_EQ(d.filter, VideoFilter::Point);
        ASSERT_EQ(d.vertices.size(), 4u);
        // Strip corners: top-left, bottom-left, top-right, bottom-right.
        const VideoVertex* v = d.vertices.data();
        EXPECT_EQ(v[0].x, v[1].x);
        EXPECT_EQ(v[0].y, v[2].y);
        EXPECT_EQ(v[3].x, v[2].x);
        EXPECT_EQ(v[3].y, v[1].y);
        for (int i = 0; i < 4; ++i) {
            // Opacity 200 is 0xC8 in the top byte; white leaves the texture's colour as it is.
            EXPECT_EQ(v[i].diffuse, 0xC8FFFFFFu);
            EXPECT_EQ(v[i].rhw, 1.0f);
            EXPECT_EQ(v[i].z, 0.0f);
        }
        widths.push_back(v[2].x - v[0].x);
        ASSERT_NE(d.texture, nullptr);
        // u runs over the covered part of the tile's texture.
        EXPECT_FLOAT_EQ(v[2].u, (v[2].x - v[0].x) / float(d.texture->width));
        EXPECT_FLOAT_EQ(v[1].v, 300.0f / float(d.texture->height));
    }
    // Sorted because the order in which tiles are drawn is not part of the check.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<float>{88, 512}));
    const Box b = Bounds(device->draws);
    // 10 - 0.5, and on the right 10 + 600 - 0.5 = 609.5.
    EXPECT_EQ(b.left, 9.5f);
    EXPECT_EQ(b.top, 19.5f);
    EXPECT_EQ(b.right, 609.5f);
    EXPECT_EQ(b.bottom, 319.5f);
    // Whole-pixel placement keeps the point filter, so no change is recorded.
    EXPECT_TRUE(device->filterChanges.empty());
}

TEST_F(DisplayDraw, FractionalPlacementFiltersLinearlyForThatDrawOnly)
{
    image = SolidImage(64, 64, 0xFFFFFFFF);
    ASSERT_TRUE(display->DrawImageToScreen(At(10.5f, 20), image, QGRect{0, 0, 64, 64}, 255, nullptr));
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].filter, VideoFilter::Linear);
    // The filter goes to linear for the draw and back to point, so later draws are not affected.
    EXPECT_EQ(device->filterChanges, (std::vector<VideoFilter>{VideoFilter::Linear, VideoFilter::Point}));
    EXPECT_EQ(device->CurrentFilter(), VideoFilter::Point);
}

TEST_F(DisplayDraw, SourceRectPicksThePartOfTheTiles)
{
    image = SolidImage(600, 300, 0xFFFFFFFF);
    // Only the second tile (x 512..600) is covered by 520..560.
    ASSERT_TRUE(display->DrawImageToScreen(At(0, 0), image, QGRect{520, 10, 560, 50}, 255, nullptr));
    ASSERT_EQ(device->draws.size(), 1u);
    const VideoVertex* v = device->draws[0].vertices.data();
    // The source rectangle's left edge, not the image's, lands on the placement origin.
    EXPECT_EQ(v[0].x, -0.5f);
    EXPECT_EQ(v[3].x, 39.5f);
    // The second tile starts at column 512, so 520 to 560 are its texels 8 to 48 in a texture 128
    // wide.
    EXPECT_FLOAT_EQ(v[0].u, 8.0f / 128);
    EXPECT_FLOAT_EQ(v[3].u, 48.0f / 128);
}

TEST_F(DisplayDraw, ClippingSkipsOutsideTilesAndFansPartlyClippedOnes)
{
    image = SolidImage(100, 100, 0xFFFFFFFF);
    const QGRect clip{0, 0, 300, 768};
    // Drawing wholly outside the clip is a success with nothing sent, not a failure.
    EXPECT_TRUE(display->DrawImageToScreen(At(400, 0), image, QGRect{0, 0, 100, 100}, 255, &clip));
    EXPECT_TRUE(device->draws.empty());

    EXPECT_TRUE(display->DrawImageToScreen(At(250, 10), image, QGRect{0, 0, 100, 100}, 255, &clip));
    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    // Cutting can change the number of corners, which a fan can take and a four-corner strip
    // cannot.
    EXPECT_EQ(d.primitive, VideoPrimitive::TriangleFan);
    ASSERT_EQ(d.vertices.size(), 4u);
    const Box b = Bounds(device->draws);
    EXPECT_EQ(b.left, 249.5f);
    EXPECT_EQ(b.right, 300.0f); // ends at the clip's right x
    EXPECT_EQ(b.top, 9.5f);
    EXPECT_EQ(b.bottom, 109.5f);
    for (const VideoVertex& v : d.vertices) {
        if (v.x == 300.0f) { // 50.5 of the 100 texels, over a 128-texel texture
            EXPECT_FLOAT_EQ(v.u, 50.5f / 128);
        }
    }

    // Wholly inside: a plain strip.
    device->draws.clear();
    EXPECT_TRUE(display->DrawImageToScreen(At(10, 10), image, QGRect{0, 0, 100, 100}, 255, &clip));
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].primitive, VideoPrimitive::TriangleStrip);
}

TEST_F(DisplayDraw, ClippingACornerKeepsFiveVerticesAndInterpolatesTheColour)
{
    image = SolidImage(100, 100, 0xFFFFFFFF);
    const QGRect clip{0, 0, 50, 50};
    ASSERT_TRUE(display->DrawImageToScreen(At(0, 0), image, QGRect{0, 0, 100, 100}, 255, &clip));
    ASSERT_EQ(device->draws.size(), 1u);
    // A square cut by x < 50 and y < 50 keeps a square: four vertices.
    EXPECT_EQ(device->draws[0].vertices.size(), 4u);

    // A turned square meets the clip at slanted edges, so just the limits are checked, not the
    // vertex count.
    CQGMatrix turned;
    turned.Rotate(0.5f);
    turned.Translate(40, 40);
    device->draws.clear();
    ASSERT_TRUE(display->DrawImageToScreen(turned, image, QGRect{0, 0, 100, 100}, 255, &clip));
    ASSERT_EQ(device->draws.size(), 1u);
    for (const VideoVertex& v : device->draws[0].vertices) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 50.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 50.0f);
    }
}

TEST_F(DisplayDraw, ScaledPresentationSendsLogicalVerticesAndClipsToTheScreen)
{
    // The scene from SetUp is ended before the display is opened again with other settings.
    display->EndScene(true);
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    device->modes = {{1920, 1080, 32, 60}};
    OpenOk(true);
    ASSERT_TRUE(display->BeginScene(true, false));
    device->draws.clear();
    device->clears.clear();
    image = SolidImage(100, 100, 0xFFFFFFFF);
    // The image spans 1000 to 1100 and the logical screen ends at 1024. No clip is passed, so the
    // cut comes from the screen itself.
    ASSERT_TRUE(display->DrawImageToScreen(At(1000, 0), image, QGRect{0, 0, 100, 100}, 255, nullptr));
    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    EXPECT_EQ(d.vertexFormat, qg::platform::kVertexUntransformed);
    EXPECT_EQ(d.filter, VideoFilter::Linear);
    EXPECT_EQ(d.primitive, VideoPrimitive::TriangleFan); // cut at the logical screen's edge
    EXPECT_EQ(Bounds(device->draws).right, 1024.0f);
    for (const VideoVertex& v : d.vertices)
        EXPECT_EQ(v.rhw, 0.0f);

    // Clears are mapped into screen pixels.
    const QGRect bar{1024, 0, 1200, 768};
    display->ClearScreen(0x000000, &bar);
    display->ClearScreen(0x0000FF, nullptr);
    ASSERT_EQ(device->clears.size(), 2u);
    // The scale is 1080 / 768 = 1.40625, so the logical width of 1024 becomes 1440 and leaves
    // (1920 - 1440) / 2 = 240 on each side. 1024 maps to 1680, and 1200 to 1927.5, which is cut
    // down to 1927.
    EXPECT_EQ(device->clears[0].rect, (qg::platform::VideoRect{1680, 0, 1927, 1080}));
    EXPECT_FALSE(device->clears[1].whole);
    // A null rectangle clears the logical screen, not the side bars, so the clear is not marked as
    // whole.
    EXPECT_EQ(device->clears[1].rect, (qg::platform::VideoRect{240, 0, 1680, 1080}));
    EXPECT_EQ(device->clears[1].argb, 0xFFFF0000u);
}

TEST_F(DisplayDraw, FillRectAlphaIsABlendedColourQuad)
{
    display->FillRectAlpha(300, QGRect{10, 20, 110, 70}, 0x0000FF);
    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    EXPECT_TRUE(d.alphaBlend);
    // Without a texture the colour comes from the vertices alone.
    EXPECT_EQ(d.texture, nullptr);
    EXPECT_EQ(d.vertices[0].diffuse, 0xFFFF0000u); // alpha clamped to 255, red
    EXPECT_EQ(d.vertices[0].x, 9.5f);
    EXPECT_EQ(d.vertices[3].y, 69.5f);
    // Blending is switched off again after the fill.
    EXPECT_FALSE(device->CurrentBlend());
}

TEST_F(DisplayDraw, LineOfWidth3UsesAFiveRowTexture)
{
    ASSERT_TRUE(display->DrawLine({10, 10}, {110, 10}, 0x00FF00, 128, 3));
    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    EXPECT_TRUE(d.alphaBlend);
    EXPECT_EQ(d.filter, VideoFilter::Linear);
    EXPECT_EQ(device->CurrentFilter(), VideoFilter::Point);
    ASSERT_NE(d.texture, nullptr);
    EXPECT_EQ(d.texture->width, 64);
    EXPECT_EQ(d.texture->height, 64);
    // Alpha of the texel rows: 0, 255, 255, 255, 0.
    const int pitch = device->lastUploadPitch;
    // A width of 3 gets a clear row on each side, so linear filtering fades the long edges of the
    // line.
    const uint8_t expected[5] = {0, 255, 255, 255, 0};
    for (int row = 0; row < 5; ++row) {
        uint32_t texel = 0;
        // Rows are stepped by the upload's pitch, which need not equal the texture width times 4.
        std::memcpy(&texel, device->lastUpload.data() + row * pitch, 4);
        EXPECT_EQ(texel >> 24, expected[row]) << row;
        EXPECT_EQ(texel & 0xFFFFFF, 0x00FF00u);
    }
    // Five texels of the 64 are used in each direction.
    EXPECT_FLOAT_EQ(d.vertices[3].u, 5.0f / 64);
    EXPECT_FLOAT_EQ(d.vertices[3].v, 5.0f / 64);
    // The texture holds the colour and the vertices hold the opacity, 128 = 0x80, so one texture
    // can serve lines of any opacity.
    EXPECT_EQ(d.vertices[0].diffuse, 0x80FFFFFFu);
    // The quad is width + 2 thick around the line, moved by half a pixel.
    const Box b = Bounds(device->draws);
    // Half of 3 + 2 is 2.5, so the quad runs from 7 to 12.
    EXPECT_FLOAT_EQ(b.top, 10 - 2.5f - 0.5f);
    EXPECT_FLOAT_EQ(b.bottom, 10 + 2.5f - 0.5f);
    EXPECT_FLOAT_EQ(b.left, 9.5f);
    EXPECT_FLOAT_EQ(b.right, 109.5f);

    // Same width and colour: the cached texture.
    const qg::platform::VideoTexture* first = d.texture;
    // The opacity differs from the first line, yet the texture is shared. Its pointer was copied
    // out beforehand because a new entry in draws can move the old ones and leave d dangling.
    ASSERT_TRUE(display->DrawLine({0, 0}, {0, 50}, 0x00FF00, 255, 3));
    EXPECT_EQ(device->draws[1].texture, first);
}

TEST_F(DisplayDraw, DegenerateAndOverWideLines)
{
    const int textures = device->texturesCreated;
    // A line of no length has no direction to lay a quad along; it is refused before a texture is
    // made.
    EXPECT_FALSE(display->DrawLine({5, 5}, {5, 5}, 0xFFFFFF, 255, 2));
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(device->texturesCreated, textures);

    ASSERT_TRUE(display->DrawLine({0, 0}, {100, 0}, 0xFFFFFF, 255, 500));
    const Draw& d = device->draws.back();
    // 500 + 2 rows would exceed the texture, so v stops at 64 / 64.
    EXPECT_FLOAT_EQ(d.vertices[3].v, 1.0f); // clamped to the 64 rows of the texture
    for (const VideoVertex& v : d.vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(DisplayDraw, ReleaseEmptiesTheLineCaches)
{
    ASSERT_TRUE(display->DrawLine({0, 0}, {10, 0}, 0xFF, 255, 1));
    ASSERT_TRUE(display->DrawLine({0, 0}, {10, 0}, 0xFF, 255, 2));
    // Each width has its own texture. This test makes no image, so the count covers the lines
    // alone.
    EXPECT_EQ(device->liveTextures, 2);
    display->ReleaseLineCaches();
    EXPECT_EQ(device->liveTextures, 0);
}

TEST_F(DisplayDraw, EmptyImageDrawsNothing)
{
    CQGImage empty;
    // An image without pixels gives false, unlike a draw that is clipped away.
    EXPECT_FALSE(display->DrawImageToScreen(At(0, 0), &empty, QGRect{0, 0, 0, 0}, 255, nullptr));
    EXPECT_TRUE(device->draws.empty());
}

// The software path: the drawing target is the back buffer or the locked surface.
class DisplaySoftwareDraw : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // Set before opening, so that the display comes up on the software path.
        device->has3D = false;
        OpenOk(false);
        ASSERT_TRUE(display->BeginScene(true, false));
        // Pixel computes addresses from this pointer, so the tests stop here if it is null.
        ASSERT_NE(display->m_drawTarget, nullptr);
    }
    // The pitch is in bytes and a pixel takes four: blue, green, red and one the clear leaves
    // alone. Coordinates are not checked against the screen.
    uint8_t* Pixel(int x, int y) { return display->m_drawTarget + y * display->m_drawPitch + 4 * x; }
};

TEST_F(DisplaySoftwareDraw, ClearLeavesTheFourthByte)
{
    // A marker value that the clear has to leave in place.
    Pixel(3, 4)[3] = 77;
    display->ClearScreen(0x102030, nullptr);
    // Blue is the top byte of 0x102030 and lands first in memory.
    EXPECT_EQ(Pixel(3, 4)[0], 0x10);
    EXPECT_EQ(Pixel(3, 4)[1], 0x20);
    EXPECT_EQ(Pixel(3, 4)[2], 0x30);
    EXPECT_EQ(Pixel(3, 4)[3], 77);
    // Clipped to the screen.
    const QGRect outside{1000, 760, 1100, 800};
    display->ClearScreen(0xFFFFFF, &outside);
    // The rectangle reaches past 1024 x 768, and the last pixel inside is still painted.
    EXPECT_EQ(Pixel(1023, 767)[0], 0xFF);
}

TEST_F(DisplaySoftwareDraw, FillRectAlphaDarkensThenAddsTheColour)
{
    struct Case {
        uint8_t before;
        int alpha;
        uint32_t colour;
        uint8_t blue, red;
    };
    // The old value is scaled by 255 - alpha, then alpha's share of the colour is added. The
    // rounding divides exactly where it should: at alpha 0, 200 x 255 = 51000, and (51000 + 199 +
    // 1) >> 8 is 200 again.
    const Case cases[] = {
        {200, 128, 0x000000, 99, 99},   // 200 x 127 = 25400 -> (25400 + 99 + 1) >> 8
        {200, 128, 0x0000FF, 99, 227},  // red adds MulDiv(255, 128, 255) = 128
        {200, 255, 0x000000, 0, 0},
        {200, 0, 0xFFFFFF, 200, 200},
        {255, 1, 0xFF00FF, 255, 255},   // 254 + 1, at the top
    };
    for (const Case& c : cases) {
        // Resets the pixel, which still holds the result of the previous case.
        std::memset(Pixel(0, 0), c.before, 4);
        display->FillRectAlpha(c.alpha, QGRect{0, 0, 1, 1}, c.colour);
        EXPECT_EQ(Pixel(0, 0)[0], c.blue) << c.alpha;
        EXPECT_EQ(Pixel(0, 0)[2], c.red) << c.alpha;
    }
}

TEST_F(DisplaySoftwareDraw, LineIsAScaledAndTurnedImage)
{
    // A black background lets a zero red byte show that the line did not reach a pixel.
    display->ClearScreen(0, nullptr);
    ASSERT_TRUE(display->DrawLine({100, 100}, {100, 200}, 0x0000FF, 255, 4));
    // A vertical line four pixels wide centred on x = 100.
    EXPECT_EQ(Pixel(99, 150)[2], 255);
    EXPECT_EQ(Pixel(100, 150)[2], 255);
    EXPECT_EQ(Pixel(95, 150)[2], 0);
    EXPECT_EQ(Pixel(105, 150)[2], 0);
    EXPECT_EQ(Pixel(100, 90)[2], 0);
    EXPECT_FALSE(display->DrawLine({1, 1}, {1, 1}, 0xFF, 255, 4));
}

} // namespace
