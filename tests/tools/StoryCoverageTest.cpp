/*
 * Compiles tiny stories and checks the lists of what each one leaves out. The table test builds a
 * StoryCoverage from the compiler's model and looks for one name in one of six lists: items that
 * cannot be had, items not used, event types, action types, puzzles and states. The next test
 * reads the same findings as lines of a report, and the last compiles the demo story from disk and
 * expects no gaps. The lists are drawn from the model that the compiler fills, so a run must
 * compile before its coverage means anything.
 */
#include "tools/story_compiler/StoryCoverage.h"

#include "game/puzzles/AddonFactory.h"
#include "tests/tools/StoryFixture.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Replaces the fixture's default story-wide text, so both items are declared in the runs that pass
// it. No scene here mentions INV_LAMP, which is enough to keep those stories incomplete.
const char* const kItems = R"(story "Test"
item INV_KEY "Key"
item INV_LAMP "Lamp"
)";

// The hall with its backdrop and a door; each case adds a few lines.
std::string Hall(const std::string& lines)
{
    // The added lines come last, so they can refer to BMB_DOOR and BMB_KEY, and they must bring
    // their own newlines. BMB_KEY is an object in the scene; the item is INV_KEY, which a case has
    // to give or use itself.
    return "scene BMB \"Hall\"\nobject BMB_BACK 0 0\nobject BMB_DOOR 10 10 state=ACTIVE\nobject BMB_KEY 50 50 state=ACTIVE\n" +
           lines;
}

// Twelve finds and a backdrop, the reward given by the scene.
std::string Cloakroom(const std::string& reward)
{
    std::string hog = "scene BMF \"Cloakroom\"\n";
    // The finds run from BMF_THING0 to BMF_THING11, with the texts "Thing 0" to "Thing 11".
    for (int i = 0; i < 12; ++i)
        hog += "object BMF_THING" + std::to_string(i) + " 5 5 size=50x50 text=\"Thing " + std::to_string(i) + "\"\n";
    // The reward goes in front of the backdrop line, so it has to end in a newline or the two
    // statements would run together.
    return hog + reward + "object BMF_BACK 0 0\n";
}

TEST(StoryCoverage, NamesWhatTheStoryLeavesOut)
{
    // The values index the `lists` array below, so both must keep the same order.
    enum List { UNOBTAINABLE, UNUSED, EVENTS, ACTIONS, PUZZLES, STATES };
    // Several rows share a scene and differ only in the name looked for: one CLICK/DROP event
    // covers DROP but leaves ROLLOVER open, and setting COUNTER_2 leaves COUNTER_3 open.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> scenes;
        List list;
        const char* name;
        // True when the name must be in the list, so it is a gap; false when the scene covers it.
        bool missing;
    } cases[] = {
        {"an item nothing gives", {{"story/BMB.story", Hall("on DROP BMB_DOOR if \"HELD == INV_KEY\": use INV_KEY\n")}},
         UNOBTAINABLE, "INV_KEY", true},
        {"an item picked up", {{"story/BMB.story", Hall("reward BMB_KEY INV_KEY\n")}}, UNOBTAINABLE, "INV_KEY", false},
        {"an item held from a pocket", {{"story/BMB.story", Hall("on CLICK BMB_KEY: hold INV_KEY\n")}}, UNOBTAINABLE,
         "INV_KEY", false},
        {"a hidden-object scene's reward",
         {{"story/BMF.story", Cloakroom("object BMF_KEY 5 5 size=50x50 text=\"Key\" reward=1 item=INV_KEY\n")}},
         UNOBTAINABLE, "INV_KEY", false},
        {"an item picked up and never used", {{"story/BMB.story", Hall("reward BMB_KEY INV_KEY\n")}}, UNUSED, "INV_KEY",
         true},
        {"an item only refused", {{"story/BMB.story", Hall("on DROP BMB_DOOR if \"HELD != INV_KEY\": text \"No.\"\n")}},
         UNUSED, "INV_KEY", true},
        {"an item dropped on a door, kept in the hand",
         {{"story/BMB.story", Hall("on DROP BMB_DOOR if \"HELD == INV_KEY\": text \"It turns.\"; keep\n")}}, UNUSED,
         "INV_KEY", false},
        {"an item used up in a case",
         {{"story/BMB.story", Hall("on DROP BMB_DOOR:\n    if \"BMB_DOOR == ACTIVE\":\n        use INV_KEY\n")}}, UNUSED,
         "INV_KEY", false},
        {"an item taken back from the bar", {{"story/BMB.story", Hall("on CLICK BMB_DOOR: take INV_KEY to BMB_DOOR\n")}},
         UNUSED, "INV_KEY", false},
        {"CLICK/DROP counts as a drop", {{"story/BMB.story", Hall("on CLICK/DROP BMB_DOOR: text \"Shut.\"\n")}}, EVENTS,
         "DROP", false},
        {"no rollover", {{"story/BMB.story", Hall("on CLICK/DROP BMB_DOOR: text \"Shut.\"\n")}}, EVENTS, "ROLLOVER", true},
        {"an action only in a named function",
         {{"story/BMB.story", Hall("fn BMB_FN_RING: sound IDR_OGG_CHIMES\non CLICK BMB_DOOR: fn BMB_FN_RING\n")}}, ACTIONS,
         "PLAY_SOUND", false},
        {"no game over", {{"story/BMB.story", Hall("on CLICK BMB_DOOR: text \"Shut.\"\n")}}, ACTIONS, "GAME_OVER", true},
        {"a puzzle placed, its type written in another case",
         {{"story/BMH.story", "scene BMH \"Fuse box\"\nobject BMH_BACK 0 0\naddon wirepuzzle\n"}}, PUZZLES, "WirePuzzle",
         false},
        {"a puzzle never placed", {{"story/BMH.story", "scene BMH \"Fuse box\"\nobject BMH_BACK 0 0\naddon WirePuzzle\n"}},
         PUZZLES, "ScarabPuzzle", true},
        {"a state given at the start", {{"story/BMB.story", Hall("object BMB_COAT 5 5 state=ACTIVE_ZOOM\n")}}, STATES,
         "ACTIVE_ZOOM", false},
        {"a counter an event sets", {{"story/BMB.story", Hall("flag BMB_DIAL\non CLICK BMB_DOOR: set BMB_DIAL COUNTER_2\n")}},
         STATES, "COUNTER_2", false},
        {"no counter 3", {{"story/BMB.story", Hall("flag BMB_DIAL\non CLICK BMB_DOOR: set BMB_DIAL COUNTER_2\n")}}, STATES,
         "COUNTER_3", true},
        {"an item in the bar is INVENTORY", {{"story/BMB.story", Hall("reward BMB_KEY INV_KEY\n")}}, STATES, "INVENTORY",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new compiler for each row keeps the names and events of one story from covering gaps
        // in the next.
        StoryCompiler compiler;
        // A failed assertion leaves the whole test, so the rows after it are not run.
        ASSERT_TRUE(CompileStory(compiler, c.scenes, kItems)) << Problems(compiler);
        // Two type names are handed in instead of the game's list, so the puzzle rows do not
        // change when the game gains a puzzle. Placing "wirepuzzle" must cover WirePuzzle in spite
        // of the case.
        const StoryCoverage coverage(compiler.Model(), {"WirePuzzle", "ScarabPuzzle"});
        const std::vector<std::string>* lists[] = {&coverage.UnobtainableItems(), &coverage.UnusedItems(),
                                                   &coverage.MissingEventTypes(), &coverage.MissingActionTypes(),
                                                   &coverage.UnplacedPuzzles(),   &coverage.MissingStates()};
        EXPECT_EQ(Contains(*lists[c.list], c.name), c.missing);
        // Holds for rows with `missing` false as well, since the one name they look for is covered
        // while INV_LAMP still has no source.
        EXPECT_FALSE(coverage.IsComplete());
    }
}

TEST(StoryCoverage, TheReportNamesEachGapOnTheLineOfItsKind)
{
    StoryCompiler compiler;
    // Picking up BMB_KEY gives INV_KEY but nothing uses it, so one of the two items cannot be
    // obtained and both are unused.
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", Hall("reward BMB_KEY INV_KEY\n")}}, kItems))
        << Problems(compiler);
    // The lines are held in a vector of their own, so they outlast the temporary StoryCoverage.
    const std::vector<std::string> report = StoryCoverage(compiler.Model(), {"WirePuzzle"}).Report();
    // Asserted, because the lines are then picked by index: 2 for puzzles, 3 for items without a
    // source, 4 for items without a use.
    ASSERT_EQ(report.size(), 6u);
    EXPECT_NE(report[2].find("1 of 1 puzzle types are not placed: WirePuzzle"), std::string::npos) << report[2];
    EXPECT_NE(report[3].find("1 of 2 items cannot be obtained: INV_LAMP"), std::string::npos) << report[3];
    EXPECT_NE(report[4].find("2 of 2 items are never used: INV_KEY INV_LAMP"), std::string::npos) << report[4];
    // The compiler keeps the report of its run with the game's own puzzle types.
    ASSERT_EQ(compiler.Coverage().size(), 6u);
    // The scene places no puzzle, so the number is the size of the game's list and has to change
    // here when a puzzle type is added.
    EXPECT_NE(compiler.Coverage()[2].find("18 puzzle types are not placed"), std::string::npos) << compiler.Coverage()[2];
}

// The demo story, with the hand-written files it is packed with, leaves nothing out and names
// nothing that is not there.
TEST(DemoStory, CoversTheWholeVocabularyAndNamesOnlyWhatExists)
{
    StoryCompiler compiler;
    // CompileStory is not used here, so the grammar has to be set by hand before the run.
    compiler.SetGrammar(StoryGrammar());
    ASSERT_TRUE(compiler.AddHandWritten(QG_SOURCE_DIR "/demo/Data"));
    // Not an assertion: if the compile fails, the coverage checks below still run and show their
    // findings too.
    EXPECT_TRUE(compiler.Compile(QG_SOURCE_DIR "/demo/story")) << Problems(compiler);
    const StoryCoverage coverage(compiler.Model(), GetPuzzleAddonTypes());
    EXPECT_TRUE(coverage.IsComplete());
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the text.
    for (const std::string& line : compiler.Coverage())
        EXPECT_EQ(line.rfind("coverage: all ", 0), 0u) << line;
}

} // namespace
