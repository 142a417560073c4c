/*
 * Compiles three scenes and a story header, then checks the starting states written as XML: a main
 * table with the story-wide rows, which includes one table per scene that has rows of its own.
 * What the story declares without a state must leave no trace, so absent rows are checked as well
 * as present ones.
 */
#include "tools/story_compiler/StateTableWriter.h"

#include "tests/tools/StoryFixture.h"

namespace {

TEST(StateTableWriter, RowsCarryStatesAndEitherARotationOrAnOffset)
{
    // The scenes are chosen for their differences: TSB mixes objects with and without states and
    // adds a popup and an item, PCC has a single moved object, and PAB has only a backdrop.
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler,
                             {{"story/TSB.story", R"(scene TSB "Planter"
object TSB_BACK 0 0
object TSB_HANDLE1a 10 10 state=ACTIVE_ROTATE rot=45
popup TSB_LID circle:
    object TSB_LIDBACK 0 0 state=VISIBLE
object TSB_PLAIN 5 5 puzzle
item INV_REDPAINT "Red paint" state=UNDEFINED
)"},
                              {"story/PCC.story", "scene PCC \"Tray\"\nobject PCC_BACK 0 0\n"
                                                  "object PCC_BOX1 1 1 state=ACTIVE_POSITION offset=-4,7\n"},
                              {"story/PAB.story", "scene PAB \"Study\"\nobject PAB_BACK 0 0\n"}},
                             "story \"Test\"\nflag WAE_GOAL_FIND_STOPS state=FALSE\nflag BMB_LETTER_READ\n"))
        << Problems(compiler);
    const std::string* main = compiler.Output().Find(StateTableWriter::kPath);
    ASSERT_NE(main, nullptr);
    // The whole table is compared as one block, so a row too many fails just as a missing one
    // does. BMB_LETTER_READ has no state= and gets no row, and PAB has no states and gets no
    // include. PCC comes before TSB although TSB is given first.
    const char* expectedMain = R"(<StateTable>
  <Object ID="STATE_TABLE_LOADED" State="TRUE"/>
  <Object ID="ID_AUTOHINTS" State="TRUE"/>
  <Object ID="WAE_GOAL_FIND_STOPS" State="FALSE"/>
  <Include Src="Data\Scripts\States\PCC.xml"/>
  <Include Src="Data\Scripts\States\TSB.xml"/>
</StateTable>
)";
    EXPECT_NE(main->find(expectedMain), std::string::npos) << *main;
    const std::string* tsb = compiler.Output().Find("Data\\Scripts\\States\\TSB.xml");
    ASSERT_NE(tsb, nullptr);
    EXPECT_NE(tsb->find(R"(<Object ID="TSB_HANDLE1a" State="ACTIVE_ROTATE" Rotation="45"/>)"), std::string::npos);
    // An object inside a popup, and the item below, go into the table of the scene whose story
    // declares them.
    EXPECT_NE(tsb->find(R"(<Object ID="TSB_LIDBACK" State="VISIBLE"/>)"), std::string::npos);
    EXPECT_NE(tsb->find(R"(<Object ID="INV_REDPAINT" State="UNDEFINED"/>)"), std::string::npos);
    EXPECT_EQ(tsb->find("TSB_PLAIN"), std::string::npos);
    EXPECT_EQ(tsb->find("TSB_BACK"), std::string::npos);
    const std::string* pcc = compiler.Output().Find("Data\\Scripts\\States\\PCC.xml");
    ASSERT_NE(pcc, nullptr);
    // The row's x and y are the offset -4,7, not the object's place at 1,1.
    EXPECT_NE(pcc->find(R"(<Object ID="PCC_BOX1" State="ACTIVE_POSITION" x="-4" y="7"/>)"), std::string::npos);
}

} // namespace
