#include "tools/story_compiler/JournalDataWriter.h"

#include "game/content/CUserData.h"
#include "game/content/CXMLJournalData.h"
#include "tests/game/content/GameContentFixture.h"
#include "tests/tools/StoryFixture.h"

namespace {

class JournalDataWriterTest : public GameContentFixture {};

// Every postcard and brochure of the journal is written; those the story hands out count once the
// flag set beside their acquisition is TRUE, the others from the start; the story's journal
// conditions are the named ones.
TEST_F(JournalDataWriterTest, HandedOutEntriesWaitForTheirFlags)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0
object BMB_POSTCARD 1 1 state=ACTIVE
object BMB_RADIO 2 2 state=ACTIVE
flag BMB_BROCHURE_TAKEN
journal postcard POSTCARD_BM BMB_POSTCARD
on CLICK BMB_RADIO:
    if "BMB_BROCHURE_TAKEN != TRUE":
        brochure BROCHURE_OS
        set BMB_BROCHURE_TAKEN TRUE
)"}},
                             "story \"Test\"\npostcard POSTCARD_BM\nbrochure BROCHURE_OS\n"
                             "cond COND_JOURNAL_CLUE_BM \"BMB_POSTCARD == INVISIBLE\"\ncond COND_OTHER \"BMB_RADIO == VISIBLE\"\n"))
        << Problems(compiler);
    const std::string* text = compiler.Output().Find(JournalDataWriter::kPath);
    ASSERT_NE(text, nullptr);
    // Read as the game reads it: from the program folder through the content cache.
    ASSERT_TRUE(compiler.WriteFiles(folder.Host("").string())) << Problems(compiler);
    const CXMLJournalData* loaded = GetGameContent<CXMLJournalData>(JournalDataWriter::kPath);
    ASSERT_NE(loaded, nullptr);
    const CXMLJournalData& journal = *loaded;
    EXPECT_EQ(journal.GetPostcards().size(), 15u);
    EXPECT_EQ(journal.GetBrochures().size(), 18u);
    EXPECT_EQ(journal.GetNamedConditions().size(), 1u);
    CUserData profile;
    const CQGConditionContext context = profile.GetConditionContext();
    EXPECT_FALSE(journal.GetPostcard(Id("POSTCARD_BM"))->IsCollected(context));
    EXPECT_FALSE(journal.GetBrochure(Id("BROCHURE_OS"))->IsCollected(context));
    EXPECT_TRUE(journal.GetPostcard(Id("POSTCARD_HP"))->IsCollected(context));
    EXPECT_EQ(journal.GetBrochure(Id("BROCHURE_OS"))->imageId, Id("IMG_BROCHURE_OS"));
    // 31 of 34 entries at the start.
    EXPECT_EQ(journal.GetCompletionPercent(context), 91);
    profile.SetState(Id("BMB_POSTCARD_TAKEN"), STATE_TRUE);
    profile.SetState(Id("BMB_BROCHURE_TAKEN"), STATE_TRUE);
    profile.SetState(Id("BMB_POSTCARD"), INVISIBLE);
    EXPECT_EQ(journal.GetCompletionPercent(profile.GetConditionContext()), 100);
    EXPECT_NE(compiler.Output().FindPicture("IMG_BROCHURE_TL2"), nullptr);
}

} // namespace
