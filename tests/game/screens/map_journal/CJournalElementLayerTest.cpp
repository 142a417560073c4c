/*
 * Plays newly collected journal entries through the layer that shows them: an entry arrives, waits
 * for the player, closes and leaves the layer idle, while a painting passes through without
 * waiting. An acquire call starts the run, and a click or the close button ends the wait. The
 * recording host collects the messages sent on the way, first the journal highlight and then the
 * closed event with the entry's id. The number of frame processors is compared with its value at
 * rest, which shows whether the temporary copies that fly across the screen have been removed.
 */
#include "game/screens/map_journal/CJournalElementLayer.h"

#include "AdventureSceneFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGImage.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"

namespace {

// The demo's element layer on the recording host screen, with the demo's journal data.
class JournalElement : public AdventureSceneFixture {
protected:
    void SetUp() override
    {
        AdventureSceneFixture::SetUp();
        profile->EnterScene("OSB");
        element = host->AddLayer(std::make_unique<CJournalElementLayer>("Data\\JournalElement.xml"));
        // Hidden is the layer's state at rest, so a test that finds it shown knows that an acquire
        // call did it.
        element->SetVisible(false);
        host->ActivateLayers(engine->GetGameTime());
        Frame(20);
        // Counted once the layer file's own animations are in place. Later counts are held against
        // this number, and one copy in flight makes it one higher.
        processors = Count();
    }
    int Count() const
    {
        int n = 0;
        for (auto* node = element->GetFrameProcessors().GetHead(); node; node = node->next)
            ++n;
        return n;
    }
    // The recorded sender field carries the message code. Filtering by it keeps the order of
    // sending, so back() is the latest message of that kind.
    std::vector<Report> Messages(int message) const
    {
        std::vector<Report> out;
        for (const Report& r : host->reports)
            if (r.sender == message)
                out.push_back(r);
        return out;
    }
    // Lets the element arrive: it then waits for the player.
    void Arrive()
    {
        // Long enough for the tested arrivals to finish. A failed ASSERT leaves just this helper,
        // so the calling test runs on.
        Frames(1200);
        ASSERT_EQ(element->GetState(), CJournalElementLayer::STATE_WAITING);
    }

    // Owned by the host, which took the layer over in SetUp.
    CJournalElementLayer* element = nullptr;
    int processors = 0;
};

} // namespace

TEST_F(JournalElement, APostcardArrivesWaitsForAClickAndLeavesForTheJournal)
{
    const int32_t postcard = Id("POSTCARD_OS");
    element->AcquirePostcard(postcard, 1.0f, 312, 184);
    EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_ARRIVING);
    EXPECT_TRUE(element->IsShown());
    // The journal opens on the hub of the scene where something was collected last.
    EXPECT_EQ(profile->GetState(ID_LAST_JOURNAL_SCENE), GetSceneIndex("OSB") + 1);

    // While it arrives a click anywhere is swallowed and closes nothing.
    Click(40, 700);
    EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_ARRIVING);
    // The highlight belongs to closing, so a swallowed click must not have sent it.
    EXPECT_TRUE(Messages(MSG_JOURNAL_HIGHLIGHT).empty());

    Arrive();
    CQGLayer* close = element->FindChild(BTN_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsShown());
    // The button's place depends on the kind of entry, here the point meant for postcards.
    EXPECT_EQ(close->GetX(), element->GetConstantPoint(POINT_BTN_CLOSE_POSTCARD).x);
    CQGAnimationEffect* effect = element->GetCurrentEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsVisibleNow());
    // While it waits the effect already holds the closing keyframes, so a click merely has to let
    // them run. The keyframe count is kept beside the table and has to change with it.
    const CQGKeyframeTable closeTable = element->GetAnimationSequence(AS_POSTCARD_CLOSE);
    ASSERT_TRUE(closeTable);
    EXPECT_EQ(effect->GetKeyframes(), closeTable);
    EXPECT_EQ(effect->GetKeyframeCount(), static_cast<int>(closeTable->size()));

    // A postcard with Background="2" is composed on the second plain postcard picture.
    ASSERT_NE(effect->GetImageObject(), nullptr);
    EXPECT_EQ(effect->GetContentWidth(), 300);
    EXPECT_EQ(effect->GetContentHeight(), 200);
    // Pixel (4, 4) shows the background near the corner. It must match the second plain picture
    // and differ from the first; without the second check two pictures alike at that point would
    // pass with the wrong one.
    CQGImage* plain = engine->GetDisplay()->GetImage(IMG_JOURNAL_POSTCARD2_NO_CORNERS);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(effect->GetImageObject()->Pixel(4, 4), plain->Pixel(4, 4));
    EXPECT_NE(effect->GetImageObject()->Pixel(4, 4),
              engine->GetDisplay()->GetImage(IMG_JOURNAL_POSTCARD1_NO_CORNERS)->Pixel(4, 4));

    // A click anywhere closes it: the journal button is told to light up, then the entry is gone.
    Click(100, 600);
    EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_CLOSING);
    EXPECT_FALSE(close->IsShown());
    EXPECT_EQ(Messages(MSG_JOURNAL_HIGHLIGHT), (std::vector<Report>{{MSG_JOURNAL_HIGHLIGHT, 0, 0, 750}}));
    // The highlight is sent as closing starts, the closed event not until the animation has ended
    // and the layer is idle.
    EXPECT_TRUE(Messages(MSG_JOURNAL_ITEM_CLOSED).empty());
    Frames(1000);
    EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_IDLE);
    EXPECT_FALSE(element->IsShown());
    EXPECT_EQ(Messages(MSG_JOURNAL_ITEM_CLOSED), (std::vector<Report>{{MSG_JOURNAL_ITEM_CLOSED, 0, 0, postcard}}));
    // The copy that flew is gone from the layer.
    EXPECT_EQ(Count(), processors);
}

TEST_F(JournalElement, TheCloseButtonClosesABrochureAndPicturesPlayThrough)
{
    const int32_t brochure = Id("BROCHURE_PA");
    element->AcquireBrochure(brochure, 0.5f, 400, 300);
    Arrive();
    EXPECT_EQ(element->GetCurrentEffect()->GetContentHeight(), 340);
    // The button's command closes the entry as a click does and returns true. BTN_OK below returns
    // false, because the layer does not handle it.
    EXPECT_TRUE(element->OnCommand(BTN_CLOSE));
    EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_CLOSING);
    Frames(1000);
    EXPECT_EQ(Messages(MSG_JOURNAL_ITEM_CLOSED).back().arg2, brochure);
    EXPECT_FALSE(element->OnCommand(BTN_OK));

    // A painting never waits: it lights the journal button at its keyframe 3 and goes.
    host->reports.clear();
    // A painting is named by its image id, which the effect shows directly and the closed event
    // reports.
    const int32_t painting = IMG_JOURNAL_PAINTING_PAF;
    element->AcquireJournalItem(painting, 1.0f, 780, 90);
    EXPECT_EQ(element->GetCurrentEffect()->GetImageId(), painting);
    EXPECT_EQ(element->GetCurrentEffect()->GetContentWidth(), 160);
    bool waited = false;
    // Steps 20 ms at a time and looks before each frame, so even a short wait would be noticed.
    // The limit of 4000 ms keeps a painting that never finishes from hanging the test; the closed
    // event expected below would then be missing.
    for (int t = 0; t < 4000 && element->GetState() != CJournalElementLayer::STATE_IDLE; t += 20) {
        waited |= element->GetState() == CJournalElementLayer::STATE_WAITING;
        Frame(20);
    }
    EXPECT_FALSE(waited);
    EXPECT_EQ(Messages(MSG_JOURNAL_HIGHLIGHT).size(), 1u);
    EXPECT_EQ(Messages(MSG_JOURNAL_ITEM_CLOSED), (std::vector<Report>{{MSG_JOURNAL_ITEM_CLOSED, 0, 0, painting}}));
    EXPECT_EQ(Count(), processors);
}

TEST_F(JournalElement, ARepeatedLetterArrivesWithItsOwnAnimationAgain)
{
    // The letter's effect comes from the layer file and is used itself, not copied. Waiting swaps
    // its keyframes for the closing ones, so they must be put back at the end, or the second round
    // would start with the closing sequence.
    auto* opening = dynamic_cast<CQGAnimationEffect*>(element->FindFrameProcessor(ANI_OPENING_LETTER_ACQUIRE));
    ASSERT_NE(opening, nullptr);
    const CQGKeyframeTable own = opening->GetKeyframes();
    const int ownCount = opening->GetKeyframeCount();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        element->AcquireLetter("1");
        EXPECT_EQ(element->GetCurrentEffect(), opening);
        EXPECT_EQ(opening->GetKeyframes(), own);
        Arrive();
        EXPECT_NE(opening->GetKeyframes(), own) << "it waits on its close sequence";
        Click(512, 400);
        Frames(1000);
        EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_IDLE);
        EXPECT_EQ(opening->GetKeyframes(), own);
        EXPECT_EQ(opening->GetKeyframeCount(), ownCount);
    }
    // Any value but "1" is the second letter; the closed event names the letter's animation.
    element->AcquireLetter("2");
    Arrive();
    element->OnCommand(BTN_CLOSE);
    Frames(1000);
    const std::vector<Report> closed = Messages(MSG_JOURNAL_ITEM_CLOSED);
    // Two rounds of the first letter and one of the second, since the reports are not cleared in
    // between.
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[0].arg2, ANI_OPENING_LETTER_ACQUIRE);
    EXPECT_EQ(closed[2].arg2, ANI_JULIA_LETTER_ACQUIRE);
}

TEST_F(JournalElement, AnEntryTheJournalDataLacksIsGoneAtOnce)
{
    // Nothing to show must not leave the scene waiting for a click that cannot come.
    element->AcquirePostcard(Id("POSTCARD_NOWHERE"), 1.0f, 0, 0);
    EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_IDLE);
    EXPECT_FALSE(element->IsShown());
    // The closed event is still sent, once, so whoever waits for it can go on.
    EXPECT_EQ(Messages(MSG_JOURNAL_ITEM_CLOSED).size(), 1u);
    EXPECT_EQ(Count(), processors);
}

TEST_F(JournalElement, ANewEntryTakesThePlaceOfOneStillShowing)
{
    element->AcquirePostcard(Id("POSTCARD_OS"), 1.0f, 312, 184);
    // Short enough that the postcard is still on its way when the brochure comes.
    Frames(200);
    element->AcquireBrochure(Id("BROCHURE_OS"), 1.0f, 312, 184);
    Frames(100);
    // One copy more than at rest: the postcard's was removed when the brochure's was added. Had
    // both stayed, the count would be two higher.
    EXPECT_EQ(Count(), processors + 1);
    Arrive();
    Click(500, 500);
    Frames(1000);
    EXPECT_EQ(Count(), processors);
    EXPECT_EQ(Messages(MSG_JOURNAL_ITEM_CLOSED).back().arg2, Id("BROCHURE_OS"));
}
