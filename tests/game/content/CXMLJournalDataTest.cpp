// The journal's postcards, brochures, named conditions and completion.
#include "game/content/CXMLJournalData.h"

#include "game/content/CUserData.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

// The profile supplies the states that conditions are checked against, and the journal holds the
// document loaded last.
class JournalDataTest : public GameContentFixture {
protected:
    CXMLJournalData& Load(const std::string& body)
    {
        // Replaces the journal of an earlier call, so a reference returned before is no longer
        // valid. Tests that keep the reference load once; the completion test loads in a loop but
        // uses each result at once.
        journal = std::make_unique<CXMLJournalData>();
        EXPECT_TRUE(journal->Load(Root("<JournalData>" + body + "</JournalData>")));
        return *journal;
    }
    // Ask for a new context after each SetState, as the tests do, so that the check sees the
    // changed profile.
    CQGConditionContext Context() const { return profile.GetConditionContext(); }

    CUserData profile;
    std::unique_ptr<CXMLJournalData> journal;
};

TEST_F(JournalDataTest, EntriesReadTheirPicturesTextAndCondition)
{
    CXMLJournalData& data = Load(R"(
        <Postcard ID="POSTCARD_BM" Background="1" Stamp="2" Display="Dear all" Condition="BMB_POSTCARD_TAKEN == TRUE">
          <Postcard ID="POSTCARD_OS" Background="3" Stamp="3"/>
        </Postcard>
        <Brochure ID="BROCHURE_OS" Background="2" ImageID="IMG_BROCHURE_OS" Display="The conservatory"/>
        <Postcard ID="POSTCARD_PA" Background="2" Stamp="1" Display="first"/>
        <Postcard ID="POSTCARD_PA" Background="3" Stamp="3" Display="second"/>)");
    const CPostcardData* bm = data.GetPostcard(Id("POSTCARD_BM"));
    ASSERT_NE(bm, nullptr);
    // The file counts backgrounds and stamps from 1 and the data from 0: Background 1 becomes 0
    // and Stamp 2 becomes 1.
    EXPECT_EQ(bm->background, 0);
    EXPECT_EQ(bm->stamp, 1);
    EXPECT_EQ(bm->text, "Dear all");
    EXPECT_FALSE(bm->IsCollected(Context()));
    profile.SetState(Id("BMB_POSTCARD_TAKEN"), STATE_TRUE);
    EXPECT_TRUE(bm->IsCollected(Context()));
    // Only JournalData elements are walked into.
    EXPECT_EQ(data.GetPostcard(Id("POSTCARD_OS")), nullptr);
    const CBrochureData* os = data.GetBrochure(Id("BROCHURE_OS"));
    ASSERT_NE(os, nullptr);
    EXPECT_EQ(os->background, 1);
    EXPECT_EQ(os->imageId, Id("IMG_BROCHURE_OS"));
    EXPECT_TRUE(os->IsCollected(Context())); // no Condition
    EXPECT_EQ(data.GetPostcard(Id("POSTCARD_PA"))->text, "second");
    // Four postcard elements leave two entries: the nested one is skipped and the two POSTCARD_PA
    // elements share an entry, the later one winning.
    EXPECT_EQ(data.GetPostcards().size(), 2u);
}

TEST_F(JournalDataTest, NamedConditionsHoldWhenUnknownOrWithoutCondition)
{
    CXMLJournalData& data = Load(R"(<Conditions><Item ID="COND_JOURNAL_CLUE_BM" Condition="BMB_CLUE == TRUE"/>
                                      <Item ID="COND_JOURNAL_PAINTING_OS"/><Other ID="COND_JOURNAL_CLUE_BP"/></Conditions>)");
    EXPECT_FALSE(data.IsConditionMet(Id("COND_JOURNAL_CLUE_BM"), Context()));
    EXPECT_TRUE(data.IsConditionMet(Id("COND_JOURNAL_PAINTING_OS"), Context()));
    // This id stands on an Other element, which is not registered, so it is looked up as an
    // unknown name and still holds.
    EXPECT_TRUE(data.IsConditionMet(Id("COND_JOURNAL_CLUE_BP"), Context()));
    profile.SetState(Id("BMB_CLUE"), STATE_TRUE);
    EXPECT_TRUE(data.IsConditionMet(Id("COND_JOURNAL_CLUE_BM"), Context()));
    EXPECT_EQ(data.GetNamedConditions().size(), 2u);
}

// Entries of all three kinds count alike; the percentage rounds half up, and a journal without
// entries is 0 % done.
TEST_F(JournalDataTest, CompletionCountsEveryKindAndRoundsHalfUp)
{
    // 2 of 3 is 66.7 and gives 67; 1 of 8 is exactly 12.5 and gives 13, which tells rounding half
    // up from cutting off. The last case guards the division by a total of zero.
    struct Case {
        int collected, total, percent;
    } cases[] = {{2, 3, 67}, {1, 8, 13}, {0, 4, 0}, {5, 5, 100}, {0, 0, 0}};
    const char* kinds[] = {"Postcard", "Brochure"};
    for (const Case& c : cases) {
        std::string body = "<Conditions>";
        for (int i = 0; i < c.total; ++i) {
            // Each entry needs its own id, since a repeated id would replace the earlier entry and
            // lower the total.
            const std::string id = "ENTRY_" + std::to_string(i);
            // An entry without a condition counts as collected; the others carry one that this
            // profile must not meet.
            const std::string condition = i < c.collected ? "" : " Condition=\"STATE_TABLE_LOADED == FALSE\"";
            // The kinds take turns: postcard, brochure, named condition. The body always has a
            // Conditions element open here, so a named condition is simply appended, while the
            // other two close it and open a new one. The entries thus end up spread over several
            // Conditions elements, some of them empty.
            if (i % 3 == 2)
                body += "<Item ID=\"" + id + "\"" + condition + "/>";
            else
                body += "</Conditions><" + std::string(kinds[i % 3]) + " ID=\"" + id + "\"" + condition +
                        "/><Conditions>";
        }
        body += "</Conditions>";
        EXPECT_EQ(Load(body).GetCompletionPercent(Context()), c.percent) << c.collected << " of " << c.total;
    }
}

} // namespace
