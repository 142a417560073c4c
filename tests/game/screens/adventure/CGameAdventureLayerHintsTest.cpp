// The hint request of the scene layer: its order of sources, what it costs, and the voice and
// subtitle of each hint.
#include <string>

#include "AdventureSceneFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/RandomNumbers.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "game/content/CUserData.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CCharacterTextLayer.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"

namespace {

class Hints : public AdventureSceneFixture {
protected:
    void SetUp() override
    {
        AdventureSceneFixture::SetUp();
        buttonsFile = "Data\\GameButtons.xml";
        Picture("IMG_TST_BACK", 1024, 768);
        Picture("IMG_TST_BOX", 100, 100);
        Set("TST_BACK", VISIBLE);
    }
    void OpenWithExits(int32_t boxState)
    {
        Set("TST_BOX", boxState);
        Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
             "<Object ID=\"TST_BOX\" x=\"500\" y=\"300\" ImageID=\"IMG_TST_BOX\"/>"
             "<Navigate Direction=\"PUZZLE\" Destination=\"BMH\" Type=\"ADVENTURE\" Left=\"800\" Top=\"200\""
             " Right=\"900\" Bottom=\"300\"/>"
             "<Navigate Direction=\"DOWN\" Destination=\"BMF\" Type=\"HOG\" Left=\"100\" Top=\"400\""
             " Right=\"200\" Bottom=\"500\"/>");
    }
    // Where the last hint flight goes, on the screen.
    QGPoint FlightTarget() const
    {
        const CQGAnimationEffect* flight = buttons->m_hintFlight;
        const CQGKeyframe& last = flight->GetKeyframe(flight->GetKeyframeCount() - 1);
        return QGPoint{flight->m_offsetX + last.x, buttons->m_layerTop + flight->m_offsetY + last.y};
    }
    // The text of the hint's subtitle; empty when none shows.
    std::string Subtitle() const
    {
        auto* text = dynamic_cast<CCharacterTextLayer*>(top->FindChild(SUBTITLE_LAYER));
        if (!text || !text->m_pages || text->m_pages->values.empty())
            return "";
        return text->m_pages->values[0].c_str();
    }
    // Lets the hint's subtitle run out, so that the next hint is given.
    void WaitForSubtitle() { Frames(4000, 100); }
};

} // namespace

TEST_F(Hints, ExitsComeFirstOncePerVisitThenTheSearch)
{
    OpenWithExits(ACTIVE);
    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_TRUE(layer->m_hogExitHinted);
    EXPECT_EQ(FlightTarget(), (QGPoint{150, 450}));
    EXPECT_EQ(buttons->m_hintFlight->m_notifyParameter, -1);
    // While the hint's subtitle shows, no other hint is given.
    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_FALSE(layer->m_puzzleExitHinted);
    WaitForSubtitle();

    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_TRUE(layer->m_puzzleExitHinted);
    EXPECT_EQ(FlightTarget(), (QGPoint{850, 250}));
    WaitForSubtitle();

    // The object to pick up costs a coin.
    EXPECT_TRUE(layer->RequestHint(false));
    EXPECT_EQ(FlightTarget(), (QGPoint{550, 350}));
    EXPECT_EQ(buttons->m_hintFlight->m_notifyParameter, Id("TST_BOX"));
}

TEST_F(Hints, WithTheSkipButtonUpTheHelpShowsForFree)
{
    OpenWithExits(ACTIVE);
    EXPECT_FALSE(layer->RequestHint(true));
    EXPECT_FALSE(layer->m_hogExitHinted);
    EXPECT_EQ(Subtitle(), "");
}

TEST_F(Hints, NothingToFindPointsAtAnExitEvenWhenHintedElseTheNoneVoice)
{
    OpenWithExits(VISIBLE);
    layer->m_hogExitHinted = layer->m_puzzleExitHinted = true;
    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_EQ(FlightTarget(), (QGPoint{150, 450}));
    WaitForSubtitle();

    // With a zoom view open no exit is pointed at, and the voice says there is nothing to do.
    layer->m_openPopupId = Id("TST_SOMEPOPUP");
    layer->m_hogExitHinted = layer->m_puzzleExitHinted = false;
    buttons->m_hintFlight->SetKeyframes(CQGKeyframeTable{});
    SeedRandomNumbers(7);
    const int n = RandomNumber() % 3;
    SeedRandomNumbers(7);
    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_FALSE(layer->m_hogExitHinted);
    EXPECT_FALSE(layer->m_puzzleExitHinted);
    EXPECT_EQ(buttons->m_hintFlight->GetKeyframeCount(), 0);
    const char* none[] = {"Nothing more to do here for now.", "Try somewhere else.", "Look around the house."};
    EXPECT_EQ(Subtitle(), none[n]);
    layer->m_openPopupId = -1;
}

// The subtitle goes with the voice: voice n of a kind is the kind's file n.
TEST_F(Hints, EachVoiceHasItsOwnSubtitleAndReplacesTheOneShowing)
{
    OpenWithExits(VISIBLE);
    const char* use[] = {"Use something you carry there.", "What you carry fits here.",
                         "Try one of your things on it."};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SeedRandomNumbers(seed);
        const int n = RandomNumber() % 3;
        SeedRandomNumbers(seed);
        layer->PlayHintVoice(HINT_USE);
        Frame(20);
        EXPECT_EQ(Subtitle(), use[n]) << seed;
        int subtitles = 0;
        for (const auto& child : top->GetChildren())
            subtitles += child->GetId() == SUBTITLE_LAYER;
        EXPECT_EQ(subtitles, 1);
    }
}

// An item to use: the flight starts over its slot, which the bar scrolls into view.
TEST_F(Hints, AUseHintFliesFromTheItemsSlot)
{
    for (const char* item : {"INV_SUNDIAL", "INV_HOURGLASS", "INV_POCKETWATCH", "INV_PENDULUMCLOCK", "INV_KETTLE",
                             "INV_SCROLL", "INV_STARCHART", "INV_PORTRAIT", "INV_FERRYTOKEN", "INV_BOXKEY",
                             "INV_OILCAN", "INV_BRASSKEY"})
        profile->AddInventoryItem(Id(item), 1);
    Picture("IMG_TST_FUSEBOX", 90, 120);
    Set("BMB_FUSEBOX", ACTIVE_PUZZLE);
    Set("INV_BRASSKEY", INVENTORY);
    profile->SetGlobal(Id("SCENE"), Id("BMB"));
    Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
         "<Object ID=\"BMB_FUSEBOX\" x=\"820\" y=\"250\" ImageID=\"IMG_TST_FUSEBOX\"/>");
    EXPECT_TRUE(layer->RequestHint(false));
    ASSERT_EQ(buttons->m_hintFlight->GetKeyframeCount(), 6);
    EXPECT_EQ(bar->m_scroll, 2);
    const CQGKeyframe& slot = buttons->m_hintFlight->GetKeyframe(2);
    EXPECT_EQ(buttons->m_hintFlight->m_offsetX + slot.x, 219 + 65 * 9);
    EXPECT_EQ(FlightTarget(), (QGPoint{865, 310}));
}
