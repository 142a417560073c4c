#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/LayerDisplayCalls.h"

// Text effects measure with their font and draw a cached picture of the text, made again
// only when the text changes.
class EffectText : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        const std::string metrics = "H:20,0,0,4,1,0\nS:0x41,10,6\n"; // 'A' 10 wide, 'B' 6
        font.ParseBitmapFont(metrics.data(), metrics.size());
        LayerDisplayCalls& calls = GetLayerDisplayCalls();
        calls.createOffscreenImage = [this](int w, int h) {
            auto* image = new CQGImage;
            image->width = w;
            image->height = h;
            image->bitsPerPixel = 32;
            image->AllocatePixels();
            ++made;
            return std::unique_ptr<CQGImage>(image);
        };
        calls.drawImage = [this](int, int, CQGImage* image, int alpha, const QGRect*, const QGRect*,
                                 const CQGMatrix*) {
            drawn.push_back({image ? image->width : -1, alpha});
            return QGRect{};
        };
    }
    void TearDown() override
    {
        ResetLayerDisplayCalls();
        EffectFixture::TearDown();
    }

    CQGImageText font;
    int made = 0;
    std::vector<std::pair<int, int>> drawn; // width of the drawn picture, alpha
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
    EXPECT_EQ(made, 1);
    effect->SetText("A");
    effect->Draw();
    EXPECT_EQ(made, 2);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], (std::pair<int, int>{20, 200}));
    EXPECT_EQ(drawn[2], (std::pair<int, int>{10, 200}));

    effect->SetText(nullptr); // an empty text draws nothing
    effect->Draw();
    EXPECT_EQ(drawn.size(), 3u);
}
