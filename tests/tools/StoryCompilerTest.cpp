/*
 * Runs the story compiler from source text to playable data: its written files are loaded by the
 * game's own profile class and played through events, a faulty story is shown to leave no output,
 * and the demo story is compiled whole. The first two tests share one small story of a locked door
 * and its key, to which the failing cases add a single bad line, so that line alone accounts for
 * the failure.
 */
#include "tools/story_compiler/StoryCompiler.h"

#include "game/content/CUserData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLStateTable.h"
#include "tests/game/content/GameContentFixture.h"
#include "tests/tools/StoryFixture.h"

#include <filesystem>

namespace {

// The first goal holds only until BMB_DOOR_OPEN is TRUE, and the second has no condition but is
// silent, so a player can be told of one goal at most.
const char* const kStory = R"(story "Test"
item INV_KEY "Brass key"
flag BMB_DOOR_OPEN
goal "Open the door" if "BMB_DOOR_OPEN != TRUE":
    question "How?":
        answer "With the key." if "INV_KEY == INVENTORY"
        answer "Look around."
goal "Silent" silent:
    question "Q":
        answer "A"
)";

// The door has two handlers: a drop that counts only while the key is held, and a plain click that
// answers with text. The key has no handler of its own, and its reward line is what makes a click
// on it give INV_KEY.
const char* const kHall = R"(scene BMB "Entrance Hall"
object BMB_BACK 0 0
object BMB_DOOR 100 200 size=80x160 state=ACTIVE_PUZZLE
object BMB_KEY 300 400 state=ACTIVE
object BMB_RUG 10 600 state=ACTIVE_POSITION offset=3,4
reward BMB_KEY INV_KEY
on DROP BMB_DOOR if "HELD == INV_KEY":
    use INV_KEY
    set BMB_DOOR_OPEN TRUE
    set BMB_DOOR VISIBLE
on CLICK BMB_DOOR: text "Locked."
)";

class StoryCompilerTest : public GameContentFixture {};

TEST_F(StoryCompilerTest, TheWrittenFilesPlayThroughTheGamesLoaders)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", kHall}}, kStory)) << Problems(compiler);
    EXPECT_TRUE(compiler.Warnings().empty()) << Problems(compiler);
    // The files must be in the folder before the profile is reset, since the states checked below
    // come from them.
    ASSERT_TRUE(compiler.WriteFiles(folder.Host("").string())) << Problems(compiler);

    CUserData profile;
    profile.Reset(1);
    EXPECT_EQ(profile.GetState(STATE_TABLE_LOADED), STATE_TRUE);
    EXPECT_EQ(profile.GetState(Id("BMB_DOOR")), ACTIVE_PUZZLE);
    // The position kept in the profile is the offset 3,4, not the rug's place at 10,600.
    EXPECT_EQ(profile.GetPosition(Id("BMB_RUG")), (CQGConditionPosition{3, 4}));
    RecordingLayer layer;
    profile.RegisterLayer(&layer);
    // FireEvent answers false for the click that only shows a text and true for the one that hands
    // over the key.
    EXPECT_FALSE(profile.FireEvent(EVENT_CLICK, Id("BMB_DOOR"), -1, false));
    ASSERT_EQ(layer.received.size(), 1u);
    EXPECT_EQ(layer.received[0].value, "Locked.");
    EXPECT_TRUE(profile.FireEvent(EVENT_CLICK, Id("BMB_KEY"), -1, false));
    EXPECT_EQ(profile.GetState(Id("INV_KEY")), INVENTORY);
    EXPECT_EQ(layer.received.back().x, 300);
    CQGString goal;
    // The goal is asked for before the key is dropped, because the drop sets BMB_DOOR_OPEN and so
    // ends the goal's condition.
    EXPECT_TRUE(profile.GetNextGoal(goal));
    EXPECT_EQ(goal, "Open the door");
    EXPECT_FALSE(profile.GetNextGoal(goal)); // the second is silent
    // The third argument is the item held, which the handler's HELD == INV_KEY compares. Its use
    // line turns the key from INVENTORY to UTILIZED.
    EXPECT_TRUE(profile.FireEvent(EVENT_DROP, Id("BMB_DOOR"), Id("INV_KEY"), false));
    EXPECT_EQ(profile.GetState(Id("INV_KEY")), UTILIZED);
    EXPECT_EQ(profile.GetState(Id("BMB_DOOR_OPEN")), STATE_TRUE);
    // The layer is declared after the profile and so destroyed before it, which is why it is
    // unregistered while both still exist.
    profile.UnregisterLayer(&layer);
}

TEST_F(StoryCompilerTest, AnErrorStopsTheRunBeforeAnythingIsWritten)
{
    StoryCompiler compiler;
    EXPECT_FALSE(CompileStory(compiler, {{"story/BMB.story", std::string(kHall) + "on CLICK BMB_DOOR: set BMB_DOR VISIBLE\n"}},
                              kStory));
    EXPECT_TRUE(HasProblem(compiler, "unknown name BMB_DOR")) << Problems(compiler);
    const std::string binary = std::string(QG_BINARY_DIR) + "/tools/story_compiler/story_compiler";
    // The second half runs the real program, with a known object but a state it must refuse. Its
    // messages are discarded, so only the exit status and the absence of the out folder are
    // judged.
    folder.Write("story/BMB.story", std::string(kHall) + "on CLICK BMB_DOOR: set BMB_DOOR OPEN\n");
    folder.Write("story/story.story", kStory);
    const std::string command = binary + " --story '" + folder.Host("story").string() + "' --out '" +
                                folder.Host("out").string() + "' --grammar " QG_PROGRAM_DIR "/Data/condition.cgt 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Host("out")));
}

TEST(DemoStory, CompilesWithoutAWarning)
{
    StoryCompiler compiler;
    // The demo is compiled straight from its folder without the CompileStory helper, so the
    // grammar for conditions is set here first.
    compiler.SetGrammar(StoryGrammar());
    EXPECT_TRUE(compiler.Compile(QG_SOURCE_DIR "/demo/story")) << Problems(compiler);
    EXPECT_TRUE(compiler.Warnings().empty()) << Problems(compiler);
    // Every scene of the story has its file: 19 adventure scenes and 4 hidden-object scenes.
    size_t scenes = 0;
    // The model also holds story-wide entries among its scenes, and these are left out of the
    // count.
    for (const StoryScene& scene : compiler.Model().scenes)
        scenes += !scene.IsStoryWide();
    EXPECT_EQ(scenes, 23u);
}

} // namespace
