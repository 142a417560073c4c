#include "tools/story_compiler/ActiveItemsWriter.h"

#include "game/content/CUserData.h"
#include "game/content/CXMLActiveItems.h"
#include "game/content/SceneCodes.h"
#include "tests/game/content/GameContentFixture.h"
#include "tests/tools/StoryFixture.h"

namespace {

class ActiveItemsWriterTest : public GameContentFixture {};

// Takeable objects are those ACTIVE at the start or made ACTIVE by an event, under the popup they
// lie in; a close-up adds the condition that its puzzle is not yet solved.
TEST_F(ActiveItemsWriterTest, TakeableObjectsAndTheCloseupsConditionAreListed)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0
object BMB_LETTER 1 1 state=ACTIVE
object BMB_LAMP 2 2 state=VISIBLE
object BMB_PLAQUE 3 3 state=ACTIVE_INFO
object BMB_REWARD 4 4 state=INVISIBLE
popup BMB_POCKET circle:
    object BMB_POCKETBACK 0 0 state=VISIBLE
    object BMB_KEY 5 5 state=ACTIVE
on CLICK BMB_LAMP:
    if "BMB_LAMP == VISIBLE": set BMB_REWARD ACTIVE
)"},
                                        {"story/BMH.story", R"(scene BMH "Fuse box"
object BMH_BACK 0 0
closeup BMH_WIREPUZZLE_COMPLETED
on CUSTOM BMH_WIREPUZZLE_COMPLETED: done
)"}}))
        << Problems(compiler);
    const std::string* text = compiler.Output().Find(ActiveItemsWriter::kPath);
    ASSERT_NE(text, nullptr);
    // Read as the game reads it: from the program folder through the content cache.
    ASSERT_TRUE(compiler.WriteFiles(folder.Host("").string())) << Problems(compiler);
    const CXMLActiveItems* loaded = GetGameContent<CXMLActiveItems>(ActiveItemsWriter::kPath);
    ASSERT_NE(loaded, nullptr);
    const CXMLActiveItems& items = *loaded;
    EXPECT_EQ(items.GetItems(GetSceneIndex("BMB")),
              (std::set<int32_t>{Id("BMB_LETTER"), Id("BMB_REWARD"), Id("BMB_KEY")}));
    EXPECT_EQ(items.GetItemPopup(Id("BMB_KEY")), Id("BMB_POCKET"));
    EXPECT_EQ(items.GetItemPopup(Id("BMB_LETTER")), -1);
    const auto& conditions = items.GetConditions(GetSceneIndex("BMH"));
    ASSERT_EQ(conditions.size(), 1u);
    CUserData profile;
    EXPECT_TRUE(conditions[0].Holds(profile.GetConditionContext()));
    profile.SetState(Id("BMH_WIREPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_FALSE(conditions[0].Holds(profile.GetConditionContext()));
}

} // namespace
