#include "tools/story_compiler/StoryReader.h"

#include "tools/story_compiler/EventTableWriter.h"
#include "tools/story_compiler/XmlWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Read {
    StoryModel model;
    std::vector<std::string> errors;
};

Read ReadScene(const std::string& body, const std::string& code = "BMB")
{
    Read read;
    StoryReader reader(read.model);
    reader.ReadText("story/" + code + ".story", "scene " + code + " \"Test\"\n" + body);
    reader.Finish();
    read.errors = reader.Errors();
    return read;
}

// The XML lines that a body becomes, without indentation.
std::vector<std::string> Xml(const std::vector<StoryCommand>& body)
{
    XmlWriter xml("note");
    xml.Open("Body");
    EventTableWriter::WriteCommands(xml, body);
    std::istringstream in(xml.Text());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind("<?xml", 0) != 0 && line.rfind("<!--", 0) != 0 && line != "<Body>" && line != "</Body>")
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> EventXml(const std::string& statement)
{
    Read read = ReadScene("object BMB_X 0 0\n" + statement + "\n");
    EXPECT_TRUE(read.errors.empty()) << statement << ": " << (read.errors.empty() ? "" : read.errors[0]);
    if (read.model.scenes.empty() || read.model.scenes[0].events.empty())
        return {};
    return Xml(read.model.scenes[0].events[0].body);
}

TEST(StoryReader, VerbsBecomeTheEventTablesCommands)
{
    const struct {
        const char* verb;
        std::vector<std::string> xml;
    } cases[] = {
        {"set BMB_X VISIBLE", {R"(<Transition ID="BMB_X" Next="VISIBLE"/>)"}},
        {"quiet BMB_X VISIBLE", {R"(<Transition ID="BMB_X" Next="VISIBLE" NoHint="true"/>)"}},
        {"use INV_KEY", {R"(<Transition ID="INV_KEY" Next="UTILIZED"/>)"}},
        {"copypos BMB_X BMB_Y", {R"(<Position ID="BMB_X" CopyID="BMB_Y"/>)"}},
        {"fn FN_A", {R"(<Function ID="FN_A"/>)"}},
        {"text \"A \\\"quoted\\\" <word> & more\"",
         {R"(<Action Type="SHOW_TEXT" Value="A &quot;quoted&quot; &lt;word&gt; &amp; more"/>)"}},
        {"skip on", {R"(<Action Type="SHOW_SKIP_BUTTON"/>)"}},
        {"skip off", {R"(<Action Type="HIDE_SKIP_BUTTON"/>)"}},
        {"lockzoom", {R"(<Action Type="LOCK_POPUP"/>)"}},
        {"keep", {R"(<Action Type="HOLD_OBJECT"/>)"}},
        {"hold INV_KEY", {R"(<Action Type="ADDHOLD_INVENTORY" ItemID="INV_KEY"/>)"}},
        {"give INV_KEY", {R"(<Action Type="ADD_INVENTORY" ItemID="INV_KEY"/>)"}},
        {"take INV_KEY to BMB_Y scale=0.5", {R"(<Action Type="REMOVE_INVENTORY" ItemID="INV_KEY" x="110" y="230" Scale="0.5"/>)"}},
        {"pick INV_KEY BMB_Y",
         {R"(<Action Type="ADD_INVENTORY" ItemID="INV_KEY" x="110" y="230"/>)", R"(<Transition ID="BMB_Y" Next="INVISIBLE"/>)"}},
        {"anim BMB_ANI notify delay=200", {R"(<Action Type="START_ANIMATION" ItemID="BMB_ANI" Notify="true" DelayMS="200"/>)"}},
        {"endanim BMB_ANI", {R"(<Action Type="END_ANIMATION" ItemID="BMB_ANI"/>)"}},
        {"movie BMB_MOVIE mustfinish notify", {R"(<Action Type="START_MOVIE" ItemID="BMB_MOVIE" Notify="true" MustFinish="true"/>)"}},
        {"timer BMB_T 1200", {R"(<Action Type="START_TIMER" ItemID="BMB_T" DelayMS="1200"/>)"}},
        {"cleartimer BMB_T", {R"(<Action Type="CLEAR_TIMER" ItemID="BMB_T"/>)"}},
        {"sound IDR_OGG_DOOR1 delay=50", {R"(<Action Type="PLAY_SOUND" ItemID="IDR_OGG_DOOR1" DelayMS="50"/>)"}},
        {"voice VO_A", {R"(<Action Type="PLAY_VOICEOVER" ItemID="VO_A"/>)"}},
        {"sub \"Aunt\\Portrait.xml\" BMB_SUB notify",
         {R"(<Action Type="START_SUBTITLE" Value="Aunt\Portrait.xml" ItemID="BMB_SUB" Notify="true"/>)"}},
        {"goto OSA", {R"(<Action Type="GO_TO_SCENE" Value="OSA"/>)"}},
        {"jump \"Data\\QuickJumpOSA.xml\"", {R"(<Action Type="QUICK_JUMP" Value="Data\QuickJumpOSA.xml"/>)"}},
        {"zoom BMB_Z 460 490 \"A letter.\" lock capture",
         {R"(<Action Type="SHOW_HINT_ZOOM" ItemID="BMB_Z" x="460" y="490" Value="A letter." LockInventory="true" CaptureClicks="true"/>)"}},
        {"clue IMG_JOURNAL_CLUE_BM 400 200 1.0",
         {R"(<Action Type="ACQUIRE_CLUE" ItemID="IMG_JOURNAL_CLUE_BM" x="400" y="200" Scale="1.0"/>)"}},
        {"brochure BROCHURE_PA", {R"(<Action Type="ACQUIRE_BROCHURE" ItemID="BROCHURE_PA" x="312" y="184" Scale="1.0"/>)"}},
        {"letter 2", {R"(<Action Type="ACQUIRE_OPENING_LETTER" Value="2"/>)"}},
        {"goals", {R"(<Action Type="OPEN_GOALS_SCREEN"/>)"}},
        {"gameover", {R"(<Action Type="GAME_OVER"/>)"}},
        {"custom BMB_HINT value=x", {R"(<Action Type="CUSTOM" ItemID="BMB_HINT" Value="x"/>)"}},
        {"action LOCK_POPUP DelayMS=5", {R"(<Action Type="LOCK_POPUP" DelayMS="5"/>)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventXml(std::string("object BMB_Y 100 200 size=20x60\non CLICK BMB_X: ") + c.verb), c.xml) << c.verb;
}

TEST(StoryReader, BodiesOnTheLineOrAsBlocksWithIfCases)
{
    const std::vector<std::string> inlineIf = EventXml(
        R"(on CLICK BMB_X: text "a"; if "BMB_X == VISIBLE": set BMB_X INVISIBLE; sound OGG_NEW_GOAL | COND_B: keep | else: text "b")");
    const std::vector<std::string> expected = {
        R"(<Action Type="SHOW_TEXT" Value="a"/>)",
        "<If>",
        R"(<Case Condition="BMB_X == VISIBLE">)",
        R"(<Transition ID="BMB_X" Next="INVISIBLE"/>)",
        R"(<Action Type="PLAY_SOUND" ItemID="OGG_NEW_GOAL"/>)",
        "</Case>",
        R"(<Case ConditionID="COND_B">)",
        R"(<Action Type="HOLD_OBJECT"/>)",
        "</Case>",
        "<Case>",
        R"(<Action Type="SHOW_TEXT" Value="b"/>)",
        "</Case>",
        "</If>",
    };
    EXPECT_EQ(inlineIf, expected);
    const std::vector<std::string> block = EventXml(R"(on CLICK BMB_X:
    text "a"
    if "BMB_X == VISIBLE":
        set BMB_X INVISIBLE; sound OGG_NEW_GOAL
    elif COND_B:
        keep
    else:
        text "b")");
    EXPECT_EQ(block, expected);
}

TEST(StoryReader, LoopsRepeatTheirBlockWithWorkedOutNumbers)
{
    Read read = ReadScene(R"(for n in 1..3:
    object BMB_T{n} {100 + 40 * (n - 1)} 20 state=ACTIVE_POINT
fn FN_HIDE:
    for n in 1..3:
        set BMB_T{n} INVISIBLE
)");
    ASSERT_TRUE(read.errors.empty()) << read.errors[0];
    const auto& objects = read.model.scenes[0].objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2].name, "BMB_T3");
    EXPECT_EQ(objects[2].x, 180);
    EXPECT_EQ(Xml(read.model.functions[0].body),
              (std::vector<std::string>{R"(<Transition ID="BMB_T1" Next="INVISIBLE"/>)",
                                        R"(<Transition ID="BMB_T2" Next="INVISIBLE"/>)",
                                        R"(<Transition ID="BMB_T3" Next="INVISIBLE"/>)"}));
}

TEST(StoryReader, PatternsExpandIntoEvents)
{
    Read read = ReadScene(R"(object BMB_X 0 0
object BMB_CARD 300 100 size=40x20 state=ACTIVE
object BMB_COAT 10 10 state=ACTIVE_ZOOM
popup BMB_POCKET circle:
    object BMB_POCKETBACK 0 0 state=VISIBLE
journal postcard POSTCARD_BM BMB_CARD
closeup BMB_DONE
reward BMB_CARD INV_CARD
opener BMB_COAT BMB_POCKET
on CUSTOM BMB_DONE:
    done
    set BMB_X ACTIVE
on CUSTOM BMB_AGAIN: once BMB_FLAG; text "once"
)");
    ASSERT_TRUE(read.errors.empty()) << read.errors[0];
    const auto& events = read.model.scenes[0].events;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, "CLICK");
    EXPECT_EQ(Xml(events[0].body),
              (std::vector<std::string>{
                  R"(<Action Type="ACQUIRE_POSTCARD" ItemID="POSTCARD_BM" x="312" y="184" Scale="1.0"/>)",
                  R"(<Transition ID="BMB_CARD" Next="INVISIBLE"/>)", R"(<Transition ID="BMB_CARD_TAKEN" Next="TRUE"/>)"}));
    EXPECT_EQ(events[1].type, "ENTER_SCREEN");
    EXPECT_EQ(events[1].target, "BMB");
    EXPECT_EQ(events[1].guard.condition, "BMB_DONE != TRUE");
    EXPECT_EQ(Xml(events[2].body), (std::vector<std::string>{R"(<Action Type="ADD_INVENTORY" ItemID="INV_CARD" x="320" y="110"/>)",
                                                             R"(<Transition ID="BMB_CARD" Next="INVISIBLE"/>)"}));
    EXPECT_EQ(Xml(events[3].body), std::vector<std::string>{R"(<Transition ID="BMB_POCKET" Next="VISIBLE"/>)"});
    EXPECT_EQ(Xml(events[4].body),
              (std::vector<std::string>{"<If>", R"(<Case Condition="BMB_DONE != TRUE">)",
                                        R"(<Transition ID="BMB_DONE" Next="TRUE"/>)", R"(<Action Type="HIDE_SKIP_BUTTON"/>)",
                                        R"(<Transition ID="BMB_X" Next="ACTIVE"/>)", "</Case>", "</If>"}));
    EXPECT_EQ(Xml(events[5].body),
              (std::vector<std::string>{"<If>", R"(<Case Condition="BMB_FLAG != TRUE">)",
                                        R"(<Transition ID="BMB_FLAG" Next="TRUE"/>)", R"(<Action Type="SHOW_TEXT" Value="once"/>)",
                                        "</Case>", "</If>"}));
    for (const char* name : {"BMB_CARD_TAKEN", "BMB_DONE", "BMB_FLAG", "BMB_POCKET", "BMB_POCKETBACK"})
        EXPECT_EQ(read.model.definedNames.count(name), 1u) << name;
}

TEST(StoryReader, ObjectsNestInPopupsAndObjectsWithTheirInitialStates)
{
    Read read = ReadScene(R"(object BMB_BACK 0 0 look=backdrop
popup BMB_POCKET circle at=300,200:
    object BMB_POCKETBACK 300 200 state=VISIBLE
    object BMB_KEY 340 240 state=ACTIVE:
        object BMB_TAG 350 250 state=VISIBLE_ROTATE rot=30
object BMB_RUG 10 600 state=ACTIVE_POSITION offset=5,-3 mask
)");
    ASSERT_TRUE(read.errors.empty()) << read.errors[0];
    const auto& objects = read.model.scenes[0].objects;
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0].options.at("look"), "backdrop");
    EXPECT_EQ(objects[2].parentPopup, "BMB_POCKET");
    EXPECT_EQ(objects[3].parentPopup, "BMB_POCKET");
    EXPECT_EQ(objects[3].parentObject, "BMB_KEY");
    EXPECT_EQ(objects[3].initial.rotation, "30");
    EXPECT_EQ(objects[4].initial.x, "5");
    EXPECT_EQ(objects[4].initial.y, "-3");
    EXPECT_EQ(objects[4].options.count("mask"), 1u);
    EXPECT_EQ(read.model.scenes[0].popups[0].options.at("at"), "300,200");
}

TEST(StoryReader, MistakesAreReportedWithTheirLine)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"teleport BMB_X\n", ":2: unknown statement teleport"},
        {"on CLICK BMB_X: fly away\n", ":2: unknown verb fly"},
        {"on CLICK BMB_X text \"a\"\n", ":2: expected ':'"},
        {"\tobject BMB_X 0 0\n", ":2: indent with spaces"},
        {"on CLICK BMB_X: text \"open\n", ":2: a quoted text is not closed"},
        {"object BMB_X 0 0\n    object BMB_Y 1 1\n", ":3: indented, but the line above"},
        {"object BMB_X zero 0\n", ":2: expected: object NAME X Y"},
        {"object BMB_X 0 0\nobject BMB_X 1 1\n", ":3: object BMB_X is also defined"},
        {"object BMB_X 0 0 rot=30\n", "a rotation or offset needs a state="},
        {"on CLICK BMB_X: if \"A == 1\": keep | else: keep | \"B == 1\": keep\n", "else is the last case"},
        {"on CLICK BMB_X: if \"A == 1\": if \"B == 1\": keep\n", "cannot hold another"},
        {"on CLICK BMB_X: text \"a\"; done\n", "once and done begin a body"},
        {"on CLICK BMB_X:\n", ":2: an empty body"},
        {"on CLICK BMB_X: set BMB_X\n", "expected: set NAME STATE"},
        {"on CLICK BMB_X: timer BMB_T soon\n", "'soon' is not a whole number"},
        {"on CLICK BMB_X: skip maybe\n", "expected: skip on|off"},
        {"for n in 3..1:\n    keep\n", "a for runs from"},
        {"for n in 1..2:\n    object BMB_T{m} 0 0\n", "cannot work out {m}"},
        {"journal map MAP_X BMB_X\n", "expected: journal postcard"},
        {"goal \"Win\":\n    answer \"Now\"\n", "a goal holds questions"},
    };
    for (const auto& c : cases) {
        const Read read = ReadScene(c.body);
        ASSERT_FALSE(read.errors.empty()) << c.body;
        EXPECT_NE(read.errors[0].find(c.message), std::string::npos) << c.body << " gave " << read.errors[0];
    }
}

TEST(StoryReader, FilesNameTheirSceneAndKeepDirectivesOfKnownKeywords)
{
    Read wrong = ReadScene("", "bmb");
    EXPECT_FALSE(wrong.errors.empty());
    Read unknown = ReadScene("", "XYZ");
    ASSERT_FALSE(unknown.errors.empty());
    EXPECT_NE(unknown.errors[0].find("XYZ is not a scene code"), std::string::npos);

    StoryModel model;
    StoryReader reader(model);
    reader.AcceptKeywords({"subtitle"});
    reader.ReadText("s/OSA.story", "scene OSA \"Conservatory\"\nexit RIGHT OSB if \"OSA_OPEN == TRUE\"\n");
    reader.ReadText("s/story.story", "story \"Demo\"\nsubtitle Aunt\\Portrait.xml pages=2\nitem INV_KEY \"Key\"\n");
    reader.ReadText("s/BMB.story", "scene BMB \"Hall\"\nexit LEFT PAB left=0 right=120\n");
    reader.Finish();
    ASSERT_TRUE(reader.Errors().empty()) << reader.Errors()[0];
    ASSERT_EQ(model.scenes.size(), 3u);
    EXPECT_TRUE(model.scenes[0].IsStoryWide());
    EXPECT_EQ(model.scenes[1].code, "BMB"); // scenes in scene-index order: BMB 36, OSA 56
    EXPECT_EQ(model.scenes[2].code, "OSA");
    const StoryDirective& exit = model.scenes[2].directives.at(0);
    EXPECT_EQ(exit.words, (std::vector<std::string>{"RIGHT", "OSB"}));
    EXPECT_EQ(exit.guard.condition, "OSA_OPEN == TRUE");
    EXPECT_EQ(model.scenes[1].directives.at(0).options.at("right"), "120");
    EXPECT_EQ(model.scenes[0].directives.at(0).options.at("pages"), "2");
    EXPECT_EQ(model.scenes[0].names.at(0).text, "Key");
}

} // namespace
