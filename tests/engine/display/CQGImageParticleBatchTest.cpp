/*
 * Checks the particle batch that a CQGImage sheet carries, from cutting the sheet into frames to
 * the finished draw. Init divides the sheet and reserves vertex room, Begin empties the batch and
 * readies the sheet for drawing, Add appends six vertices per quad, and Draw sends them together.
 * Begin has to come before Add, because it turns the frame rectangles from pixels into the texture
 * coordinates that the quads copy. Most tests inspect the draws and states kept by a recording
 * device, while the last two read pixels back from a headless one.
 */
#include "DisplayFixture.h"

#include <memory>

using qg::platform::VideoDestinationBlend;
using qg::platform::VideoFilter;
using qg::platform::VideoPrimitive;
using qg::platform::VideoRect;
using qg::platform::VideoTransform;
using qg::platform::VideoVertex;
using Draw = qg::platform::RecordingVideoDevice::Draw;

namespace {

// The batches draw on the display opened last, the fixture's here.
class ParticleBatch : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        d3d = display.get();
    }
    // The sheet is deleted while the fixture's display still exists. Deleting null is harmless, so
    // a test need not make a sheet.
    void TearDown() override
    {
        delete sheet;
        DisplayFixture::TearDown();
    }
    // Brings the display up with 3D active and a scene begun, then forgets the draws recorded so
    // far, so that a test counts only the draws of its own batch.
    void Open3D(bool fullScreen)
    {
        ASSERT_EQ(Open(fullScreen), 0);
        ASSERT_TRUE(d3d->m_direct3DActive);
        ASSERT_TRUE(d3d->BeginScene(true, false));
        device->draws.clear();
    }
    // A 34 x 34 sheet of 2 x 2 frames of 16 x 16.
    void MakeSheet(int particles)
    {
        sheet = SolidImage(34, 34, 0xFFFFFFFF);
        CQGImage::InitParticleBatch(sheet, 2, 2, particles);
    }
    // Four floats per frame: left, top, right, bottom. The pointer goes into the sheet's own
    // array, so the values are pixels before the first Begin and texture coordinates after it.
    const float* Rect(int frame) const { return sheet->particleFrameRects + frame * 4; }
    const VideoVertex* Vertices() const { return reinterpret_cast<const VideoVertex*>(sheet->particleVertices); }

    // Borrowed from the fixture's display and never deleted here, unlike the sheet, which TearDown
    // deletes.
    CQGDisplay* d3d = nullptr;
    CQGImage* sheet = nullptr;
};

TEST_F(ParticleBatch, SheetFramesSkipTheGuttersAndBecomeTextureCoordinatesOnce)
{
    Open3D(false);
    MakeSheet(100);
    EXPECT_EQ(sheet->particleFrameCount, 4);
    // Room is counted in vertices, not particles: 100 quads of 6 vertices.
    EXPECT_EQ(sheet->particleVertexRoom, 600);
    // Frames run row by row. Two columns of 16 in a width of 34 leave a gutter of 2, so the second
    // column starts at 18 and ends at 34, and rows work the same way.
    const float expected[4][4] = {{0, 0, 16, 16}, {18, 0, 34, 16}, {0, 18, 16, 34}, {18, 18, 34, 34}};
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Rect(f)[i], expected[f][i]) << "frame " << f;
    // Each frame has eight corner floats, so index 8 begins frame 1. Its corners are relative to
    // the frame itself, which is why they start at 0 although the frame lies at x 18 on the sheet.
    // The order is top left, bottom left, bottom right, top right.
    const float corners[8] = {0, 0, 0, 16, 16, 16, 16, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sheet->particleFrameCorners[8 + i], corners[i]);

    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    ASSERT_NE(sheet->tiles, nullptr);
    // The divisor is the texture's size, not the image's. With a texture 64 wide, 18 becomes
    // 0.28125, where dividing by the image width of 34 would give about 0.53.
    const float tw = float(sheet->tiles->textureWidth), th = float(sheet->tiles->textureHeight);
    EXPECT_FLOAT_EQ(Rect(3)[0], 18 / tw);
    EXPECT_FLOAT_EQ(Rect(3)[3], 34 / th);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet)); // not divided again
    EXPECT_FLOAT_EQ(Rect(3)[0], 18 / tw);

    // A second emitter on the same sheet keeps the frames and only grows the room.
    CQGImage::InitParticleBatch(sheet, 2, 2, 150);
    // 150 * 6. Had Init cut the frames again, the rectangle checked next would be back at 18
    // pixels.
    EXPECT_EQ(sheet->particleVertexRoom, 900);
    EXPECT_FLOAT_EQ(Rect(3)[0], 18 / tw);
}

TEST_F(ParticleBatch, ZeroColumnsOrRowsAreOneFrameAndHugeCountsStartSmaller)
{
    sheet = SolidImage(20, 10, 0xFFFFFFFF);
    CQGImage::InitParticleBatch(sheet, 0, 0, 1);
    EXPECT_EQ(sheet->particleFrameCount, 1);
    EXPECT_EQ(Rect(0)[2], 20.0f);
    EXPECT_EQ(Rect(0)[3], 10.0f);
    // A content maximum of any size starts at 65536 particles and grows from there.
    CQGImage::InitParticleBatch(sheet, 1, 1, 2147483647);
    // The requested maximum times six would not fit in a 32-bit int, while 65536 * 6 is 393216.
    EXPECT_EQ(sheet->particleVertexRoom, 65536 * 6);
}

TEST_F(ParticleBatch, QuadIsTwoTrianglesThroughTheMatrixMovedByHalfAPixel)
{
    Open3D(false);
    MakeSheet(1);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    CQGMatrix m;
    // The order matters: scale first, then move. Corner (0, 16) becomes (0, 32), then (100, 82),
    // and the half pixel taken off gives (99.5, 81.5), the first vertex below. Moving first would
    // double the offset as well.
    m.Scale(2, 2);
    m.Translate(100, 50);
    // A content colour (red 0x33, green 0x22, blue 0x11) goes out in the device's order.
    CQGImage::AddParticleQuad(0x112233, m, sheet, 1, 128);
    ASSERT_EQ(sheet->particleVertexCount, 6);

    // Read after Begin, so these are already texture coordinates and can be compared directly with
    // the vertices.
    const float* r = Rect(1);
    struct Expect {
        float x, y, u, v;
    };
    // C1 C0 C3, C2 C1 C3 with frame corners (0,0) (0,16) (16,16) (16,0) scaled by 2.
    const Expect want[6] = {{99.5f, 81.5f, r[0], r[3]},  {99.5f, 49.5f, r[0], r[1]}, {131.5f, 49.5f, r[2], r[1]},
                            {131.5f, 81.5f, r[2], r[3]}, {99.5f, 81.5f, r[0], r[3]}, {131.5f, 49.5f, r[2], r[1]}};
    for (int i = 0; i < 6; ++i) {
        const VideoVertex& v = Vertices()[i];
        EXPECT_EQ(v.x, want[i].x) << i;
        EXPECT_EQ(v.y, want[i].y) << i;
        EXPECT_EQ(v.u, want[i].u) << i;
        EXPECT_EQ(v.v, want[i].v) << i;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
        // Alpha 128 is the top byte 0x80, and red and blue change places: 0x112233 becomes
        // 0x332211.
        EXPECT_EQ(v.diffuse, 0x80332211u);
        EXPECT_EQ(v.specular, 0u);
    }
    // Frames outside the sheet add nothing.
    CQGImage::AddParticleQuad(0, m, sheet, 4, 255);
    // The sheet has frames 0 to 3, so 4 and -1 are the nearest indices outside it on either side.
    CQGImage::AddParticleQuad(0, m, sheet, -1, 255);
    EXPECT_EQ(sheet->particleVertexCount, 6);
}

TEST_F(ParticleBatch, TheHundredAndFirstParticleDoublesTheRoomAndKeepsTheQuads)
{
    Open3D(false);
    MakeSheet(100);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    for (int i = 0; i < 101; ++i) {
        CQGMatrix m;
        m.Translate(float(i), 0);
        CQGImage::AddParticleQuad(0xFFFFFF, m, sheet, 0, 255);
    }
    // The first 100 quads fill all 600 vertices. The next needs 606, so the room doubles to 1200
    // instead of growing by one quad.
    EXPECT_EQ(sheet->particleVertexRoom, 1200);
    EXPECT_EQ(sheet->particleVertexCount, 606);
    // Vertex 1 of a quad is its top left corner, so it shows the quad's own offset less the half
    // pixel. Checking it for each quad proves that the earlier ones survived the move to larger
    // room.
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(Vertices()[i * 6 + 1].x, float(i) - 0.5f) << i;

    // Begin empties the batch but keeps the room.
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    EXPECT_EQ(sheet->particleVertexCount, 0);
    EXPECT_EQ(sheet->particleVertexRoom, 1200);
}

TEST_F(ParticleBatch, AdditiveBatchIsOneTriangleListAndPutsTheStatesBack)
{
    Open3D(false);
    MakeSheet(4);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    for (int i = 0; i < 3; ++i)
        CQGImage::AddParticleQuad(0xFFFFFF, CQGMatrix(), sheet, i, 255);
    // With a null clip the draw has to use this viewport unchanged.
    const VideoRect before = device->Viewport();
    ASSERT_TRUE(CQGImage::DrawParticleBatch(nullptr, sheet, 2));

    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    EXPECT_EQ(d.primitive, VideoPrimitive::TriangleList);
    // Three quads of six vertices, all in the single draw.
    EXPECT_EQ(d.vertices.size(), 18u);
    EXPECT_EQ(d.vertexFormat, qg::platform::kVertexTransformed);
    EXPECT_NE(d.texture, nullptr);
    EXPECT_EQ(d.filter, VideoFilter::Linear);
    EXPECT_TRUE(d.alphaBlend);
    EXPECT_EQ(d.destinationBlend, VideoDestinationBlend::One);
    EXPECT_EQ(d.viewport, before);

    // The draw needed blending, linear filtering and a destination factor of One. Left set, they
    // would leak into whatever is drawn next.
    EXPECT_EQ(device->destinationBlend, VideoDestinationBlend::InverseSourceAlpha);
    EXPECT_FALSE(device->CurrentBlend());
    EXPECT_EQ(device->CurrentFilter(), VideoFilter::Point);

    // Normal blending leaves the destination blend alone; an empty batch draws nothing.
    ASSERT_TRUE(CQGImage::DrawParticleBatch(nullptr, sheet, 6));
    // No Begin came between the two draws, so this also shows that drawing leaves the quads in the
    // batch. Otherwise the last recorded draw would still be the additive one.
    EXPECT_EQ(device->draws.back().destinationBlend, VideoDestinationBlend::InverseSourceAlpha);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    device->draws.clear();
    // Having nothing to draw counts as success, so the result is true although no draw is
    // recorded.
    EXPECT_TRUE(CQGImage::DrawParticleBatch(nullptr, sheet, 2));
    EXPECT_TRUE(device->draws.empty());
}

TEST_F(ParticleBatch, ClipBecomesTheViewportForTheDrawOnly)
{
    Open3D(false);
    MakeSheet(1);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    CQGImage::AddParticleQuad(0xFFFFFF, CQGMatrix(), sheet, 0, 255);
    const VideoRect before = device->Viewport();
    const QGRect clip{10, 20, 110, 220};
    ASSERT_TRUE(CQGImage::DrawParticleBatch(&clip, sheet, 6));
    ASSERT_EQ(device->draws.size(), 1u);
    // Without scaling, logical and screen pixels are the same, so the clip's edges are used as
    // they are.
    EXPECT_EQ(device->draws[0].viewport, (VideoRect{10, 20, 110, 220}));
    EXPECT_EQ(device->Viewport(), before);

    // A clip with no area shows nothing.
    const QGRect empty{50, 50, 50, 80};
    device->draws.clear();
    // Left equals right, so the width is zero. The batch still holds a quad, so it is the clip
    // alone that stops the draw.
    EXPECT_TRUE(CQGImage::DrawParticleBatch(&empty, sheet, 6));
    EXPECT_TRUE(device->draws.empty());
}

TEST_F(ParticleBatch, ScaledPresentationMapsTheClipOntoThePresentation)
{
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    device->modes = {{1920, 1080, 32, 60}};
    Open3D(true);
    ASSERT_TRUE(d3d->m_scaled);
    // The logical screen is 4 to 3, so a height of 1080 gives a width of 1440, and the remaining
    // 480 are split into bars of 240 on each side.
    const QGRect p = d3d->m_presentation; // 240, 0, 1680, 1080
    MakeSheet(1);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    CQGImage::AddParticleQuad(0xFFFFFF, CQGMatrix(), sheet, 0, 255);
    // Here the vertices go through the device's transforms, which do the scaling, so rhw stays 0
    // instead of the 1 of the unscaled case.
    EXPECT_EQ(Vertices()[0].rhw, 0.0f);

    // Saved with the viewport, because both have to be the same after the clipped draw as before
    // it.
    const qg::platform::VideoMatrix projection = device->Transform(VideoTransform::Projection);
    const VideoRect viewport = device->Viewport();
    // The lower right quarter of the 1024 x 768 logical screen. On the presentation it becomes
    // 960, 540, 1680, 1080.
    const QGRect clip{512, 384, 1024, 768};
    ASSERT_TRUE(CQGImage::DrawParticleBatch(&clip, sheet, 6));
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].vertexFormat, qg::platform::kVertexUntransformed);
    const int pw = p.right - p.left, ph = p.bottom - p.top;
    EXPECT_EQ(device->draws[0].viewport,
              (VideoRect{p.left + pw / 2, p.top + ph / 2, p.left + pw / 2 + pw / 2, p.top + ph / 2 + ph / 2}));
    EXPECT_EQ(device->Viewport(), viewport);
    const qg::platform::VideoMatrix after = device->Transform(VideoTransform::Projection);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(after.m[r][c], projection.m[r][c]);
}

TEST_F(ParticleBatch, SoftwarePathBuildsTheSoftwareCopyAndDoesNotDraw)
{
    device->has3D = false;
    ASSERT_EQ(Open(false), 0);
    ASSERT_FALSE(d3d->m_direct3DActive);
    MakeSheet(1);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    EXPECT_TRUE(sheet->softwareCopyValid);
    CQGImage::AddParticleQuad(0xFFFFFF, CQGMatrix(), sheet, 0, 255);
    // False means that the batch was not drawn, which differs from the true returned for an empty
    // batch or an empty clip.
    EXPECT_FALSE(CQGImage::DrawParticleBatch(nullptr, sheet, 6));
}

// The same batches on the in-memory SDL device, read back as pixels.
TEST_F(ParticleBatch, InMemoryDeviceAddsOrBlendsTheQuadsWithinTheClip)
{
    qg::platform::HeadlessVideoConfig config;
    // Shared ownership keeps the device reachable here for reading pixels after the display has
    // been given it.
    auto memory = std::shared_ptr<qg::platform::VideoDevice>(qg::platform::CreateHeadlessVideoDevice(config));
    d3d->SetVideoDevice(memory);
    ASSERT_EQ(Open(false), 0);
    ASSERT_TRUE(d3d->m_direct3DActive);
    ASSERT_TRUE(d3d->BeginScene(true, false));
    d3d->ClearScreen(0x404040, nullptr);

    sheet = SolidImage(34, 34, 0xFF203010); // red 0x20, green 0x30, blue 0x10
    CQGImage::InitParticleBatch(sheet, 2, 2, 2);
    const auto at = [](float x, float y) {
        CQGMatrix m;
        m.Translate(x, y);
        return m;
    };
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    CQGImage::AddParticleQuad(0xFFFFFF, at(100, 100), sheet, 0, 255);
    ASSERT_TRUE(CQGImage::DrawParticleBatch(nullptr, sheet, 2));
    // Empties the batch. Without this the quad at 100, 100 would be drawn a second time, now with
    // normal blending.
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    CQGImage::AddParticleQuad(0xFFFFFF, at(200, 100), sheet, 0, 255);
    // Covers only the left 8 of the quad's 16 columns, x 200 to 207.
    const QGRect clip{200, 100, 208, 116};
    ASSERT_TRUE(CQGImage::DrawParticleBatch(&clip, sheet, 6));
    d3d->EndScene(true);

    const auto pixel = [&](int x, int y) {
        uint32_t argb = 0;
        EXPECT_TRUE(memory->ReadPixels({x, y, x + 1, y + 1}, &argb, 4));
        return argb & 0xFFFFFF;
    };
    // Each channel is summed: 0x40 + 0x20 = 0x60 for red, 0x40 + 0x30 = 0x70 for green, 0x40 +
    // 0x10 = 0x50 for blue.
    EXPECT_EQ(pixel(108, 108), 0x607050u); // added to the grey
    EXPECT_EQ(pixel(98, 108), 0x404040u);
    EXPECT_EQ(pixel(204, 108), 0x203010u); // drawn over it
    EXPECT_EQ(pixel(212, 108), 0x404040u); // outside the clip
}

TEST_F(ParticleBatch, InMemoryScaledPresentationClipsOnThePresentation)
{
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    qg::platform::HeadlessVideoConfig config;
    config.desktop = {1920, 1080, 32, 60};
    config.modes = {{1920, 1080, 32, 60}};
    auto memory = std::shared_ptr<qg::platform::VideoDevice>(qg::platform::CreateHeadlessVideoDevice(config));
    d3d->SetVideoDevice(memory);
    ASSERT_EQ(Open(true), 0);
    ASSERT_TRUE(d3d->m_direct3DActive);
    ASSERT_TRUE(d3d->m_scaled);
    ASSERT_EQ(d3d->m_presentation, (QGRect{240, 0, 1680, 1080}));
    ASSERT_TRUE(d3d->BeginScene(true, false));
    d3d->ClearScreen(0x000000, nullptr);

    sheet = SolidImage(34, 34, 0xFFFFFFFF);
    CQGImage::InitParticleBatch(sheet, 2, 2, 1);
    ASSERT_TRUE(CQGImage::BeginParticleBatch(sheet));
    CQGMatrix m;
    // The scale is 1440 / 1024 = 1.40625, so x 512 becomes 720 + 240 = 960 and y 384 becomes 540.
    // The quad ends near row 562, so row 550, read below, crosses it.
    m.Translate(512, 384); // 16 x 16 logical pixels: screen 960 to 982
    CQGImage::AddParticleQuad(0xFFFFFF, m, sheet, 0, 255);
    const QGRect clip{512, 384, 520, 400}; // screen x 960 to 971
    ASSERT_TRUE(CQGImage::DrawParticleBatch(&clip, sheet, 6));
    d3d->EndScene(true);

    const auto pixel = [&](int x, int y) {
        uint32_t argb = 0;
        EXPECT_TRUE(memory->ReadPixels({x, y, x + 1, y + 1}, &argb, 4));
        return argb & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(965, 550), 0xFFFFFFu);
    EXPECT_EQ(pixel(978, 550), 0u); // in the quad, outside the clip
    EXPECT_EQ(pixel(955, 550), 0u);
}

} // namespace
