/*
 * Checks how the text of a scene file becomes the story model. Most tests pass a body to
 * ReadScene, which puts the "scene" line in front, runs a StoryReader and hands back the model
 * with the errors. They then compare model fields, or the XML lines that the commands of an event
 * or function are written as. The last test drives a reader by hand over several files that fill
 * one model, where Finish has to follow the last ReadText.
 */
#include "tools/story_compiler/StoryReader.h"

#include "tests/tools/StoryFixture.h"

namespace {

// The same event is written in both forms and compared with one expected list, so the forms cannot
// drift apart.
TEST(StoryReader, BodiesOnTheLineOrAsBlocksWithIfCases)
{
    // On one line, ';' parts the commands and '|' parts the cases of the if. So `set` and `sound`
    // both belong to the first case, while the text "a" stays in front of the <If>.
    const std::vector<std::string> inlineIf = EventXml(
        R"(on CLICK BMB_X: text "a"; if "BMB_X == VISIBLE": set BMB_X INVISIBLE; sound OGG_NEW_GOAL | COND_B: keep | else: text "b")");
    // A quoted condition becomes Condition, a bare name such as COND_B becomes ConditionID, and
    // else becomes a Case with neither.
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
    // In a block, indentation and `elif` do the work of '|', while ';' still parts commands that
    // share a line.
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
    // Both ends of the range count, so n is 1, 2 and 3, and x is worked out as 100, 140 and 180.
    Read read = ReadScene(R"(for n in 1..3:
    object BMB_T{n} {100 + 40 * (n - 1)} 20 state=ACTIVE_POINT
fn FN_HIDE:
    for n in 1..3:
        set BMB_T{n} INVISIBLE
)");
    ASSERT_TRUE(read.errors.empty()) << read.errors[0];
    const auto& objects = read.model.scenes[0].objects;
    // Guards the index 2 used next.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2].name, "BMB_T3");
    EXPECT_EQ(objects[2].x, 180);
    // The loop is unrolled while reading: the function body holds three plain transitions, and no
    // loop reaches the XML.
    EXPECT_EQ(Xml(read.model.functions[0].body),
              (std::vector<std::string>{R"(<Transition ID="BMB_T1" Next="INVISIBLE"/>)",
                                        R"(<Transition ID="BMB_T2" Next="INVISIBLE"/>)",
                                        R"(<Transition ID="BMB_T3" Next="INVISIBLE"/>)"}));
}

TEST(StoryReader, PatternsExpandIntoEvents)
{
    // The card is 40x20 at 300,100, which gives it the centre 320,110 that the reward needs below.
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
    // Events follow the order of their statements: journal, closeup, reward, opener, then the two
    // CUSTOM events. The object and popup lines add none.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, "CLICK");
    // The postcard flies from 312,184, which is not the card's centre; the verb `brochure` gives
    // the same default. Besides hiding the card, the pattern sets a flag named after it with
    // _TAKEN added.
    EXPECT_EQ(Xml(events[0].body),
              (std::vector<std::string>{
                  R"(<Action Type="ACQUIRE_POSTCARD" ItemID="POSTCARD_BM" x="312" y="184" Scale="1.0"/>)",
                  R"(<Transition ID="BMB_CARD" Next="INVISIBLE"/>)", R"(<Transition ID="BMB_CARD_TAKEN" Next="TRUE"/>)"}));
    // A closeup turns into an event on entering the scene itself, guarded so that it no longer
    // applies once BMB_DONE is TRUE.
    EXPECT_EQ(events[1].type, "ENTER_SCREEN");
    EXPECT_EQ(events[1].target, "BMB");
    EXPECT_EQ(events[1].guard.condition, "BMB_DONE != TRUE");
    // Here the position is the centre of the object picked up: 300 + 40 / 2 = 320 and 100 + 20 / 2
    // = 110.
    EXPECT_EQ(Xml(events[2].body), (std::vector<std::string>{R"(<Action Type="ADD_INVENTORY" ItemID="INV_CARD" x="320" y="110"/>)",
                                                             R"(<Transition ID="BMB_CARD" Next="INVISIBLE"/>)"}));
    // The opener only shows the popup; the coat that was clicked keeps its state.
    EXPECT_EQ(Xml(events[3].body), std::vector<std::string>{R"(<Transition ID="BMB_POCKET" Next="VISIBLE"/>)"});
    // `done` wraps the rest of the body in a case that runs only while the event's own target is
    // not TRUE. The flag is set first, and the skip button is hidden before the other commands.
    EXPECT_EQ(Xml(events[4].body),
              (std::vector<std::string>{"<If>", R"(<Case Condition="BMB_DONE != TRUE">)",
                                        R"(<Transition ID="BMB_DONE" Next="TRUE"/>)", R"(<Action Type="HIDE_SKIP_BUTTON"/>)",
                                        R"(<Transition ID="BMB_X" Next="ACTIVE"/>)", "</Case>", "</If>"}));
    // `once` wraps the body in the same way, but with the flag it names and without touching the
    // skip button.
    EXPECT_EQ(Xml(events[5].body),
              (std::vector<std::string>{"<If>", R"(<Case Condition="BMB_FLAG != TRUE">)",
                                        R"(<Transition ID="BMB_FLAG" Next="TRUE"/>)", R"(<Action Type="SHOW_TEXT" Value="once"/>)",
                                        "</Case>", "</If>"}));
    // The body has no `flag` line for the first three names; the patterns that set them must
    // define them, or conditions could not refer to them.
    for (const char* name : {"BMB_CARD_TAKEN", "BMB_DONE", "BMB_FLAG", "BMB_POCKET", "BMB_POCKETBACK"})
        EXPECT_EQ(read.model.definedNames.count(name), 1u) << name;
}

TEST(StoryReader, ObjectsNestInPopupsAndObjectsWithTheirInitialStates)
{
    // Indentation decides the owner: BMB_TAG lies in BMB_KEY, which lies in the popup. BMB_RUG,
    // back at the margin, closes both and belongs to neither.
    Read read = ReadScene(R"(object BMB_BACK 0 0 look=backdrop
popup BMB_POCKET circle at=300,200:
    object BMB_POCKETBACK 300 200 state=VISIBLE
    object BMB_KEY 340 240 state=ACTIVE:
        object BMB_TAG 350 250 state=VISIBLE_ROTATE rot=30
object BMB_RUG 10 600 state=ACTIVE_POSITION offset=5,-3 mask
)");
    ASSERT_TRUE(read.errors.empty()) << read.errors[0];
    const auto& objects = read.model.scenes[0].objects;
    // Nested objects are kept in one flat list in the order of the text, and the popup is not
    // among them: back, pocket back, key, tag, rug.
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0].options.at("look"), "backdrop");
    EXPECT_EQ(objects[2].parentPopup, "BMB_POCKET");
    // An object inside an object records both its popup and its parent object, not just the
    // nearest one.
    EXPECT_EQ(objects[3].parentPopup, "BMB_POCKET");
    EXPECT_EQ(objects[3].parentObject, "BMB_KEY");
    // Rotation and offset stay text, as they were written; the offset "5,-3" is split at its comma
    // into x and y.
    EXPECT_EQ(objects[3].initial.rotation, "30");
    EXPECT_EQ(objects[4].initial.x, "5");
    EXPECT_EQ(objects[4].initial.y, "-3");
    // A bare word is kept as an option too, so its presence is what counts.
    EXPECT_EQ(objects[4].options.count("mask"), 1u);
    // Unlike the offset, the value of `at` is stored whole.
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
        // Only the first error is compared, so a mistake must be reported ahead of anything that
        // follows from it.
        EXPECT_NE(read.errors[0].find(c.message), std::string::npos) << c.body << " gave " << read.errors[0];
    }
}

TEST(StoryReader, FilesNameTheirSceneAndKeepDirectivesOfKnownKeywords)
{
    // Scene codes are matched with their case: "bmb" is refused although BMB is a scene.
    Read wrong = ReadScene("", "bmb");
    EXPECT_FALSE(wrong.errors.empty());
    Read unknown = ReadScene("", "XYZ");
    ASSERT_FALSE(unknown.errors.empty());
    EXPECT_NE(unknown.errors[0].find("XYZ is not a scene code"), std::string::npos);

    StoryModel model;
    StoryReader reader(model);
    // Makes `subtitle` a known statement before any file is read. `exit` is not passed here and is
    // accepted all the same.
    reader.AcceptKeywords({"subtitle"});
    // The files are read in the order OSA, story, BMB on purpose, so the order checked below
    // cannot come from the order of reading.
    reader.ReadText("s/OSA.story", "scene OSA \"Conservatory\"\nexit RIGHT OSB if \"OSA_OPEN == TRUE\"\n");
    reader.ReadText("s/story.story", "story \"Demo\"\nsubtitle Aunt\\Portrait.xml pages=2\nitem INV_KEY \"Key\"\n");
    reader.ReadText("s/BMB.story", "scene BMB \"Hall\"\nexit LEFT PAB left=0 right=120\n");
    reader.Finish();
    ASSERT_TRUE(reader.Errors().empty()) << reader.Errors()[0];
    ASSERT_EQ(model.scenes.size(), 3u);
    // The story-wide file comes first in the model although it was read second.
    EXPECT_TRUE(model.scenes[0].IsStoryWide());
    EXPECT_EQ(model.scenes[1].code, "BMB"); // scenes in scene-index order: BMB 36, OSA 56
    EXPECT_EQ(model.scenes[2].code, "OSA");
    const StoryDirective& exit = model.scenes[2].directives.at(0);
    // Only the plain words are kept here; the `if` and its condition go to the guard, and
    // name=value parts go to the options.
    EXPECT_EQ(exit.words, (std::vector<std::string>{"RIGHT", "OSB"}));
    EXPECT_EQ(exit.guard.condition, "OSA_OPEN == TRUE");
    EXPECT_EQ(model.scenes[1].directives.at(0).options.at("right"), "120");
    EXPECT_EQ(model.scenes[0].directives.at(0).options.at("pages"), "2");
    EXPECT_EQ(model.scenes[0].names.at(0).text, "Key");
}

} // namespace
