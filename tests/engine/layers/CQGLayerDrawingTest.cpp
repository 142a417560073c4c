/*
 * Checks what a layer hands to the display: blended alpha, clip rects, line fills and glow image
 * sizes. A layer is put on a bare screen, told to draw, and the calls that arrive collect in
 * draws, which is cleared before the step to be inspected. The loops reuse one layer, so what a
 * case sets on it stays until a later case sets it again.
 */
#include "LayerFixture.h"

#include <cstdint>

#include "engine/display/CQGImage.h"

class LayerDrawing : public LayerFixture {};

TEST_F(LayerDrawing, ImageAlphaIsTheTruncatedProductOfScreenAndLayer)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new CQGLayer);
    CQGImage image;
    // Screen and layer alpha scale the caller's alpha by their share of 255: 200 * 128 / 255 is
    // 100.4 and gives 100, while 255 with both at 128 gives 64.25, so 64. A product of 0 still
    // reaches the display as a draw.
    struct Case {
        int screenAlpha, layerAlpha, alpha, expected;
    } cases[] = {{128, 255, 200, 100}, {255, 255, 200, 200}, {255, 128, 200, 100}, {128, 128, 255, 64}, {0, 255, 255, 0}};
    for (const Case& c : cases) {
        draws.clear();
        FadeScreenTo(screen, c.screenAlpha);
        layer->SetAlpha(c.layerAlpha);
        layer->DrawImage(&image, 0, 0, c.alpha, nullptr, nullptr, nullptr);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].alpha, c.expected) << c.screenAlpha << " " << c.layerAlpha << " " << c.alpha;
    }
    draws.clear();
    layer->DrawImage(nullptr, 0, 0, 255, nullptr, nullptr, nullptr);
    EXPECT_TRUE(draws.empty());
}

TEST_F(LayerDrawing, ClipsIntersectInLayerSpaceThenMoveToTheScreen)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new CQGLayer, 50, 50);
    CQGImage image;
    image.width = 10;
    image.height = 10;
    QGRect layerClip{0, 0, 100, 100};
    QGRect callerClip{50, 50, 200, 200};
    // Both clips are relative to the layer at 50,50. In the first row 0..100 and 50..200 meet in
    // 50..100, and the offset then makes that 100..150.
    struct Case {
        const QGRect* layerClip;
        const QGRect* callerClip;
        bool clipped;
        QGRect expected;
    } cases[] = {
        {&layerClip, &callerClip, true, {100, 100, 150, 150}},
        {&layerClip, nullptr, true, {50, 50, 150, 150}},
        {nullptr, &callerClip, true, {100, 100, 250, 250}},
        {nullptr, nullptr, false, {}},
    };
    for (const Case& c : cases) {
        draws.clear();
        layer->SetClipRect(c.layerClip, false);
        layer->DrawImage(&image, 5, 5, 255, nullptr, nullptr, c.callerClip);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].clipped, c.clipped);
        EXPECT_EQ(draws[0].clip, c.expected);
    }
    // What the display touched joins the drawn rect, and the drawn rect is the hit area.
    EXPECT_EQ(layer->GetOwnDrawnRect(), (QGRect{55, 55, 65, 65}));
    // Right and bottom edges lie outside the hit area, so 64 hits and 65 misses.
    EXPECT_TRUE(layer->HitTest(55, 64));
    EXPECT_FALSE(layer->HitTest(65, 60));
}

TEST_F(LayerDrawing, StraightLinesLeaveOutTheirFarEnd)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"), 3, 4);
    // The layer's offset of 3,4 is added to the line: y 20 to 30 at x 10 fills 24..34 at x 13, ten
    // pixels and not eleven.
    struct Case {
        int x1, y1, x2, y2;
        std::vector<QGRect> fills;
    } cases[] = {
        {10, 20, 10, 30, {{13, 24, 14, 34}}},
        {10, 20, 30, 20, {{13, 24, 33, 25}}},
        {10, 30, 10, 20, {}}, // from the larger to the smaller coordinate: nothing
    };
    for (const Case& c : cases) {
        draws.clear();
        layer->DrawLine(0xFF, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(draws.size(), c.fills.size());
        for (size_t i = 0; i < c.fills.size(); ++i)
            EXPECT_EQ(draws[i].rect, c.fills[i]);
    }

    draws.clear();
    // The drawn rect grows as the layer draws, so the lines above would still be part of it if it
    // were not emptied first.
    layer->SetOwnDrawnRect(QGRect{});
    layer->DrawRectOutline(QGRect{0, 0, 9, 9}, 0xFF);
    EXPECT_EQ(layer->GetOwnDrawnRect(), (QGRect{3, 4, 13, 14})); // a 10 x 10 square

    // Below full screen alpha the lines are blended at it.
    draws.clear();
    FadeScreenTo(screen, 100);
    layer->DrawLine(0xFF, 0, 0, 0, 5);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].what, "fill");
    EXPECT_EQ(draws[0].alpha, 100);
}

TEST_F(LayerDrawing, StripCellRectsWithGutters)
{
    // Gutters are 2 pixels: 4 * 31 + 3 * 2 is 130 and 2 * 30 + 2 is 62. Index 5 is column 1 of row
    // 1 and starts at 33,32. Indexes outside 0..7 are clamped, so 9 gives the last cell and -3 the
    // first.
    struct Case {
        int index;
        QGRect expected;
    } cases[] = {{0, {0, 0, 31, 30}}, {5, {33, 32, 64, 62}}, {9, {99, 32, 130, 62}}, {-3, {0, 0, 31, 30}}};
    for (const Case& c : cases)
        EXPECT_EQ(GetStripCellRect(c.index, 4, 2, 130, 62), c.expected) << c.index;
}

TEST_F(LayerDrawing, GlowImageIsTheSourceWithA20PixelBorderAndUnknownIdsAnswerNothing)
{
    CQGImage& picture = *engine->GetDisplay()->RegisterImage(77, std::make_unique<CQGImage>());
    picture.width = 100;
    picture.height = 50;
    picture.bitsPerPixel = 32;
    picture.AllocatePixels();
    BareScreen screen;
    auto* layer = AddTop(screen, new CQGLayer);

    std::unique_ptr<CQGImage> glow(layer->CreateGlowImageById(77, 0xFF00FF00));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->GetWidth(), 140);
    EXPECT_EQ(glow->GetHeight(), 90);

    CQGImageInfo info = layer->GetImageInfo(77);
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.bitsPerPixel, 32);
    CQGImageInfo unknown = layer->GetImageInfo(78);
    EXPECT_EQ(unknown.width, 0);
    EXPECT_EQ(unknown.height, 0);
    EXPECT_FALSE(layer->HitTestImage(77, -1, 0, 0));
    EXPECT_FALSE(layer->HitTestImage(78, 1, 1, 0));
    EXPECT_FALSE(layer->DrawPackedImage(78, 0, 0, nullptr, nullptr, 255, nullptr));
    EXPECT_EQ(layer->GetAnimationSequence(3), nullptr);
    EXPECT_EQ(layer->GetConstantRect(3), QGRect{});
}

TEST_F(LayerDrawing, GlowImagesGrowByTheirRadiusAndRadiiPastTheLargestGlowGiveNone)
{
    auto picture = CQGImage::NewOffscreen32(100, 50);
    BareScreen screen;
    auto* layer = AddTop(screen, new CQGLayer);
    // The radius has to be refused before a size is worked out from it: twice INT32_MAX does not
    // fit an int, and twice INT32_MAX / 2 fits but overflows once the width of 100 is added.
    struct Case {
        int radius;
        bool made;
    } cases[] = {{5, true},
                 {CQGLayer::kMostGlowRadius, true},
                 {CQGLayer::kMostGlowRadius + 1, false},
                 {5555, false},
                 {INT32_MAX / 2, false},
                 {INT32_MAX, false}};
    for (const Case& c : cases) {
        std::unique_ptr<CQGImage> glow = layer->CreateGlowImage(picture.get(), 0xFF00FF00, c.radius, 2);
        ASSERT_EQ(glow != nullptr, c.made) << c.radius;
        if (glow) {
            EXPECT_EQ(glow->GetWidth(), 100 + 2 * c.radius);
            EXPECT_EQ(glow->GetHeight(), 50 + 2 * c.radius);
        }
    }
}
