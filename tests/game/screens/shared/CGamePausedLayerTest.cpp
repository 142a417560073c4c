#include "game/screens/shared/CGamePausedLayer.h"

#include "GameScreenFixture.h"

namespace {

class PausedLayer : public GameScreenFixture {};

struct DimCase {
    int duration;
    int elapsed;
    int remaining;
};

} // namespace

TEST(PausedLayerDimming, RemainingFallsLinearlyAndIsClampedOnBothSides)
{
    const DimCase cases[] = {
        {500, 0, 220},    {500, 250, 110}, {500, 499, 1}, {500, 500, 0}, {500, 100000, 0},
        {500, -40, 220},  // a clock before the start does not wrap
        {0, 0, 0},        // no duration: the target at once
        {-5, 10, 0},
    };
    for (const DimCase& c : cases)
        EXPECT_EQ(CGamePausedLayer::Remaining(220, c.duration, c.elapsed), c.remaining)
            << c.duration << " ms at " << c.elapsed;
}

TEST_F(PausedLayer, TheSceneDarkensTo110AtHalfTimeAnd220FromTheEndOnEvenUnderADialog)
{
    auto* layer = host->base->AddChild(std::make_unique<CGamePausedLayer>(), 0, 0);
    layer->SetVisible(false);
    Frame(20);
    layer->StartDim(220, 500);
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_EQ(layer->GetAlpha(), 0);
    // The scene is disabled under the menu; the layer's clock goes on.
    host->SetActive(true, false);
    Frames(240);
    Frame(10);
    EXPECT_EQ(layer->GetAlpha(), 110);
    Frames(250);
    EXPECT_EQ(layer->GetAlpha(), 220);
    Frames(1000);
    EXPECT_EQ(layer->GetAlpha(), 220) << "it stays";
    layer->Hide();
    EXPECT_FALSE(layer->IsVisible());

    layer->StartDim(220, 0);
    Frame(20);
    EXPECT_EQ(layer->GetAlpha(), 220);
}
