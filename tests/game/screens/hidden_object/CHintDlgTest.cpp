/*
 * Opens the tips of the hidden-object scenes and checks when each may open, how it closes and whom
 * it tells. A tip is pushed over the host screen, and pressing OK or clicking its spot sends a
 * closing report to the host and, for some tips, to the owner layer. Whether a tip was seen is
 * kept in the profile, so opening, saving and opening again must happen in that order. The offer
 * of relaxed mode takes over from a tip and reports in its own way.
 */
#include "game/screens/hidden_object/CHintDlg.h"

#include <vector>

#include "GameDataFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CRelaxedModeDlg.h"

namespace {

class Tip : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        AddPlayer("Tess");
        // The base layer takes over the listener; this pointer only watches its reports.
        scene = host->base->AddChild(std::make_unique<ListenerLayer>(), 0, 0);
    }
    // Runs the frames a tip needs to come up, then returns it, or null when another kind of screen
    // is on top.
    CHintDlg* Opened()
    {
        Frames(100);
        return dynamic_cast<CHintDlg*>(engine->GetTopScreen());
    }
    ListenerLayer* scene = nullptr;
};

} // namespace

TEST_F(Tip, EachTipOpensOncePerProfileAndTheClicksOneAgainAfterASave)
{
    ASSERT_TRUE(OpenTip(engine.get(), TipKind::FirstScene, scene));
    CHintDlg* tip = Opened();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetFadeState(), 0) << "shown without a fade";
    auto* pulse = dynamic_cast<CQGAnimationEffect*>(tip->m_tipLayer->FindFrameProcessor(ANI_HINT));
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->IsLooping());
    EXPECT_EQ(pulse->GetKeyframeCount(), 4);
    Press(tip->m_tipLayer, BTN_OK);
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_TIP_CLOSED, 0, BTN_OK, 0}}));
    EXPECT_EQ(scene->reports, (std::vector<Report>{{MSG_TIP_CLOSED, 0, BTN_OK, 0}}));
    EXPECT_FALSE(OpenTip(engine.get(), TipKind::FirstScene, scene)) << "once per profile";

    ASSERT_TRUE(OpenTip(engine.get(), TipKind::IncorrectClicks, scene));
    Press(Opened()->m_tipLayer, BTN_OK);
    // The list still holds the report of the first tip and has gained none from this one.
    EXPECT_EQ(scene->reports.size(), 1u) << "this tip tells no owner";
    EXPECT_FALSE(OpenTip(engine.get(), TipKind::IncorrectClicks, scene));
    ASSERT_TRUE(GetUserData()->Save());
    // Saving clears the mark of this tip but not that of the first scene, which is refused again
    // below.
    EXPECT_TRUE(OpenTip(engine.get(), TipKind::IncorrectClicks, scene)) << "its bit goes with every save";
    Frames(100);
    EXPECT_FALSE(OpenTip(engine.get(), TipKind::FirstScene, scene));
}

TEST_F(Tip, AClickOnTheSpotClosesAClickThroughTipAndPassesThePointOn)
{
    ASSERT_TRUE(OpenTip(engine.get(), TipKind::FirstCoin, scene));
    CHintDlg* tip = Opened();
    auto* spot = dynamic_cast<CHintClickLayer*>(tip->m_tipLayer);
    ASSERT_NE(spot, nullptr);
    // This rectangle lies wholly at negative coordinates, so it cannot take any part of the spot
    // away.
    EXPECT_EQ(spot->m_ignoreRect, (QGRect{-200, -200, -199, -199})) << "the file has no ignored part";
    Click(900, 700); // beside the spot: nothing
    Frames(200);
    EXPECT_EQ(engine->GetTopScreen(), tip);
    Click(50, 40);
    Frames(500);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_TIP_CLOSED, 0, MSG_TIP_CLOSED, 0}}));
    // The owner also gets the point, with x in the low 16 bits and y above them: 50 + 40 * 65536 =
    // 2621490. The host gets 0 in its place.
    EXPECT_EQ(scene->reports, (std::vector<Report>{{MSG_TIP_CLOSED, 0, MSG_TIP_CLOSED, 50 | (40 << 16)}}));
}

// Left and top edges belong to the spot, right and bottom ones do not: x = 110 is already outside.
// (55, 15) is in both rectangles and is refused, while (55, 35) lies below the ignored part.
TEST(TipSpot, TheIgnoredPartOfTheSpotTakesNoClick)
{
    CHintClickLayer layer("");
    layer.m_clickRect = QGRect{10, 10, 110, 60};
    layer.m_ignoreRect = QGRect{50, 10, 70, 30};
    EXPECT_TRUE(layer.TakesPoint(10, 10));
    EXPECT_FALSE(layer.TakesPoint(110, 20));
    EXPECT_FALSE(layer.TakesPoint(55, 15));
    EXPECT_TRUE(layer.TakesPoint(55, 35));
}

TEST_F(Tip, TheRelaxedOfferTakesTheTipsPlaceAndAnUntickedBoxChangesNothing)
{
    // The unticked pass must come first, because ticking switches relaxed mode on and the tip
    // would then make no offer.
    for (bool tick : {false, true}) {
        // Each pass compares the whole list, so the report of the pass before has to go.
        host->reports.clear();
        auto* tip = new CHintDlg("Data\\HintSFirstHintCoin.xml", nullptr, false, MSG_TIP_CLOSED);
        tip->m_offerRelaxed = true;
        PushDialog(tip);
        Press(tip->m_tipLayer, BTN_OK);
        auto* offer = dynamic_cast<CRelaxedModeDlg*>(engine->GetTopScreen());
        ASSERT_NE(offer, nullptr);
        if (tick)
            Press(offer->m_layer, CHECKBOX_RELAXEDMODE);
        Press(offer->m_layer, BTN_OK);
        EXPECT_EQ(GetUserData()->GetRelaxedMode(), tick);
        EXPECT_EQ(host->reports, (std::vector<Report>{{CHECKBOX_RELAXEDMODE, 0, tick ? 1 : 0, 0}}));
    }
    // Once relaxed, OK closes the tip itself.
    auto* tip = new CHintDlg("Data\\HintSFirstHintCoin.xml", nullptr, false, MSG_TIP_CLOSED);
    tip->m_offerRelaxed = true;
    PushDialog(tip);
    Press(tip->m_tipLayer, BTN_OK);
    EXPECT_EQ(engine->GetScreenCount(), 1);
}
