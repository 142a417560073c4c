#include "tools/story_compiler/AdventureSceneWriter.h"

#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "tests/game/content/GameContentFixture.h"
#include "tests/tools/StoryFixture.h"

namespace {

class AdventureSceneWriterTest : public GameContentFixture {};

const char* const kStory = "story \"Test\"\ncond COND_OPEN \"BMB_DOOR == VISIBLE\"\n";

// The scene file keeps the story's nesting, places and exits, and reads back through the game's
// loader; each object's picture is listed at the object's size, a zoom view's backdrop as a
// zoom picture and a mask as a solid one.
TEST_F(AdventureSceneWriterTest, TheSceneReadsBackWithItsNestingExitsAndPictures)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0 look=backdrop
object BMB_DOOR 100 200 size=80x160 look=box state=ACTIVE_PUZZLE:
    object BMB_KNOB 150 260 size=10x10 look=knob colour=red state=ACTIVE
object BMB_AREA 0 600 size=300x100 mask state=ACTIVE_ZOOM
popup BMB_POCKET circle at=362,234:
    object BMB_POCKETBACK 362 234 size=300x300 look=pocket state=VISIBLE
    object BMB_COIN 400 300 size=20x20 pivot=10,10 look=coin state=ACTIVE_ROTATE rot=30
object BMB_BADGE 5 5 state=ACTIVE
object BMB_RIM 0 0 size=64x64 look=border colour=green puzzle
object BMB_SHADE 0 0 size=56x56 look=shade puzzle
object BMB_BLOCK 20 20 size=114x150 look=block cells=.X/XX/XX state=ACTIVE_POSITION
fx BMB_ANI_LAMPS sprite
ambient BMB_ANI_LAMPS notify if COND_OPEN
exit LEFT PAB
exit PUZZLE BMH rect=820,250,910,370 if "BMB_DOOR == VISIBLE"
hog BMF rect=180,500,300,640 if "BMF_SOLVED < 1"
addon WirePuzzle
)"}},
                             kStory))
        << Problems(compiler);
    const std::string* text = compiler.Output().Find(AdventureSceneWriter::Path("BMB"));
    ASSERT_NE(text, nullptr);
    CXMLAdventure scene;
    scene.Load(Root(*text));
    ASSERT_EQ(scene.GetObjects().size(), 10u);
    const CAdventureObject* knob = scene.FindObject(Id("BMB_KNOB"));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->m_parentObject, scene.FindObject(Id("BMB_DOOR")));
    EXPECT_EQ(knob->m_rect.left, 150);
    const CAdventureObject* coin = scene.FindObject(Id("BMB_COIN"));
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(scene.GetPopups().size(), 1u);
    EXPECT_EQ(coin->m_parentPopup, scene.GetPopups()[0].get());
    EXPECT_EQ(scene.GetPopups()[0]->m_x, 362);
    EXPECT_EQ(coin->m_pivot.x, 10.0f);
    EXPECT_TRUE(scene.FindObject(Id("BMB_AREA"))->m_mask);
    EXPECT_EQ(scene.GetAddonType(), "WirePuzzle");
    ASSERT_EQ(scene.GetAnimations().size(), 1u);
    EXPECT_TRUE(scene.GetAnimations()[0]->m_notify);
    CUserData profile;
    EXPECT_FALSE(scene.GetAnimations()[0]->m_condition.Holds(profile.GetConditionContext()));
    const auto& exits = scene.GetNavigations();
    ASSERT_EQ(exits.size(), 3u);
    EXPECT_TRUE(exits[0]->m_isAdventure);
    EXPECT_EQ(exits[0]->m_rect, (QGRect{0, 0, 100, 768}));
    EXPECT_EQ(exits[1]->m_direction, NAVIGATE_PUZZLE);
    EXPECT_EQ(exits[1]->m_rect, (QGRect{820, 250, 910, 370}));
    EXPECT_FALSE(exits[2]->m_isAdventure);
    EXPECT_EQ(exits[2]->m_destination, "BMF");
    EXPECT_TRUE(exits[2]->m_condition.IsWritten());

    struct Case {
        const char* id;
        int width, height;
        const char* look;
        const char* path;
    } cases[] = {
        {"BMB_BACK", 1024, 768, "room", "Resources/Data/Adventures/Art/BMB/BMB_BACK.jpg"},
        {"BMB_DOOR", 80, 160, "object", "Resources/Data/Adventures/Art/BMB/BMB_DOOR.png"},
        {"BMB_KNOB", 10, 10, "round:#c03028", nullptr},
        {"BMB_AREA", 300, 100, "mask", nullptr},
        {"BMB_POCKETBACK", 300, 300, "zoom", nullptr},
        {"BMB_BADGE", 64, 64, "object", nullptr},
        {"BMB_RIM", 64, 64, "outline:#3a9040", nullptr},
        {"BMB_SHADE", 56, 56, "flat:#00000030", nullptr}, // a light shadow by default
        {"BMB_BLOCK", 114, 150, "cells", nullptr},
    };
    for (const Case& c : cases) {
        const StoryPicture* picture = compiler.Output().FindPicture(c.id);
        ASSERT_NE(picture, nullptr) << c.id;
        EXPECT_EQ(picture->width, c.width) << c.id;
        EXPECT_EQ(picture->height, c.height) << c.id;
        EXPECT_EQ(picture->look, c.look) << c.id;
        if (c.path) {
            EXPECT_EQ(picture->path, c.path);
        }
    }
    // A border and a shade carry no words; a piece of cells carries its shape.
    EXPECT_EQ(compiler.Output().FindPicture("BMB_RIM")->label, "");
    EXPECT_EQ(compiler.Output().FindPicture("BMB_SHADE")->label, "");
    EXPECT_EQ(compiler.Output().FindPicture("BMB_BLOCK")->label, ".X/XX/XX");
    EXPECT_NE(compiler.Output().ArtManifest().find(
                  "BMB_BACK Resources/Data/Adventures/Art/BMB/BMB_BACK.jpg 1024x768 room \"Hall\" jpeg\n"),
              std::string::npos);
}

// What a piece shows comes from its options: a wire its openings, a pattern its cells, a figure
// its dots and lines, each handed to its look as the label; a glow and text="" carry no words;
// art= hands a puzzle's piece to the puzzle painter.
TEST_F(AdventureSceneWriterTest, APiecesOptionsChooseItsLookAndWhatItShows)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0 look=backdrop
object BMB_DOOR 100 200 size=80x160 look=box state=ACTIVE_PUZZLE
object BMB_WIRE 0 0 size=82x82 look=wire wire=NE colour="#f0c040" puzzle
object BMB_SKETCH 10 10 size=100x100 look=sketch pattern=.X/X. colour="#f0ece0:#202020" state=VISIBLE
object BMB_CHART 10 10 size=200x100 look=chart figure="10,10-50,50 50,50,6" state=VISIBLE
object BMB_HALO 10 10 size=40x40 look=glow state=INVISIBLE
object BMB_BUTTON 10 10 size=40x40 look=button text="" state=VISIBLE
object BMB_PLAQUE 10 10 size=40x40 look=plaque text="3" state=VISIBLE
object BMB_COIN 10 10 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=VISIBLE
object BMB_SCARAB 10 10 size=80x80 look=dial art=turntable text="↗" state=VISIBLE
object BMB_MARBLES 10 10 size=100x100 look=marbles art=marbles figure="20,30,8 60,70,9" state=VISIBLE
object BMB_PANE_MASK 10 10 size=60x60 mask art="panemask 5" state=ACTIVE_PUZZLE
)"}},
                             kStory))
        << Problems(compiler);
    struct Case {
        const char* id;
        const char* look;
        const char* label;
    } cases[] = {
        {"BMB_WIRE", "wire:#f0c040", "NE"},
        {"BMB_SKETCH", "pattern:#f0ece0:#202020", ".X/X."}, // not a card: the pattern is the picture
        {"BMB_CHART", "figure", "10,10-50,50 50,50,6"},
        {"BMB_HALO", "glow", ""},
        {"BMB_BUTTON", "round", ""},
        {"BMB_PLAQUE", "card", "3"},
        // A puzzle's own drawing: the painter's kind, then the figure or the text it shows.
        {"BMB_COIN", "puzzle:#9aa4b0", "coin tails"},
        {"BMB_SCARAB", "puzzle", "turntable ↗"},
        {"BMB_MARBLES", "puzzle", "marbles 20,30,8 60,70,9"},
        {"BMB_PANE_MASK", "puzzle", "panemask 5"}, // still hit by its own pixels, never drawn
    };
    for (const Case& c : cases) {
        const StoryPicture* picture = compiler.Output().FindPicture(c.id);
        ASSERT_NE(picture, nullptr) << c.id;
        EXPECT_EQ(picture->look, c.look) << c.id;
        EXPECT_EQ(picture->label, c.label) << c.id;
    }
}

// A piece whose look is a drawing of the looks table is drawn in the room's colours with no words
// on it; a zoom view's backdrop stays a zoom backdrop, and a look outside the table keeps its text.
TEST_F(AdventureSceneWriterTest, APieceOfTheLooksTableIsDrawnWithoutItsName)
{
    StoryCompiler compiler;
    compiler.SetDrawnLooks({{"coat", "own/coat.svg"}, {"pocket", "own/pocket.svg"}});
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0 look=backdrop palette="#6a3a30" light="#ffe8c8"
object BMB_COAT 110 220 size=120x260 look=coat state=ACTIVE_ZOOM
popup BMB_POCKET circle at=362,234:
    object BMB_POCKETBACK 362 234 size=300x300 look=pocket state=VISIBLE
object BMB_PLAQUE 10 10 size=40x40 look=plaque text="3" state=VISIBLE
object BMB_DOOR 100 200 size=80x160 look=box state=VISIBLE
)"}},
                             kStory))
        << Problems(compiler);
    const StoryPicture* coat = compiler.Output().FindPicture("BMB_COAT");
    ASSERT_NE(coat, nullptr);
    EXPECT_EQ(coat->look, "drawn:coat:#6a3a30:#ffe8c8");
    EXPECT_EQ(coat->label, "");
    EXPECT_EQ(compiler.Output().FindPicture("BMB_POCKETBACK")->look, "zoom");
    EXPECT_EQ(compiler.Output().FindPicture("BMB_PLAQUE")->label, "3");
}

TEST_F(AdventureSceneWriterTest, ExitsMustLeadToSceneCodes)
{
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"exit LEFT XYZ", "Destination XYZ is no scene code"},
        {"hog OSA rect=0,0,10,10 if \"OSA_SOLVED < 1\"", "no hidden-object scene"},
        {"exit LEFT", "expected: exit DIRECTION DESTINATION"},
        {"exit PUZZLE BMH rect=1,2,3", "rect= takes left,top,right,bottom"},
    };
    for (const Case& c : cases) {
        StoryCompiler compiler;
        EXPECT_FALSE(CompileStory(compiler, {{"story/BMB.story", std::string("scene BMB \"Hall\"\nobject BMB_BACK 0 0\n") +
                                                                     c.line + "\n"}}))
            << c.line;
        EXPECT_TRUE(HasProblem(compiler, c.problem)) << c.line << "\n" << Problems(compiler);
    }
}

} // namespace
