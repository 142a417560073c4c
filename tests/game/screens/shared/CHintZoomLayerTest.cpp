/*
 * Tests the layer that enlarges the scene around a focus point and shows a caption with it. Two
 * tests check the arithmetic for the offset and the caption's place; the others run a zoom on the
 * host frame by frame. ShowZoom starts it, StopZoom or a captured click starts the way back, and
 * the end message follows once that is done. The zoom acts through the engine's view transform,
 * which must be off again afterwards.
 */
#include "game/screens/shared/CHintZoomLayer.h"

#include <memory>

#include "GameScreenFixture.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"

TEST(CHintZoomLayerMath, OffsetsAreClampedSoTheZoomStillCoversTheScreen)
{
    struct Case {
        int fx, fy;
        int ox, oy;
    };
    // The offset pulls the focus towards the middle as far as the edges allow. At 100 the left
    // edge allows 0.4 * 100, which is just under 40 in float and gives 39; at 900 the right edge
    // allows 0.4 * 124 = 49.6, hence -49.
    const Case cases[] = {{100, 100, 39, 39}, {900, 600, -49, -67}, {512, 384, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CHintZoomLayer::ClampOffset(512, c.fx, 1024, 1.4f), c.ox) << c.fx;
        EXPECT_EQ(CHintZoomLayer::ClampOffset(384, c.fy, 768, 1.4f), c.oy) << c.fy;
    }
}

TEST(CHintZoomLayerMath, CaptionStaysInsideTheScreen)
{
    // The caption reaches 150 to either side of its anchor and keeps 10 pixels from the edge, so
    // anchors are held between 160 and 1024 - 160 = 864.
    EXPECT_EQ(CHintZoomLayer::CaptionAnchorX(50, 150), 160);
    EXPECT_EQ(CHintZoomLayer::CaptionAnchorX(500, 150), 500);
    EXPECT_EQ(CHintZoomLayer::CaptionAnchorX(1000, 150), 864);
}

namespace {

class HintZoom : public GameScreenFixture {
protected:
    void SetUp() override
    {
        GameScreenFixture::SetUp();
        zoom = host->AddLayer(std::make_unique<CHintZoomLayer>());
        // The layer joins after the base set-up has run, so the layers are activated by hand
        // before the first frame.
        host->ActivateLayers(engine->GetGameTime());
        Frame(20);
    }
    CHintZoomLayer* zoom = nullptr;
};

} // namespace

TEST_F(HintZoom, ZoomsInHoldsAndZoomsOutWithItsEndMessage)
{
    EXPECT_EQ(zoom->ShowZoom(true, "Look here", 7, 1.4f, 1.4f, false, 100, 100), 180);
    EXPECT_EQ(zoom->m_captionAlign, ALIGN_TOP);
    Frames(600);
    ASSERT_TRUE(zoom->IsZooming());
    // Fully zoomed in: a logical point p shows at s (p - F) + F + Q.
    const CQGMatrix& view = engine->GetViewMatrix();
    EXPECT_NEAR(view.a(), 1.4f, 1e-4);
    // F is the focus 100 and Q the offset 39, so the scene's left edge lands at -40 + 39 = -1,
    // just outside the screen.
    EXPECT_NEAR(view.tx(), -0.4f * 100 + 39, 1e-2);
    // The caption shows unscaled with its anchor moved by the offset.
    CQGMatrix shown;
    // The view would enlarge the caption as well, so m_captionMatrix has to cancel the 1.4; the
    // product of both is what is seen.
    CQGMatrix::Multiply(shown, view, zoom->m_captionMatrix);
    EXPECT_NEAR(shown.a(), 1.0f, 1e-4);
    EXPECT_NEAR(shown.tx(), 100 + 39, 1e-2);
    EXPECT_NEAR(shown.ty(), 180 + 39, 1e-2);

    host->reports.clear();
    zoom->StopZoom();
    Frames(600);
    EXPECT_FALSE(zoom->IsZooming());
    EXPECT_FALSE(engine->GetDisplay()->IsViewTransformOn());
    ASSERT_EQ(host->reports.size(), 1u);
    EXPECT_EQ(host->reports[0], (Report{MSG_HINT_ZOOM_ENDED, 0, 0, 7}));
}

TEST_F(HintZoom, StopIsIgnoredWhenClosedOrZoomingOutAndCodeMinusOneSendsNothing)
{
    zoom->StopZoom();
    EXPECT_FALSE(zoom->m_active);
    EXPECT_EQ(zoom->ShowZoom(false, "Low", -1, 1.4f, 1.4f, false, 900, 600), 520);
    EXPECT_EQ(zoom->m_captionAlign, ALIGN_BOTTOM);
    Frames(600);
    zoom->StopZoom();
    Frames(100);
    // Copied on the way out, before the second stop. A stop that was not ignored would begin the
    // way out anew and change the keyframes or their start.
    const CQGKeyframeTable out = zoom->m_zoomEffect->GetKeyframes();
    const int keyStart = zoom->m_zoomEffect->m_keyStart;
    zoom->StopZoom();
    EXPECT_EQ(zoom->m_zoomEffect->GetKeyframes(), out);
    EXPECT_EQ(zoom->m_zoomEffect->m_keyStart, keyStart);
    host->reports.clear();
    Frames(600);
    EXPECT_TRUE(host->reports.empty());
}

TEST_F(HintZoom, ACapturingZoomTakesTheClickAndClosesOnIt)
{
    zoom->ShowZoom(true, "", 3, 1.4f, 1.4f, false, 512, 384);
    Frames(600);
    // The click lands well away from the focus at 512, 384, and StopZoom is not called: the click
    // itself has to start the way out.
    Click(40, 700);
    Frames(600);
    EXPECT_FALSE(zoom->IsZooming());
    EXPECT_EQ(host->reports.back(), (Report{MSG_HINT_ZOOM_ENDED, 0, 0, 3}));
}

// A screen switched away while zoomed leaves the view as it was before the zoom.
TEST_F(HintZoom, GoingAwayClearsTheViewTransform)
{
    zoom->ShowZoom(false, "", -1, 1.6f, 1.6f, true, 200, 600);
    Frames(300);
    ASSERT_TRUE(engine->GetDisplay()->IsViewTransformOn());
    // The screens go while the zoom is still on and without StopZoom, so the layer must switch the
    // transform off as it leaves.
    engine->DeleteAllScreens(false);
    EXPECT_FALSE(engine->GetDisplay()->IsViewTransformOn());
}
