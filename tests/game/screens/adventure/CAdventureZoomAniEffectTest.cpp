#include "game/screens/adventure/CAdventureZoomAniEffect.h"

#include <memory>

#include "GameScreenFixture.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/LayerDisplayCalls.h"

namespace {

struct Fill {
    int alpha;
    QGRect rect;
    uint32_t colour;
};

class AdventureZoom : public GameScreenFixture {
protected:
    void TearDown() override
    {
        ResetLayerDisplayCalls();
        GameScreenFixture::TearDown();
    }
};

} // namespace

TEST_F(AdventureZoom, TheScreenBehindIsDimmedWithTheEffect)
{
    auto* scene = new CQGLayer("Data\\Adventures\\Common.xml");
    ASSERT_NE(scene->GetContent(), nullptr);
    host->AddLayer(std::unique_ptr<CQGLayer>(scene));
    scene->Activate(engine->GetGameTime());
    auto* open = dynamic_cast<CQGAnimationEffect*>(scene->FindFrameProcessor(ANI_OPEN_ZOOM));
    ASSERT_NE(open, nullptr);
    auto* zoom = new CAdventureZoomAniEffect(*open);
    zoom->SetImagePointer(CQGImage::NewOffscreen32(300, 300).release(), true);
    zoom->SetOffset(362, 190);
    scene->InsertFrameProcessorBefore(std::unique_ptr<CAdventureZoomAniEffect>(zoom), open);

    std::vector<Fill> fills;
    LayerDisplayCalls& calls = GetLayerDisplayCalls();
    auto fill = calls.fillRectAlpha;
    calls.fillRectAlpha = [&](int alpha, const QGRect& r, uint32_t colour) {
        fills.push_back({alpha, r, colour});
        fill(alpha, r, colour);
    };
    zoom->Start();
    Frames(600);
    ASSERT_FALSE(fills.empty());
    // At the end of the opening the effect is at 255 and the screen under it at 176.
    const Fill& last = fills.back();
    EXPECT_EQ(last.alpha, 176);
    EXPECT_EQ(last.rect, (QGRect{0, 0, 1024, 768}));
    EXPECT_EQ(last.colour, 0u);
    // On the way there the dimming grows with the effect.
    EXPECT_LT(fills.front().alpha, 176);

    // Drawn directly at some alpha: the dimming is 176 / 255 of it.
    fills.clear();
    zoom->DrawCustom(CQGMatrix(), 128);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].alpha, 128 * 176 / 255);
}
