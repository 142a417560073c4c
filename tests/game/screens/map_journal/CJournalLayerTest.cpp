/*
 * Opens the journal over the demo's content and checks which pages it holds, where it opens, its
 * texts and the rendered page image. Pages follow the unlocked hubs, and the last journal scene in
 * the profile selects the first one shown. The tests set states and then open the journal anew,
 * because a journal already open is not expected to follow them. Opening closes the previous
 * journal, so layer pointers from an earlier call must not be used afterwards. Picture checks
 * compare sampled pixels of two renderings inside chosen rectangles.
 */
#include "game/screens/map_journal/CJournalLayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdventureSceneFixture.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayerItem.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/map_journal/CJournalScreen.h"
#include "game/screens/shared/LayerGroupItem.h"
#include "game/screens/shared/LayerTextItem.h"

namespace {

// The demo's journal over the demo's map and event table, opened on the host screen as the
// scenes open it.
class Journal : public AdventureSceneFixture {
protected:
    void SetUp() override
    {
        AdventureSceneFixture::SetUp();
        Set("STATE_TABLE_LOADED", STATE_TRUE);
    }
    // Closes the journal of an earlier call first, so a test can change states and call this
    // again. The returned layer belongs to the new screen and is valid until the next Open or
    // Close.
    CJournalLayer* Open()
    {
        Close();
        auto made = std::make_unique<CJournalScreen>("OSB", false);
        screen = made.get();
        engine->PushScreen(std::move(made), false, false, false);
        Frames(100);
        EXPECT_EQ(engine->GetTopScreen(), screen);
        return screen->m_journalLayer;
    }
    void Close()
    {
        // The pointer is compared with the top screen before it is used, so a journal that has
        // already gone is not touched.
        if (screen && engine->GetTopScreen() == screen) {
            screen->OnCommand(BTN_CLOSE);
            // Leaves time for the screen to go before the next one is pushed or the host is
            // checked.
            Frames(600);
        }
        screen = nullptr;
    }
    static std::string Text(CJournalLayer* journal, int32_t id)
    {
        // A missing item gives a text of its own, so the comparison fails with a readable message
        // and no null pointer is followed.
        CQGLayerItemText* item = FindTextItem(journal->GetContent(), id);
        return item ? item->text.c_str() : "<none>";
    }
    // Every fourth pixel of the page as it was rendered.
    static std::vector<uint32_t> Snapshot(CJournalLayer* journal)
    {
        // Row by row, 1024 / 4 = 256 samples in each of 768 / 4 = 192 rows. Changed computes its
        // index from this layout, so the two must change together.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 768; y += 4)
            for (int x = 0; x < 1024; x += 4)
                pixels.push_back(journal->m_pageImage->Pixel(x, y));
        return pixels;
    }
    // How many of those pixels inside the rectangle differ between two renderings.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const QGRect& r)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; y += 4)
            for (int x = r.left; x < r.right; x += 4) {
                // Point (40, 8) is sample 2 * 256 + 10 = 522. Coordinates that are not multiples
                // of four round down to the sample before them. The rectangle has to lie within
                // the 1024 x 768 page, as the index is not checked.
                const size_t i = size_t(y / 4) * 256 + size_t(x / 4);
                n += a[i] != b[i] ? 1 : 0;
            }
        return n;
    }

    CJournalScreen* screen = nullptr;
};

} // namespace

TEST_F(Journal, ItHoldsThePagesOfTheUnlockedHubsNumberedAsTheyStand)
{
    // Pages are given by their fixed page numbers, which have gaps while hubs are locked.
    struct Case {
        std::vector<const char*> flags;
        std::vector<int32_t> pages;
    };
    const Case cases[] = {
        {{}, {0}},
        {{"BMB_LETTER_READ"}, {0, 1, 9}},
        {{"BMB_LETTER_READ", "BMH_WIREPUZZLE_COMPLETED"}, {0, 1, 4, 9}},
        {{"BMB_LETTER_READ", "BMH_WIREPUZZLE_COMPLETED", "PAB_DIARY_READ"}, {0, 1, 4, 5, 9}},
    };
    for (const Case& c : cases) {
        // The profile is kept from case to case and no flag is taken back. Each case repeats the
        // earlier flags, so its row states the full condition for its pages.
        for (const char* flag : c.flags)
            Set(flag, STATE_TRUE);
        CJournalLayer* journal = Open();
        ASSERT_NE(journal, nullptr);
        EXPECT_EQ(journal->m_pages, c.pages) << c.flags.size();
        // A new profile opens on the entrance hall's hub, the first page.
        EXPECT_EQ(journal->m_position, 0);
        EXPECT_FALSE(journal->FindChild(BTN_LEFTARROW)->IsShown());
        // Arrows follow the position in the list, not the page number: at position 0 there is
        // nothing to the left, and something to the right only if a second page exists.
        EXPECT_EQ(journal->FindChild(BTN_RIGHTARROW)->IsShown(), c.pages.size() > 1);
    }
    Close();
    EXPECT_EQ(engine->GetTopScreen(), host);
}

TEST_F(Journal, ItOpensWhereSomethingWasCollectedAndRemembersTheLastPageTurnedTo)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    Set("BMH_WIREPUZZLE_COMPLETED", STATE_TRUE);
    profile->SetState(ID_LAST_JOURNAL_SCENE, GetSceneIndex("PAB") + 1);
    // A copy of the states from before opening. Comparing whole maps later also finds changes to
    // states the test does not name.
    const std::map<int32_t, int32_t> before = profile->GetStates();

    CJournalLayer* journal = Open();
    ASSERT_EQ(journal->m_pages, (std::vector<int32_t>{0, 1, 4, 9}));
    // PAB belongs to page 9, which stands at position 3, the last in this list. That is why the
    // right arrow is hidden here.
    EXPECT_EQ(journal->GetCurrentPage(), 9);
    EXPECT_TRUE(journal->FindChild(BTN_LEFTARROW)->IsShown());
    EXPECT_FALSE(journal->FindChild(BTN_RIGHTARROW)->IsShown());
    // At the end a turn does nothing; a turn back writes where the journal opens next time.
    EXPECT_TRUE(journal->OnCommand(BTN_RIGHTARROW));
    // The command at the end still returns true: it counts as handled even though no page is
    // turned and no state is written.
    EXPECT_EQ(journal->GetCurrentPage(), 9);
    EXPECT_EQ(profile->GetStates(), before);
    EXPECT_TRUE(journal->OnCommand(BTN_LEFTARROW));
    EXPECT_EQ(journal->GetCurrentPage(), 4);
    // The state holds a scene's table index plus one. Page 4 is stored through the scene BPG, and
    // the next opening finds the page again from it.
    EXPECT_EQ(profile->GetState(ID_LAST_JOURNAL_SCENE), GetSceneIndex("BPG") + 1);
    EXPECT_TRUE(journal->FindChild(BTN_RIGHTARROW)->IsShown());
    EXPECT_FALSE(journal->OnCommand(BTN_OK));

    journal = Open();
    EXPECT_EQ(journal->GetCurrentPage(), 4);
    // Looking changed nothing else.
    std::map<int32_t, int32_t> after = profile->GetStates();
    // The one state that was meant to change is set back in the copy; anything else that differs
    // fails the comparison.
    after[ID_LAST_JOURNAL_SCENE] = before.at(ID_LAST_JOURNAL_SCENE);
    EXPECT_EQ(after, before);

    // A scene outside the table opens on the entrance hall's hub again.
    profile->SetState(ID_LAST_JOURNAL_SCENE, 500);
    EXPECT_EQ(Open()->GetCurrentPage(), 0);
}

TEST_F(Journal, ThePlayTimeAlwaysShowsTheCompletionOnceTheStoryIsDone)
{
    // 11279 seconds are 3 hours, 7 minutes and 59 seconds. The expected 3:07 shows that seconds
    // are dropped, not rounded.
    profile->AddPlaySeconds(3 * 3600 + 7 * 60 + 59);
    CJournalLayer* journal = Open();
    EXPECT_EQ(Text(journal, TEXT_TIME_TITLE), "Time played: 3:07");
    EXPECT_TRUE(IsGroupItemShown(journal->GetContent(), GRP_JOURNAL_ELAPSED_TIME));
    EXPECT_FALSE(IsGroupItemShown(journal->GetContent(), GRP_JOURNAL_PERCENT_COMPLETE));

    Set("BMB_LETTER_READ", STATE_TRUE);
    Set("BMB_POSTCARD_TAKEN", STATE_TRUE);
    profile->SetState(ID_STORY_COMPLETED, STATE_TRUE);
    // Takes the three hours off again and leaves 479 seconds. Minutes keep two digits and the hour
    // is shown even when it is zero, hence 0:07.
    profile->AddPlaySeconds(-3 * 3600);
    journal = Open();
    // Taken from the same function the content relies on, so the expected text follows the demo's
    // data. The check for more than 0 makes sure that the collected entries count at all.
    const int32_t percent = GetJournalPercent(*profile);
    EXPECT_GT(percent, 0);
    EXPECT_EQ(Text(journal, TEXT_JOURNAL_PERCENT_COMPLETE), std::to_string(percent) + "% complete");
    EXPECT_TRUE(IsGroupItemShown(journal->GetContent(), GRP_JOURNAL_PERCENT_COMPLETE));
    EXPECT_EQ(Text(journal, TEXT_TIME_TITLE), "Time played: 0:07");
}

TEST_F(Journal, ContentTextsThatDoNotFitTheirNumbersShowAsTheyStand)
{
    auto made = std::make_unique<CJournalLayer>(nullptr, "OSB", nullptr);
    // The texts stand in the content and are filled with numbers: one for the percentage, hours
    // and minutes for the time. Here the first asks for two numbers and the second for strings and
    // %n. Formatting them would read arguments that are not there or are of another kind, so such
    // a text must be left as it is.
    GiveContent(*made, R"(<Layer>
        <Group ID="GRP_JOURNAL_PERCENT_COMPLETE"><Text ID="TEXT_JOURNAL_PERCENT_COMPLETE" FontID="FONT_POSTCARD_LOCATION" Display="%d%% of %d"/></Group>
        <Group ID="GRP_JOURNAL_ELAPSED_TIME"><Text ID="TEXT_TIME_TITLE" FontID="FONT_POSTCARD_LOCATION" Display="%s%s%n"/></Group>
        </Layer>)");
    profile->AddPlaySeconds(7200);
    CJournalLayer* journal = host->AddLayer(std::move(made));
    Frame(20);
    EXPECT_EQ(Text(journal, TEXT_TIME_TITLE), "%s%s%n");
    EXPECT_EQ(Text(journal, TEXT_JOURNAL_PERCENT_COMPLETE), "%d%% of %d");
    // With no flags set just the first page is unlocked, and the layer builds its list even
    // without a screen around it.
    EXPECT_EQ(journal->m_pages, std::vector<int32_t>{0});
}

TEST_F(Journal, APageWhoseHubTheMapLacksIsLeftOut)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    CJournalLayer* journal = Open();
    // A map with the hubs BM and PA alone. The letter unlocks pages 0, 1 and 9, and since page 1
    // finds no hub here, 0 and 9 remain.
    CXMLAdventureMap map;
    CQGXMLParseResult result;
    CQGXMLElement root = CQGXMLElement::ParseDocument(
        R"(<AdventureMap><Hub Prefix="BM" UnlockedConditionID="COND_HUB_BM"><Section><Scene ID="BMB"/></Section></Hub>
           <Hub Prefix="PA" UnlockedConditionID="COND_HUB_PA"><Section><Scene ID="PAB"/></Section></Hub></AdventureMap>)",
        &result);
    ASSERT_EQ(result.error, 0);
    map.Load(root);
    // The map must be in place before the list is rebuilt, as BuildPageList looks the hubs up in
    // it.
    journal->m_map = &map;
    journal->BuildPageList();
    EXPECT_EQ(journal->m_pages, (std::vector<int32_t>{0, 9}));
    // The map is a local and is destroyed at the end of this test, while the journal is still
    // open. Clearing the pointer keeps the layer from holding on to it.
    journal->m_map = nullptr;
}

TEST_F(Journal, APagePastesTheEntriesCollectedThere)
{
    CJournalLayer* journal = Open();
    ASSERT_EQ(journal->GetCurrentPage(), 0);
    // The page before anything is collected, the reference for the comparisons below. The points
    // are copied too, because this layer is gone once the journal is opened again.
    const std::vector<uint32_t> bare = Snapshot(journal);
    const QGPoint postcard = journal->m_postcardPoints[0];
    const QGRect postcardRect{postcard.x, postcard.y, postcard.x + 300, postcard.y + 200};
    const QGPoint clue = journal->m_cluePoints[0];
    const QGPoint letter = journal->m_openingLetterPoint;
    const QGRect letterRect{letter.x + 40, letter.y + 40, letter.x + 260, letter.y + 360};
    const QGRect secondLetterRect{journal->m_secondLetterPoint.x, journal->m_secondLetterPoint.y,
                                  journal->m_secondLetterPoint.x + 300, journal->m_secondLetterPoint.y + 180};

    Set("BMB_POSTCARD_TAKEN", STATE_TRUE);
    Set("BMB_CLUE", STATE_TRUE);
    Set("BMB_LETTER_READ", STATE_TRUE);
    // Opened again so that the page is composed with the new states.
    journal = Open();
    ASSERT_EQ(journal->GetCurrentPage(), 0);
    const std::vector<uint32_t> filled = Snapshot(journal);
    // The postcard covers 75 * 50 = 3750 samples, and more than 1875 must differ. Not all have to,
    // since a sample may happen to have the colour of the page beneath.
    const int cells = (300 / 4) * (200 / 4);
    EXPECT_GT(Changed(bare, filled, postcardRect), cells / 2);
    EXPECT_GT(Changed(bare, filled, letterRect), 0);
    // The clue is its picture as it stands.
    CQGImage* cluePicture = engine->GetDisplay()->GetImage(IMG_JOURNAL_CLUE_BM);
    ASSERT_NE(cluePicture, nullptr);
    // Equal pixels at the same offset mean that the picture was pasted at its point without being
    // scaled or turned.
    EXPECT_EQ(journal->m_pageImage->Pixel(clue.x + 80, clue.y + 60), cluePicture->Pixel(80, 60));
    // The telegram was not read; nothing else of the page changes but its number's page count.
    EXPECT_EQ(Changed(bare, filled, secondLetterRect), 0);
    // A part of the page where none of the three entries lies, so pasting them must leave it
    // untouched.
    EXPECT_EQ(Changed(bare, filled, QGRect{700, 400, 1000, 680}), 0);
}
