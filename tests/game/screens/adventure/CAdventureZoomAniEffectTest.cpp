#include "game/screens/adventure/CAdventureZoomAniEffect.h"

#include <memory>

#include "GameScreenFixture.h"
#include "engine/display/CQGImage.h"
#include "tests/engine/display/DrawRecorder.h"

namespace {

struct Fill {
    int alpha;
    QGRect rect;
    uint32_t colour;
};

using AdventureZoom = GameScreenFixture;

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
    DrawRecorder recorder(*engine->GetDisplay());
    recorder.onDraw = [&](const CQGDrawCall& call) {
        if (call.kind == CQGDrawCall::Kind::Fill)
            fills.push_back({call.alpha, call.rect, call.colour});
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
