/*
 * Compiles one-scene stories written as text and checks what the hidden-object writer makes of
 * them: the scene and layer XML, the list of pictures, or the problems reported. Plain supplies
 * ten entries and most bodies add the rest, because a scene needs at least 12 find-list entries.
 * Lines strips the indentation so that XML lines can be compared exactly. Story order matters: the
 * scene's last object is its backdrop, so additions go in before OSC_BACK.
 */
#include "tools/story_compiler/HogSceneWriter.h"

#include "tests/tools/StoryFixture.h"

#include <algorithm>
#include <map>

namespace {

// Ten plain entries of a hidden-object scene, named OSC_N0 .. OSC_N9.
std::string Plain()
{
    std::string text;
    // Entry i stands at x = 10 * i, so OSC_N3 is at 30,5 and is called "N 3" in the find list.
    for (int i = 0; i < 10; ++i)
        text += "object OSC_N" + std::to_string(i) + " " + std::to_string(10 * i) + " 5 size=50x60 text=\"N " +
                std::to_string(i) + "\"\n";
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(' '));
        lines.push_back(line);
    }
    return lines;
}

TEST(HogSceneWriter, WritesObjectsPopupsAndRewardsWithThePicturesOfEach)
{
    StoryCompiler compiler;
    // The ten plain entries with the hat and the key reach the required 12, even without the stamp
    // inside the popup.
    ASSERT_TRUE(CompileStory(compiler, {{"story/OSC.story", "scene OSC \"Nook\"\n" + Plain() + R"(
object OSC_HAT 300 90 size=90x60 look=round text="Hat" difficulty=MEDIUM hint=SHOW undertopui
object OSC_KEY 480 420 size=50x50 text="Key" difficulty=HARD always info="A key." reward=1 item=INV_KETTLE count=3
object OSC_COIN 940 420 bonus=coin
popup OSC_BOX box at=362,228 halo=255,0,0:
    object OSC_BOXBACK 362 228 look=box
    object OSC_STAMP 420 280 size=50x50 text="Stamp" hint=HIDE
object OSC_OPENER 880 560 size=90x70 opens=OSC_BOX label="Box"
object OSC_BACK 0 0 look=backdrop
)"}}, "story \"Test\"\nitem INV_KETTLE \"Kettle\"\n"))
        << Problems(compiler);
    const std::string* file = compiler.Output().Find("Data\\Scenes\\OSC_Scene.xml");
    ASSERT_NE(file, nullptr);
    const std::vector<std::string> lines = Lines(*file);
    const std::vector<std::string> tail(lines.end() - 9, lines.end());
    // The popup is written where its opener stands and takes the opener's ID and position, while
    // its at= becomes PopupX and PopupY. Inner positions are relative to that corner: the stamp at
    // 420,280 in a popup at 362,228 gets x 58 and y 52. The popup's first object, its back
    // picture, comes out last, just as the scene's backdrop does. The coin loses its own name and
    // becomes BONUS_COIN.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        R"(<Object ID="OSC_HAT" x="300" y="90" Display="Hat" Difficulty="MEDIUM" VisibilityHint="SHOW" UnderTopUI="true"/>)",
                        R"(<Object ID="OSC_KEY" x="480" y="420" Display="Key" Difficulty="HARD" Always="true" SpecialInfo="A key." Inventory="1" InventoryID="INV_KETTLE" InventoryCount="3"/>)",
                        R"(<Object ID="BONUS_COIN" x="940" y="420"/>)",
                        R"(<PopupScene ID="OSC_OPENER" x="880" y="560" PopupX="362" PopupY="228" HaloColor="255,0,0">)",
                        R"(<Object ID="OSC_STAMP" x="58" y="52" Display="Stamp" VisibilityHint="HIDE"/>)",
                        R"(<Object ID="OSC_BOXBACK" x="0" y="0"/>)",
                        "</PopupScene>",
                        R"(<Object ID="OSC_BACK" x="0" y="0"/>)",
                        "</Scene>",
                    }))
        << *file;
    EXPECT_NE(file->find(R"(<Object ID="OSC_N0" x="0" y="5" Display="N 0"/>)"), std::string::npos);

    // A picture for everything but the coin: the backdrop at the scene's size with its title,
    // the sub-scene's picture at the popup's size, findables labelled with their names.
    std::vector<std::string> art;
    // Keeps the pictures under this writer's folder; rfind from position 0 is a prefix test.
    for (const StoryPicture& p : compiler.Output().pictures)
        if (p.path.rfind(HogSceneWriter::kArtFolder, 0) == 0)
            art.push_back(p.id + " " + p.path + " " + std::to_string(p.width) + "x" + std::to_string(p.height) + " " +
                          p.look + " \"" + p.label + "\" " + p.type);
    // Ten plain pictures plus hat, key, box back, stamp, opener and backdrop make 16; the coin
    // adds none.
    ASSERT_EQ(art.size(), 16u);
    // The blank after the ID keeps a short ID from matching a longer one that begins with it. An
    // empty result means no picture, which is what the coin must give.
    auto row = [&art](const std::string& id) {
        for (const std::string& r : art)
            if (r.rfind(id + " ", 0) == 0)
                return r;
        return std::string();
    };
    EXPECT_EQ(row("OSC_HAT"), R"(OSC_HAT Resources/Data/Scenes/Art/OSC/OSC_HAT.png 90x60 round "Hat" png)");
    EXPECT_EQ(row("OSC_KEY"), R"(OSC_KEY Resources/Data/Scenes/Art/OSC/OSC_KEY.png 50x50 object "Key" png)");
    EXPECT_EQ(row("OSC_BOXBACK"), R"(OSC_BOXBACK Resources/Data/Scenes/Art/OSC/OSC_BOXBACK.png 300x225 gradient "" png)");
    EXPECT_EQ(row("OSC_OPENER"), R"(OSC_OPENER Resources/Data/Scenes/Art/OSC/OSC_OPENER.png 90x70 object "Box" png)");
    EXPECT_EQ(row("OSC_BACK"), R"(OSC_BACK Resources/Data/Scenes/Art/OSC/OSC_BACK.jpg 1024x680 room "Nook" jpeg)");
    EXPECT_EQ(row("OSC_COIN"), "");
}

// A cover picture lies in front of the scene and its open sub-scenes: drawn from the layer's
// cover group, it is no object of the scene, so it can be neither found nor clicked.
TEST(HogSceneWriter, ACoverPictureGoesIntoTheLayersCoverGroupOnly)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/OSC.story", "scene OSC \"Nook\"\n" + Plain() + R"(
object OSC_X 1 1 size=50x50 text="X"
object OSC_Y 1 1 size=50x50 text="Y"
object OSC_LAMP 440 150 size=140x100 cover label="Lamp"
object OSC_BACK 0 0 look=backdrop
)"}})) << Problems(compiler);
    const std::string* scene = compiler.Output().Find("Data\\Scenes\\OSC_Scene.xml");
    const std::string* layer = compiler.Output().Find("Data\\Scenes\\OSC_Layer.xml");
    ASSERT_TRUE(scene && layer);
    EXPECT_EQ(scene->find("OSC_LAMP"), std::string::npos) << *scene;
    const std::vector<std::string> lines = Lines(*layer);
    const auto group = std::find(lines.begin(), lines.end(), R"(<Group ID="GRP_SCENE_COVER">)");
    ASSERT_NE(group, lines.end()) << *layer;
    ASSERT_LT(group + 2, lines.end());
    EXPECT_EQ(group[1], R"(<Image ID="OSC_LAMP" Src="OSC_LAMP.png" x="440" y="150"/>)");
    EXPECT_EQ(group[2], "</Group>");
    // One line in the whole layer file: the cover is in its group and nowhere else.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("OSC_LAMP") != std::string::npos; }), 1);
    const StoryPicture* picture = compiler.Output().FindPicture("OSC_LAMP");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->label, "Lamp");
    EXPECT_EQ(picture->width, 140);
}

// Stories that must not compile, each with the problem expected. After the first case, the bodies
// bring Plain's ten entries and two more with a text, so the count of 12 is met and the problem
// comes from the one thing wrong in the added lines. For example, OSC_X without size= is reported
// while OSC_Y is complete.
TEST(HogSceneWriter, ReportsWhatTheSceneCannotBePlayedWith)
{
    struct Case {
        std::string body;
        const char* problem;
    } cases[] = {
        {"object OSC_X 1 1 size=50x50 text=\"X\"\nobject OSC_BACK 0 0\n", "at least 12 find-list entries"},
        {Plain() + "object OSC_X 1 1 text=\"X\"\nobject OSC_Y 1 1 size=50x50 text=\"Y\"\nobject OSC_BACK 0 0\n",
         "OSC_X needs size="},
        {Plain() + "object OSC_X 1 1 size=50x50 text=\"X\" difficulty=EASY\nobject OSC_Y 1 1 size=50x50 text=\"Y\"\n"
                   "object OSC_BACK 0 0\n",
         "difficulty= takes MEDIUM or HARD"},
        {Plain() + "object OSC_X 1 1 size=50x50 text=\"X\" reward=1\nobject OSC_Y 1 1 size=50x50 text=\"Y\"\n"
                   "object OSC_BACK 0 0\n",
         "a reward needs item="},
        {Plain() + "object OSC_X 1 1 size=50x50 text=\"X\"\nobject OSC_BACK 0 0 size=50x50 text=\"Y\"\n",
         "the scene's last object is its backdrop"},
        {Plain() + "object OSC_X 1 1 size=50x50 text=\"X\"\nobject OSC_Y 1 1 size=50x50 text=\"Y\"\n"
                   "popup OSC_BOX box at=0,0:\n    object OSC_BB 0 0\nobject OSC_BACK 0 0\n",
         "popup OSC_BOX has no opener"},
        {Plain() + "object OSC_X 1 1 size=50x50 text=\"X\"\nobject OSC_Y 1 1 size=50x50 text=\"Y\"\n"
                   "popup OSC_BOX box:\n    object OSC_BB 0 0\nobject OSC_O 0 0 size=50x50 opens=OSC_BOX\n"
                   "object OSC_BACK 0 0\n",
         "needs at=X,Y"},
    };
    for (const Case& c : cases) {
        // A new compiler for each case, so that a problem of one story cannot satisfy the check of
        // the next.
        StoryCompiler compiler;
        EXPECT_FALSE(CompileStory(compiler, {{"story/OSC.story", "scene OSC \"Nook\"\n" + c.body}})) << c.problem;
        EXPECT_TRUE(HasProblem(compiler, c.problem)) << c.problem << "\n" << Problems(compiler);
    }
}

// With the looks table the find list is drawn, never labelled: a player who could read "Hat" on
// the picture would not need to look. A decoy may not be a thing the list names, by its look,
// its drawing or its name, else clicking it is right and still counts as a miss.
TEST(HogSceneWriter, TheFindListIsDrawnAndNoDecoySharesItsNames)
{
    // hat and tophat share one drawing file, while mirror and hand_mirror have two different ones;
    // the decoy cases below rest on both facts.
    const std::map<std::string, std::string> looks = {{"hat", "a/tophat.svg"},   {"tophat", "a/tophat.svg"},
                                                      {"teddy", "a/teddy.svg"},   {"hand_mirror", "own/m.svg"},
                                                      {"mirror", "own/m2.svg"},   {"apple", "a/apple.svg"}};
    std::string body;
    // With the table set, a find-list entry needs a look from it, so Plain's entries would be
    // refused; these eleven share the apple.
    for (int i = 0; i < 11; ++i)
        body += "object OSC_N" + std::to_string(i) + " 1 1 size=50x50 look=apple text=\"N " + std::to_string(i) + "\"\n";
    body += "object OSC_HAT 300 90 size=90x60 look=hat text=\"Hat\"\nobject OSC_M 9 9 size=50x50 look=mirror text=\"Hand mirror\"\n";
    const std::string back = "object OSC_BACK 0 0 look=backdrop palette=\"#405060\" light=\"#ffe0c0\"\n";
    {
        StoryCompiler compiler;
        compiler.SetDrawnLooks(looks);
        ASSERT_TRUE(CompileStory(compiler, {{"story/OSC.story", "scene OSC \"Nook\"\n" + body + "decoy teddy 40 50 size=60x60\n" + back}}))
            << Problems(compiler);
        const StoryPicture* hat = compiler.Output().FindPicture("OSC_HAT");
        ASSERT_NE(hat, nullptr);
        // The drawn look joins the object's look name with the palette and light given on the
        // backdrop, so the hat takes its colours from the scene.
        EXPECT_EQ(hat->look, "drawn:hat:#405060:#ffe0c0");
        EXPECT_EQ(hat->label, "");
    }
    // The same body compiled above, so here the added line alone is at fault. hand_mirror is
    // neither the look nor the drawing of OSC_M, whose look is mirror with own/m2.svg. It clashes
    // because its name, with a blank for the underscore and the case of letters ignored, is the
    // list's text "Hand mirror".
    const struct {
        std::string lines;
        const char* problem;
    } cases[] = {
        {"decoy hat 40 50\n", "decoy hat is a \"Hat\" of the find list"},
        {"decoy tophat 40 50\n", "decoy tophat is a \"Hat\" of the find list"},          // the same drawing
        {"decoy hand_mirror 40 50\n", "decoy hand_mirror is a \"Hand mirror\" of the find list"}, // the name
        {"decoy lamp 40 50\n", "decoy lamp is not a look of the looks table"},
        {"decoy teddy 40\n", "decoy takes LOOK X Y"},
        {"object OSC_Z 1 1 size=50x50 text=\"Z\"\n", "OSC_Z of the find list needs a look= of the looks table"},
    };
    for (const auto& c : cases) {
        StoryCompiler compiler;
        compiler.SetDrawnLooks(looks);
        EXPECT_FALSE(CompileStory(compiler, {{"story/OSC.story", "scene OSC \"Nook\"\n" + body + c.lines + back}})) << c.problem;
        EXPECT_TRUE(HasProblem(compiler, c.problem)) << c.problem << "\n" << Problems(compiler);
    }
}

} // namespace
