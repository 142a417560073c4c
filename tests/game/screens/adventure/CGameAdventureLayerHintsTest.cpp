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

// The tests read a hint from three sides: the return value says whether it costs a coin, the
// button layer's flight shows where it points, and the subtitle shows which voice was chosen.
class Hints : public AdventureSceneFixture {
protected:
    void SetUp() override
    {
        AdventureSceneFixture::SetUp();
        // Set before a test calls Open, since these tests look into the button layer for its hint
        // flight.
        buttonsFile = "Data\\GameButtons.xml";
        Picture("IMG_TST_BACK", 1024, 768);
        Picture("IMG_TST_BOX", 100, 100);
        Set("TST_BACK", VISIBLE);
    }
    // The three possible targets have distinct centres: the box (550, 350), the puzzle exit (850,
    // 250) and the hog exit (150, 450). With ACTIVE the box is something to find; with VISIBLE it
    // is mere scenery.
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
        // Keyframes are relative to the effect's offset, and the effect to its layer. Only the
        // vertical part needs the layer's top added to become a screen position.
        return QGPoint{flight->GetOffsetX() + last.x, buttons->m_layerTop + flight->GetOffsetY() + last.y};
    }
    // The text of the hint's subtitle; empty when none shows.
    std::string Subtitle() const
    {
        // FindChild may give null, which dynamic_cast passes on, so the next test covers both a
        // missing layer and one of another type.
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
    // The hog exit wins although the scene lists the puzzle exit before it.
    EXPECT_TRUE(layer->IsHogExitHinted());
    // The middle of the exit's rectangle: (100 + 200) / 2 = 150 and (400 + 500) / 2 = 450.
    EXPECT_EQ(FlightTarget(), (QGPoint{150, 450}));
    // A flight to an exit carries -1, while one to an object carries that object's id, as the last
    // line of this test shows.
    EXPECT_EQ(buttons->m_hintFlight->GetNotifyParameter(), -1);
    // While the hint's subtitle shows, no other hint is given.
    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_FALSE(layer->IsPuzzleExitHinted());
    WaitForSubtitle();

    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_TRUE(layer->IsPuzzleExitHinted());
    EXPECT_EQ(FlightTarget(), (QGPoint{850, 250}));
    WaitForSubtitle();

    // The object to pick up costs a coin.
    EXPECT_TRUE(layer->RequestHint(false));
    EXPECT_EQ(FlightTarget(), (QGPoint{550, 350}));
    EXPECT_EQ(buttons->m_hintFlight->GetNotifyParameter(), Id("TST_BOX"));
}

TEST_F(Hints, WithTheSkipButtonUpTheHelpShowsForFree)
{
    OpenWithExits(ACTIVE);
    // The argument says that the skip button is up. The request then returns before any exit is
    // marked as hinted, and no hint subtitle appears.
    EXPECT_FALSE(layer->RequestHint(true));
    EXPECT_FALSE(layer->IsHogExitHinted());
    EXPECT_EQ(Subtitle(), "");
}

TEST_F(Hints, NothingToFindPointsAtAnExitEvenWhenHintedElseTheNoneVoice)
{
    OpenWithExits(VISIBLE);
    // Both exits are pointed at once this visit.
    EXPECT_FALSE(layer->RequestHint(false));
    WaitForSubtitle();
    EXPECT_FALSE(layer->RequestHint(false));
    WaitForSubtitle();
    ASSERT_TRUE(layer->IsHogExitHinted() && layer->IsPuzzleExitHinted());
    EXPECT_FALSE(layer->RequestHint(false));
    // The third request starts again at the hog exit and stays free, because there is no object to
    // charge for.
    EXPECT_EQ(FlightTarget(), (QGPoint{150, 450}));
}

TEST_F(Hints, WithAZoomViewOpenNoExitIsPointedAtAndTheVoiceSaysThereIsNothingToDo)
{
    // The round zoom view is open from the start: its state is visible.
    Picture("IMG_TST_INSIDE", 300, 300);
    Set("TST_BOX", VISIBLE);
    Set("TST_INSIDE", VISIBLE);
    Set("TST_VIEW", VISIBLE);
    Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
         "<Object ID=\"TST_BOX\" x=\"500\" y=\"300\" ImageID=\"IMG_TST_BOX\"/>"
         "<Popup ID=\"TST_VIEW\" x=\"362\" y=\"134\">"
         "<Object ID=\"TST_INSIDE\" x=\"362\" y=\"134\" ImageID=\"IMG_TST_INSIDE\"/></Popup>"
         "<Navigate Direction=\"PUZZLE\" Destination=\"BMH\" Type=\"ADVENTURE\" Left=\"800\" Top=\"200\""
         " Right=\"900\" Bottom=\"300\"/>"
         "<Navigate Direction=\"DOWN\" Destination=\"BMF\" Type=\"HOG\" Left=\"100\" Top=\"400\""
         " Right=\"200\" Bottom=\"500\"/>");
    Frames(400);
    ASSERT_EQ(layer->GetOpenPopupId(), Id("TST_VIEW"));
    // Emptied so that a flight made by the request would show up as a keyframe count above 0.
    buttons->m_hintFlight->SetKeyframes(CQGKeyframeTable{});
    // Seeding, drawing once and seeding again predicts the voice: the request then draws the same
    // number. This holds only while the voice is the first random draw the request makes.
    SeedRandomNumbers(7);
    const int n = RandomNumber() % 3;
    SeedRandomNumbers(7);
    EXPECT_FALSE(layer->RequestHint(false));
    EXPECT_FALSE(layer->IsHogExitHinted());
    EXPECT_FALSE(layer->IsPuzzleExitHinted());
    EXPECT_EQ(buttons->m_hintFlight->GetKeyframeCount(), 0);
    const char* none[] = {"Nothing more to do here for now.", "Try somewhere else.", "Look around the house."};
    EXPECT_EQ(Subtitle(), none[n]);
}

// The subtitle goes with the voice: voice n of a kind is the kind's file n.
TEST_F(Hints, EachVoiceHasItsOwnSubtitleAndReplacesTheOneShowing)
{
    OpenWithExits(VISIBLE);
    const char* use[] = {"Use something you carry there.", "What you carry fits here.",
                         "Try one of your things on it."};
    // No pause is made between the seeds, so each voice has to push out the subtitle of the one
    // before; the count of 1 below checks that.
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
    // Twelve items with the brass key last, at index 11, so that the bar must scroll before the
    // key's slot can be seen.
    for (const char* item : {"INV_SUNDIAL", "INV_HOURGLASS", "INV_POCKETWATCH", "INV_PENDULUMCLOCK", "INV_KETTLE",
                             "INV_SCROLL", "INV_STARCHART", "INV_PORTRAIT", "INV_FERRYTOKEN", "INV_BOXKEY",
                             "INV_OILCAN", "INV_BRASSKEY"})
        profile->AddInventoryItem(Id(item), 1);
    Picture("IMG_TST_FUSEBOX", 90, 120);
    Set("BMB_FUSEBOX", ACTIVE_PUZZLE);
    Set("INV_BRASSKEY", INVENTORY);
    // Set before Open, so that the scene counts as BMB, where the fuse box belongs.
    profile->SetGlobal(Id("SCENE"), Id("BMB"));
    Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
         "<Object ID=\"BMB_FUSEBOX\" x=\"820\" y=\"250\" ImageID=\"IMG_TST_FUSEBOX\"/>");
    EXPECT_TRUE(layer->RequestHint(false));
    // Guards the access to keyframe 2, which is the point over the item's slot.
    ASSERT_EQ(buttons->m_hintFlight->GetKeyframeCount(), 6);
    EXPECT_EQ(bar->GetScroll(), 2);
    const CQGKeyframe& slot = buttons->m_hintFlight->GetKeyframe(2);
    // Scrolled by 2, the key at index 11 sits in cell 9. Cells are 65 wide and start at 219, which
    // gives 219 + 585 = 804.
    EXPECT_EQ(buttons->m_hintFlight->GetOffsetX() + slot.x, 219 + 65 * 9);
    // The centre of the fuse box: 820 + 90 / 2 = 865 and 250 + 120 / 2 = 310.
    EXPECT_EQ(FlightTarget(), (QGPoint{865, 310}));
}
