#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "tests/engine/display/DrawRecorder.h"

// Text effects measure with their font and draw a cached picture of the text, made again
// only when the text changes.
class EffectText : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        const std::string metrics = "H:20,0,0,4,1,0\nS:0x41,10,6\n"; // 'A' 10 wide, 'B' 6
        font.ParseBitmapFont(metrics.data(), metrics.size());
        recorder = std::make_unique<DrawRecorder>(*engine->GetDisplay());
        recorder->onDraw = [this](const CQGDrawCall& call) {
            if (call.kind == CQGDrawCall::Kind::Image)
                drawn.push_back({call.image, call.image ? call.image->width : -1, call.alpha});
        };
    }
    void TearDown() override
    {
        recorder.reset();
        EffectFixture::TearDown();
    }

    CQGImageText font;
    std::unique_ptr<DrawRecorder> recorder;
    struct Drawn {
        const CQGImage* picture; // compared only: a dropped picture is deleted
        int width;
        int alpha;
    };
    std::vector<Drawn> drawn;
};

TEST_F(EffectText, CachedPictureFollowsTheText)
{
    CQGKeyframe pose;
    pose.alpha = 200;
    auto* effect = new CQGAnimationEffect;
    effect->SetKeyframes({pose});
    effect->SetTextContent(&font);
    effect->SetContentSize(0, 20);
    layer->AddFrameProcessor(std::unique_ptr<CQGAnimationEffect>(effect), true);
    effect->SetText("AA");
    EXPECT_EQ(effect->GetContentWidth(), 20);
    EXPECT_TRUE(effect->IsPivotAtPosition());
    effect->Start();
    effect->Draw();
    effect->Draw();
    effect->SetText("A");
    effect->Draw();
    ASSERT_EQ(drawn.size(), 3u);
    // A picture made again would be made while the cached one still lives, at another address.
    EXPECT_EQ(drawn[1].picture, drawn[0].picture) << "the same text draws the cached picture";
    EXPECT_EQ(drawn[0].width, 20);
    EXPECT_EQ(drawn[0].alpha, 200);
    EXPECT_EQ(drawn[2].width, 10) << "a new text makes a new picture";
    EXPECT_EQ(drawn[2].alpha, 200);

    effect->SetText(nullptr); // an empty text draws nothing
    effect->Draw();
    EXPECT_EQ(drawn.size(), 3u);
}
