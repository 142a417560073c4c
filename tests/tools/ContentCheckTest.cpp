#include "tools/story_compiler/ContentCheck.h"

#include "tests/tools/StoryFixture.h"
#include "tools/story_compiler/EventTableWriter.h"
#include "tools/story_compiler/StateTableWriter.h"

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

struct Checked {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Checks hand-made output files against a story that defines a few names.
Checked Check(const std::map<std::string, std::string>& files)
{
    StoryModel model;
    for (const char* name : {"BMB_DOOR", "BMB_KEY", "INV_KEY", "COND_OPEN", "FN_OPEN"})
        model.definedNames[name] = {};
    StoryOutput output;
    for (const auto& [path, body] : files)
        output.Add(path, kDeclaration + body);
    ContentCheck check(model, output);
    check.SetGrammar(StoryGrammar());
    check.Run();
    return {check.Errors(), check.Warnings()};
}

std::string First(const std::vector<std::string>& list) { return list.empty() ? "" : list[0]; }

const std::string kStates = R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="TRUE"/></StateTable>)";

TEST(ContentCheck, EventTableFaultsTheGameWouldReadSilently)
{
    const struct {
        const char* body;
        const char* problem; // "" for a clean table
    } cases[] = {
        {R"(<Event Type="CLICK/DROP" TargetID="BMB_DOOR" Condition="BMB_DOOR == VISIBLE and HELD != NOTHING">
              <Transition ID="BMB_DOOR" Next="ACTIVE"/><Action Type="PLAY_SOUND" ItemID="IDR_OGG_DOOR1"/></Event>)",
         ""},
        {R"(<Event Type="CLIK" TargetID="BMB_DOOR"/>)", "unknown event type \"CLIK\""},
        {R"(<Event Type="CLICK" TargetID="BMB_DOR"/>)", "unknown name BMB_DOR (TargetID)"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Action Type="SHOW_TXT" Value="x"/></Event>)",
         "unknown action type \"SHOW_TXT\""},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Transition ID="BMB_DOOR" Next="OPEN"/></Event>)",
         "unknown state \"OPEN\""},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Transition ID="BMB_DOR" Next="VISIBLE"/></Event>)",
         "unknown name BMB_DOR"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR" Condition="BMB_DOR == VISIBLE"/>)", "unknown name BMB_DOR in the condition"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR" Condition="BMB_DOOR = VISIBLE"/>)", "does not compile"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR" ConditionID="COND_OPEN"/>
            <Conditions><Item ID="COND_OPEN" Condition="BMB_DOOR == VISIBLE"/></Conditions>)",
         "ConditionID COND_OPEN is not defined before its use"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><If><Case ConditionID="COND_OPEN"/></If></Event>)",
         "ConditionID COND_OPEN is not defined before its use"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Function ID="FN_OPEN"/></Event>
            <Functions><Item ID="FN_OPEN"/></Functions>)",
         "function FN_OPEN is not defined before its use"},
        {R"(<Functions><Item ID="FN_OPEN"><Function ID="FN_OPEN"/></Item></Functions>)",
         "function FN_OPEN is not defined before its use"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Transistion ID="BMB_DOOR" Next="VISIBLE"/></Event>)",
         "<Transistion> is not a command"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Action Type="GO_TO_SCENE" Value="Hall"/></Event>)",
         "\"Hall\" is not a scene code"},
        {R"(<Event Type="CLICK" TargetID="BMB_DOOR"><Action Type="START_TIMER" ItemID="BMB_KEY" DelayMS="soon"/></Event>)",
         "DelayMS is not a whole number"},
        {R"(<Include Src="Data\Scripts\Missing.xml"/>)", "Include \"Data\\Scripts\\Missing.xml\" cannot be read"},
        {R"(<Include Src="Data\Scripts\Loop.xml"/>)", "an include cycle"},
        {R"(<Include Src="\Data\Scripts\EventTable.xml"/>)", "an include cycle"},
        {R"(<Story/>)", "unknown element <Story>"},
    };
    for (const auto& c : cases) {
        const Checked checked = Check({{EventTableWriter::kPath, std::string("<EventTable>") + c.body + "</EventTable>"},
                                       {"Data\\Scripts\\Loop.xml", R"(<EventTable><Include Src="Data\Scripts\Loop.xml"/></EventTable>)"},
                                       {StateTableWriter::kPath, kStates}});
        if (*c.problem == '\0') {
            EXPECT_TRUE(checked.errors.empty()) << First(checked.errors);
            EXPECT_TRUE(checked.warnings.empty()) << First(checked.warnings);
        } else {
            ASSERT_EQ(checked.errors.size(), 1u) << c.body << "\n" << First(checked.errors);
            EXPECT_NE(checked.errors[0].find(c.problem), std::string::npos) << checked.errors[0];
        }
    }
}

TEST(ContentCheck, IncludesNestNoDeeperThanTheGameReads)
{
    std::map<std::string, std::string> files = {{StateTableWriter::kPath, kStates}};
    files[EventTableWriter::kPath] = R"(<EventTable><Include Src="Data\D0.xml"/></EventTable>)";
    for (int i = 0; i < 20; ++i)
        files["Data\\D" + std::to_string(i) + ".xml"] =
            "<EventTable><Include Src=\"Data\\D" + std::to_string(i + 1) + ".xml\"/></EventTable>";
    files["Data\\D20.xml"] = "<EventTable/>";
    const Checked checked = Check(files);
    ASSERT_EQ(checked.errors.size(), 1u) << First(checked.errors);
    EXPECT_NE(checked.errors[0].find("nests deeper"), std::string::npos);
}

TEST(ContentCheck, InitialStatesNeedTheLoadedMarkAndKnownStates)
{
    const struct {
        const char* body;
        const char* problem;
    } cases[] = {
        {R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="TRUE"/><Object ID="BMB_DOOR" State="VISIBLE_ROTATE" Rotation="12.5"/></StateTable>)",
         ""},
        {R"(<StateTable><Object ID="BMB_DOOR" State="VISIBLE"/></StateTable>)", "no Object STATE_TABLE_LOADED with State TRUE"},
        {R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="FALSE"/></StateTable>)", "no Object STATE_TABLE_LOADED"},
        {R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="TRUE"/><Object ID="BMB_DOOR" State="Visible"/></StateTable>)",
         "unknown state \"Visible\""},
        {R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="TRUE"/><Object ID="BMB_DOOR" State="ACTIVE" x="1.5"/></StateTable>)",
         "x is not a whole number"},
        {R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="TRUE"/><Include Src="Data\S.xml"/></StateTable>)",
         "unknown name BMB_DOR"},
    };
    for (const auto& c : cases) {
        const Checked checked = Check({{StateTableWriter::kPath, c.body},
                                       {"Data\\S.xml", R"(<StateTable><Object ID="BMB_DOR" State="VISIBLE"/></StateTable>)"}});
        if (*c.problem == '\0') {
            EXPECT_TRUE(checked.errors.empty()) << First(checked.errors);
        } else {
            ASSERT_EQ(checked.errors.size(), 1u) << c.body << "\n" << First(checked.errors);
            EXPECT_NE(checked.errors[0].find(c.problem), std::string::npos) << checked.errors[0];
        }
    }
}

TEST(ContentCheck, TheStoryWarnsOfObjectsThatWouldNeverShow)
{
    // The objects of a hidden-object scene have no states and draw all the same.
    std::string hog = "scene BMF \"Cloakroom\"\n";
    for (int i = 0; i < 12; ++i)
        hog += "object BMF_THING" + std::to_string(i) + " 5 5 size=50x50 text=\"Thing " + std::to_string(i) + "\"\n";
    hog += "object BMF_BACK 0 0\n";
    StoryCompiler compiler;
    CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0
object BMB_DOOR 10 10 state=ACTIVE
object BMB_HIDDEN 20 20
object BMB_PIECE 30 30 puzzle
)"},
                            {"story/BMF.story", hog}});
    EXPECT_TRUE(compiler.Errors().empty()) << Problems(compiler);
    ASSERT_EQ(compiler.Warnings().size(), 1u) << Problems(compiler);
    EXPECT_NE(compiler.Warnings()[0].find("object BMB_HIDDEN has no state="), std::string::npos);
}

} // namespace
