/*
 * Checks each story verb against the XML it is written as. A row's verb is put into a CLICK event,
 * read by the StoryReader through EventXml, and compared as a whole list of lines, which also
 * fixes the order where one verb gives two commands. Only the reader runs, not the compiler, so
 * names such as INV_KEY need no declaration here.
 */
#include "tools/story_compiler/StoryVerbs.h"

#include "tests/tools/StoryFixture.h"

namespace {

TEST(StoryVerb, VerbsBecomeTheEventTablesCommands)
{
    // `take` and `pick` work out a position from the object they name, while `copypos` passes the
    // name on for later. `action` takes a command type and its attributes as they are written.
    const struct {
        // The verb as it stands in a story file once C++ has read its own escapes, so \\\" here is
        // \" there. The reader turns that into a plain quote, and the writer then escapes it for
        // XML.
        const char* verb;
        // Compared as exact text, so the order of attributes counts too. Options such as `notify`,
        // `delay` and `lock` add an attribute only when they are given.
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
    // BMB_Y lies at 100,200 and is 20x60, so its centre is 100 + 20 / 2 = 110 and 200 + 60 / 2 =
    // 230, the position that `take` and `pick` must give. EventXml itself declares BMB_X.
    for (const auto& c : cases)
        EXPECT_EQ(EventXml(std::string("object BMB_Y 100 200 size=20x60\non CLICK BMB_X: ") + c.verb), c.xml) << c.verb;
}

} // namespace
