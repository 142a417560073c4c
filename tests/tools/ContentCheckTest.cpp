/*
 * Tests the check that finds mistakes in the compiled files and in the hand-written layers packed
 * with them. The first tests give table bodies straight to ContentCheck through a helper; the
 * later ones compile whole stories and read the compiler's errors and warnings, in some cases
 * against a folder of staged files. A bad case must give exactly one error holding the expected
 * text, so a mistake that is reported twice, or that sets off a second complaint, fails as well.
 */
#include "tools/story_compiler/ContentCheck.h"

#include "tests/tools/StoryFixture.h"
#include "tools/story_compiler/EventTableWriter.h"
#include "tools/story_compiler/StateTableWriter.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Goes in front of the table bodies and the hand-written layers, so the cases hold only their
// elements.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Holds the lists by value, so they outlive the model, output and check that the helper below
// builds on its stack.
struct Checked {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Checks hand-made output files against a story that defines a few names.
Checked Check(const std::map<std::string, std::string>& files)
{
    // COND_OPEN and FN_OPEN are known names here, so a case that uses them too early is blamed for
    // the order and not for an unknown name. BMB_DOR is left out on purpose as the misspelt name
    // of the cases.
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

// Gives "" for an empty list, because the size checks below print the first error even when they
// fail for want of one.
std::string First(const std::vector<std::string>& list) { return list.empty() ? "" : list[0]; }

// The smallest state table that passes. A table without this mark is an error of its own, which
// would spoil the count of one in the event table cases.
const std::string kStates = R"(<StateTable><Object ID="STATE_TABLE_LOADED" State="TRUE"/></StateTable>)";

TEST(ContentCheck, EventTableFaultsTheGameWouldReadSilently)
{
    // Conditions and functions must stand above their use. Two cases define COND_OPEN or FN_OPEN
    // below the Event that names it, and a function that calls itself is not yet defined at that
    // point either. The leading backslash in the last Include must not hide that the event table
    // includes itself.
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
        // Loop.xml, which includes itself, is present in every case, and still the clean table
        // gives no error: an included file is read only when an Include leads to it.
        const Checked checked = Check({{EventTableWriter::kPath, std::string("<EventTable>") + c.body + "</EventTable>"},
                                       {"Data\\Scripts\\Loop.xml", R"(<EventTable><Include Src="Data\Scripts\Loop.xml"/></EventTable>)"},
                                       {StateTableWriter::kPath, kStates}});
        if (*c.problem == '\0') {
            EXPECT_TRUE(checked.errors.empty()) << First(checked.errors);
            EXPECT_TRUE(checked.warnings.empty()) << First(checked.warnings);
        } else {
            // A failed ASSERT leaves the whole test and not just this round, so the cases after it
            // do not run. It also keeps errors[0] from being read in an empty list.
            ASSERT_EQ(checked.errors.size(), 1u) << c.body << "\n" << First(checked.errors);
            EXPECT_NE(checked.errors[0].find(c.problem), std::string::npos) << checked.errors[0];
        }
    }
}

TEST(ContentCheck, IncludesNestNoDeeperThanTheGameReads)
{
    std::map<std::string, std::string> files = {{StateTableWriter::kPath, kStates}};
    files[EventTableWriter::kPath] = R"(<EventTable><Include Src="Data\D0.xml"/></EventTable>)";
    // D0 includes D1 and so on up to D19, which includes D20. No file comes twice, so the chain is
    // no cycle, and it goes 21 files below the event table. The test shows that this is too deep,
    // not where the exact limit lies.
    for (int i = 0; i < 20; ++i)
        files["Data\\D" + std::to_string(i) + ".xml"] =
            "<EventTable><Include Src=\"Data\\D" + std::to_string(i + 1) + ".xml\"/></EventTable>";
    // Ends the chain with a file that can be read, so the depth is the only thing left to report.
    files["Data\\D20.xml"] = "<EventTable/>";
    const Checked checked = Check(files);
    ASSERT_EQ(checked.errors.size(), 1u) << First(checked.errors);
    EXPECT_NE(checked.errors[0].find("nests deeper"), std::string::npos);
}

TEST(ContentCheck, InitialStatesNeedTheLoadedMarkAndKnownStates)
{
    // These bodies bring their own root element, unlike the event table cases. State names are
    // compared with their case, so VISIBLE is known and Visible is not; Rotation may have a
    // fraction such as 12.5, while x="1.5" is refused.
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
        // S.xml holds the misspelt name in every case, but only the case that includes it may
        // report it. That shows that included state tables are checked like the main one.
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
    // Makes twelve objects without state=, none of which may bring a warning.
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
    // Only BMB_HIDDEN may be warned of. BMB_BACK has no state= either but is the scene's backdrop,
    // BMB_DOOR has a state, and BMB_PIECE is marked puzzle.
    ASSERT_EQ(compiler.Warnings().size(), 1u) << Problems(compiler);
    EXPECT_NE(compiler.Warnings()[0].find("object BMB_HIDDEN has no state="), std::string::npos);
}

} // namespace

namespace {

// A story of one hall, packed with hand-written layers: what the layers and the events name must
// be defined somewhere, and, once the art is staged, be files of the archives.
struct AssetCase {
    // Names the case in the trace printed when one of its checks fails.
    const char* what;
    const char* events;  // added to the hall's file
    const char* dialog;  // the body of Data\Dialog.xml's Layer
    bool staged;         // check the staged files too
    const char* problem; // "" for none
};

// Builds a folder laid out like the archives' contents and compiles a case's story, with its
// layers, with or without a check against that folder. SetUp runs once per test, so all cases of
// one test share the folder, and pictures written for one case are still there for the next.
class ContentAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        stage = std::filesystem::temp_directory_path() / ("qg_stage_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(stage);
        // The music lies under Resources2 and the rest under Resources, while the layers name them
        // all as \Data\..., so a file must be found under either root.
        for (const char* file : {"Resources/Data/Sounds/Chimes.ogg", "Resources/Data/Art/Door.png",
                                 "Resources2/Data/Music/Theme.ogg"}) {
            std::filesystem::create_directories((stage / file).parent_path());
            // The content does not matter for sounds and pictures; the file only has to be there.
            std::ofstream(stage / file) << "bytes";
        }
        std::filesystem::create_directories(stage / "Resources/Data/Fonts");
        // This has to be a real font, because a staged case compares the Face a Font asks for with
        // the faces its font files provide.
        std::filesystem::copy_file(QG_DEJAVU_DIR "/DejaVuSans.ttf", stage / "Resources/Data/Fonts/DejaVuSans.ttf");
    }
    void TearDown() override { std::filesystem::remove_all(stage); }

    // Compiles a staged case twice. The first pass, without the folder, only tells which pictures
    // the story itself needs, and a file is written for each. The second pass uses a fresh
    // compiler, so nothing of the first is left in its errors. Without the first pass, pictures
    // such as BMB_BACK would be reported missing on top of the case's own error.
    std::vector<std::string> Errors(const AssetCase& c)
    {
        if (c.staged) {
            // The pictures the story's own files name are drawn by then.
            StoryCompiler first;
            Compile(first, c);
            for (const StoryPicture& picture : first.Output().pictures) {
                std::filesystem::create_directories((stage / picture.path).parent_path());
                std::ofstream(stage / picture.path) << "bytes";
            }
        }
        StoryCompiler compiler;
        // Must come before the compile, which is when the files are looked up.
        if (c.staged)
            compiler.SetStage(stage.string());
        Compile(compiler, c);
        return compiler.Errors();
    }
    // Defines the names the good cases rely on: FONT_LOCATION, IDR_OGG_CHIMES, MUSIC_MAINMENU and
    // IMG_JOURNAL_CLUE_BM. Names such as FONT_MENU_PAUSE or IMG_JOURNAL_CLUE_BP are left undefined
    // for the bad ones, so adding them here would make those cases fail.
    void Compile(StoryCompiler& compiler, const AssetCase& c)
    {
        compiler.AddHandWrittenText("Data\\Adventures\\Common.xml", std::string(kDeclaration) + "<Layer/>");
        compiler.AddHandWrittenText("Data\\Global\\Fonts.xml", std::string(kDeclaration) + R"(<Layer>
  <FontFile ID="FONTFILE_SANS" Src="\Data\Fonts\DejaVuSans.ttf"/>
  <Font ID="FONT_LOCATION" Face="DejaVu Sans" PointSize="12"/>
</Layer>)");
        compiler.AddHandWrittenText("Data\\Global\\Sounds.xml", std::string(kDeclaration) + R"(<Layer>
  <Sound ID="IDR_OGG_CHIMES" Src="\Data\Sounds\Chimes.ogg"/>
  <Music ID="MUSIC_MAINMENU" Src="\Data\Music\Theme.ogg"/>
  <Image ID="IMG_JOURNAL_CLUE_BM" Src="\Data\Art\Door.png"/>
</Layer>)");
        compiler.AddHandWrittenText("Data\\Dialog.xml", std::string(kDeclaration) + c.dialog);
        // The case's lines go at the end of the scene file, after the door and the flag they refer
        // to.
        CompileStory(compiler, {{"story/BMB.story", std::string(R"(scene BMB "Hall"
object BMB_BACK 0 0
object BMB_DOOR 10 10 state=ACTIVE
flag BMB_DOOR_OPEN
)") + c.events}});
    }

    // Root of the staged folder, holding Resources and Resources2.
    std::filesystem::path stage;
};

TEST_F(ContentAssets, WhatTheLayersAndEventsNameMustExist)
{
    // A flag may be set TRUE, but a click on it or a state such as VISIBLE needs an object. In the
    // staged cases a plain Src is joined to the Path of its Layer or Group, so Window.png under
    // \Data\Art is looked up as Data\Art\Window.png; a Src that starts with a backslash ignores
    // that Path. Only the Sans font is staged, so the face DejaVu Serif has no provider.
    const AssetCase cases[] = {
        {"a clean story", "on CLICK BMB_DOOR: sound IDR_OGG_CHIMES; clue IMG_JOURNAL_CLUE_BM\n",
         R"(<Layer><Text FontID="FONT_LOCATION" Display="x"/><Image ID="IMG_JOURNAL_CLUE_BM" x="1" y="1"/></Layer>)", false,
         ""},
        {"a font no layer defines", "", R"(<Layer><Text FontID="FONT_MENU_PAUSE" Display="x"/></Layer>)", false,
         "no Font FONT_MENU_PAUSE is defined"},
        {"a picture by an id nothing registers", "", R"(<Layer><Image ID="IMG_HINT_ZOOM_RING" x="1" y="1"/></Layer>)",
         false, "no picture has the id IMG_HINT_ZOOM_RING"},
        {"a sound no Global file defines", "on CLICK BMB_DOOR: sound OGG_NEW_GOAL\n", "<Layer/>", false,
         "no Sound or Music OGG_NEW_GOAL is defined"},
        {"a voice is a stream", "on CLICK BMB_DOOR: voice MUSIC_MAINMENU\n", "<Layer/>", false, ""},
        {"a clue without its picture", "on CLICK BMB_DOOR: clue IMG_JOURNAL_CLUE_BP\n", "<Layer/>", false,
         "no picture has the id IMG_JOURNAL_CLUE_BP"},
        {"a click on a flag", "on CLICK BMB_DOOR_OPEN: text \"x\"\n", "<Layer/>", false,
         "no scene has an object BMB_DOOR_OPEN"},
        {"a click on a name of the game that is no object", "on CLICK ID_MAP_HINT: text \"x\"\n", "<Layer/>", false,
         "no scene has an object ID_MAP_HINT"},
        {"a flag shown as an object", "on CLICK BMB_DOOR: set BMB_DOOR_OPEN VISIBLE\n", "<Layer/>", false,
         "no scene has an object BMB_DOOR_OPEN"},
        {"a flag set TRUE", "on CLICK BMB_DOOR: set BMB_DOOR_OPEN TRUE\n", "<Layer/>", false, ""},
        {"a puzzle type no factory makes", "addon WirePuzle\n", "<Layer/>", false, "no puzzle has the type \"WirePuzle\""},
        {"every file staged", "", R"(<Layer Path="Data\Art"><Image Src="Door.png"/><Image Src="\Data\Art\Door.png"/></Layer>)",
         true, ""},
        {"a picture missing from the archives", "", R"(<Layer Path="\Data\Art"><Image Src="Window.png"/></Layer>)", true,
         "Src \"Data\\Art\\Window.png\" is no file of the archives"},
        {"a picture of a group's folder", "",
         R"(<Layer><Group ID="GRP_A" Path="\Data\Art"><Image Src="Door.png"/></Group></Layer>)", true, ""},
        {"a sample missing from the archives", "", R"(<Layer><Sound ID="OGG_NEW_GOAL" Src="\Data\Sounds\Goal.ogg"/></Layer>)",
         true, "Src \"Data\\Sounds\\Goal.ogg\" is no file of the archives"},
        {"a face no font file provides", "",
         R"(<Layer><Font ID="FONT_MENU_PAUSE" Face="DejaVu Serif" PointSize="12"/></Layer>)", true,
         "no FontFile provides the face \"DejaVu Serif\""},
    };
    for (const AssetCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> errors = Errors(c);
        if (*c.problem == '\0') {
            EXPECT_TRUE(errors.empty()) << First(errors);
        } else {
            // One error exactly: the rest of the story and its layers must pass, so a new rule
            // that objects to the shared text shows up here in many cases at once.
            ASSERT_EQ(errors.size(), 1u) << First(errors);
            EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        }
    }
}

} // namespace
