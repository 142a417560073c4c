/*
 * Compiles small stories in memory and searches the resulting scene layer XML, or the reported
 * problems, for exact pieces of text. Each test hands its story to CompileStory, then takes the
 * layer from the compiler's output by the scene's name, or looks through the problems when the
 * compile must fail. Pictures are also looked up in the output by name, since a picture line
 * yields both an image row in the layer and an entry with path, size and look.
 */
#include "tools/story_compiler/SceneLayerWriter.h"

#include "tests/tools/StoryFixture.h"

namespace {

// Two scenes go through one compile, so the same run shows a layer written for BMB and none for
// BMF. The BMB story has one line for each way an effect can get its place and its source: from an
// object, from a default, from its own at= and src=, or from a movie file.
TEST(SceneLayerWriter, RegistersEveryObjectPictureAndHoldsTheSceneEffects)
{
    // A hidden-object scene beside it: its twelve find-list entries, then its backdrop.
    std::string cloakroom = "scene BMF \"Cloakroom\"\n";
    // The entries stand 60 pixels apart and are 50 wide, so none overlaps the next: BMF_N0 is at x
    // 0, BMF_N1 at 60 and BMF_N11 at 660.
    for (int i = 0; i < 12; ++i)
        cloakroom += "object BMF_N" + std::to_string(i) + " " + std::to_string(60 * i) + " 5 size=50x60 text=\"N " +
                     std::to_string(i) + "\"\n";
    cloakroom += "object BMF_BACK 0 0\n";
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0
object BMB_DOOR 430 560 size=160x90 state=ACTIVE
fx BMB_ANI_DOOR effect of=BMB_DOOR
fx BMB_ANI_LAMPS sprite
fx BMB_ANI_TURN sprite at=280,360 src=BMB_TURN loops=1
picture BMB_TURN 320x80 look=puzzle label="coinspin heads"
fx BMB_PE_DUST particles at=220,180
fx BMB_MOVIE movie file=Clip.ivf at=10,20
fx BMB_ANI_MADE runtime
)"},
                                        {"story/BMF.story", cloakroom}}))
        << Problems(compiler);
    const std::string* layer = compiler.Output().Find(SceneLayerWriter::Path("BMB"));
    ASSERT_NE(layer, nullptr);
    // Each line is searched for by itself, so their order in the layer is free, but attribute
    // order and spacing within a line must match. The door effect takes 430,560 from the object
    // named by of=, and the lamps sprite, which names no source, gets the shared glint picture.
    // The turn's 320x80 strip gives four tiles, 320 / 80, and loops=1 comes out as Loops="1" with
    // Repeat="false". The scene's own pictures are named relative to the layer's Path, shared ones
    // from \Data.
    for (const char* line : {
             R"(<Layer Path="Data\Adventures\Art\BMB">)",
             R"(<Include Src="\Data\Adventures\Common.xml"/>)",
             R"(<Image ID="BMB_BACK" Src="BMB_BACK.jpg"/>)",
             R"(<Image ID="BMB_DOOR" Src="BMB_DOOR.png"/>)",
             R"(<AnimationEffect ID="BMB_ANI_DOOR" x="430" y="560" Align="ALIGN_LEFT_TOP" Running="false")",
             R"(<ImageEffect Src="BMB_DOOR.png"/>)",
             R"(<AnimationSimple Src="\Data\UI\Glint.png" ID="BMB_ANI_LAMPS")",
             // A coin's turn: its own strip, on the coin, waiting for the puzzle to play it once.
             R"(<AnimationSimple Src="BMB_TURN.png" ID="BMB_ANI_TURN" x="280" y="360" TileCount="4" TimingPerFrameMS="70" Loops="1" Repeat="false" Running="false"/>)",
             R"(<ParticleEngine ID="BMB_PE_DUST" x="220" y="180" Running="false">)",
             R"(<Movie ID="BMB_MOVIE" Src="\Data\Movies\Clip.ivf" x="10" y="20")",
         })
        EXPECT_NE(layer->find(line), std::string::npos) << line << "\n" << *layer;
    // A runtime effect may be named in the story, yet the layer must not mention it at all, not
    // even as an empty element.
    EXPECT_EQ(layer->find("BMB_ANI_MADE"), std::string::npos);
    // A hidden-object scene is played on layers of its own.
    EXPECT_EQ(compiler.Output().Find(SceneLayerWriter::Path("BMF")), nullptr);
}

// All three faults sit in one story and all three must be reported, so the compile has to go on
// past the first bad effect.
TEST(SceneLayerWriter, ReportsEffectsItCannotMake)
{
    StoryCompiler compiler;
    EXPECT_FALSE(CompileStory(compiler, {{"story/BMB.story", R"(scene BMB "Hall"
object BMB_BACK 0 0
fx BMB_ANI_A effect of=BMB_NOTHING
fx BMB_ANI_B wobble
fx BMB_MOVIE movie
)"}}));
    EXPECT_TRUE(HasProblem(compiler, "of=BMB_NOTHING is no object"));
    EXPECT_TRUE(HasProblem(compiler, "unknown kind wobble"));
    EXPECT_TRUE(HasProblem(compiler, "a movie needs file="));
}

// The constants share the scene's layer with its images, one line of each kind. A rect's four
// numbers are its edges in the order left, top, right, bottom, not a corner and a size.
TEST(SceneLayerWriter, HoldsThePuzzlesTextsPointsAndPictures)
{
    StoryCompiler compiler;
    // Inside the raw string the backslashes in "One\\nTwo" are not escapes of C++, so the story
    // text holds both of them. The layer must have the character reference &#10; in that place,
    // because a bare line break in an XML attribute is read back as a space.
    ASSERT_TRUE(CompileStory(compiler, {{"story/SYD.story", R"(scene SYD "Newspaper"
object SYD_BACK 0 0
string STR_PUZZLE_HELP "Mark each cell."
string SYD_STRING_TWO_LINES "One\\nTwo"
point SYD_POINT_GRID 422 254
rect SYD_RECT_BOARD 352 184 672 504
strings SYD_SYMBOLS A "B c"
picture SYD_REDX 18x18 look="flat:#c03020"
picture SYD_GREENCHECK 18x18
)"}}))
        << Problems(compiler);
    const std::string* layer = compiler.Output().Find(SceneLayerWriter::Path("SYD"));
    ASSERT_NE(layer, nullptr);
    for (const char* line : {
             R"(<String ID="STR_PUZZLE_HELP" Display="Mark each cell."/>)",
             R"(<String ID="SYD_STRING_TWO_LINES" Display="One&#10;Two"/>)",
             R"(<Constant ID="SYD_POINT_GRID" Type="POINT" x="422" y="254"/>)",
             R"(<Constant ID="SYD_RECT_BOARD" Type="RECT" Left="352" Top="184" Right="672" Bottom="504"/>)",
             R"(<StringArray ID="SYD_SYMBOLS">)",
             R"(<StringItem Display="A"/>)",
             R"(<StringItem Display="B c"/>)",
             R"(<Image ID="SYD_REDX" Src="SYD_REDX.png"/>)",
             R"(<Image ID="SYD_GREENCHECK" Src="SYD_GREENCHECK.png"/>)",
         })
        EXPECT_NE(layer->find(line), std::string::npos) << line << "\n" << *layer;
    // The lookup gives a null pointer for an unknown name, so it is asserted before the fields are
    // read.
    const StoryPicture* cross = compiler.Output().FindPicture("SYD_REDX");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->path, "Resources/Data/Adventures/Art/SYD/SYD_REDX.png");
    EXPECT_EQ(cross->width, 18);
    EXPECT_EQ(cross->height, 18);
    EXPECT_EQ(cross->look, "flat:#c03020");
    ASSERT_NE(compiler.Output().FindPicture("SYD_GREENCHECK"), nullptr);
    // A picture line without look= falls back to "object", while the cross above keeps its
    // "flat:#c03020" unchanged.
    EXPECT_EQ(compiler.Output().FindPicture("SYD_GREENCHECK")->look, "object");
}

// Each line lacks something its form needs: a text, the Y, the fourth edge, the list's texts. The
// picture has both numbers, but a width of 0 is refused like a missing one. As above, one compile
// must report all five.
TEST(SceneLayerWriter, ReportsMalformedConstants)
{
    StoryCompiler compiler;
    EXPECT_FALSE(CompileStory(compiler, {{"story/SYD.story", R"(scene SYD "Newspaper"
object SYD_BACK 0 0
string SYD_ONLY_NAME
point SYD_POINT 1
rect SYD_RECT 1 2 3
strings SYD_NO_TEXTS
picture SYD_PIC 0x18
)"}}));
    EXPECT_TRUE(HasProblem(compiler, "expected: string NAME"));
    EXPECT_TRUE(HasProblem(compiler, "expected: point NAME X Y"));
    EXPECT_TRUE(HasProblem(compiler, "expected: rect NAME LEFT TOP RIGHT BOTTOM"));
    EXPECT_TRUE(HasProblem(compiler, "expected: strings NAME"));
    EXPECT_TRUE(HasProblem(compiler, "expected: picture NAME WIDTHxHEIGHT"));
}

} // namespace
