/*
 * Compiles short stories with hub and section lines and checks the map file, the hub's picture and
 * the names layer that come out. The two passing tests write the compiler's output into the
 * fixture's folder and read it back through the game's own classes, so writer and reader must
 * agree. The last test compiles faulty lines and looks for the problem each must raise.
 */
#include "tools/story_compiler/AdventureMapWriter.h"

#include "game/content/CXMLAdventureMap.h"
#include "game/content/SceneCodes.h"
#include "tests/game/content/GameContentFixture.h"
#include "tests/tools/StoryFixture.h"

namespace {

class AdventureMapWriterTest : public GameContentFixture {};

// Put in front of every story here. The hub lines name COND_HUB_BM in unlock=; no line names
// COND_MAP_LABELS, yet it must come back as the hub's blueprintConditionId.
const char* const kConditions = "story \"Test\"\ncond COND_HUB_BM \"STATE_TABLE_LOADED == TRUE\"\n"
                                "cond COND_MAP_LABELS \"BMB_VISITED == TRUE\"\n";

TEST_F(AdventureMapWriterTest, HubsTakeTheirPlacesConditionsAndSections)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {},
                             std::string(kConditions) + "hub BM \"Manor\" 30 40 unlock=COND_HUB_BM\n"
                                                        "section BM 360 300 BMB BMF\nsection BM 620 460 BMH\n"))
        << Problems(compiler);
    const std::string* text = compiler.Output().Find(AdventureMapWriter::kPath);
    ASSERT_NE(text, nullptr);
    // Read as the game reads it: from the program folder through the content cache.
    ASSERT_TRUE(compiler.WriteFiles(folder.Host("").string())) << Problems(compiler);
    const CXMLAdventureMap* loaded = GetGameContent<CXMLAdventureMap>(AdventureMapWriter::kPath);
    ASSERT_NE(loaded, nullptr);
    const CXMLAdventureMap& map = *loaded;
    ASSERT_EQ(map.GetHubs().size(), 1u);
    const CMapHub& hub = *map.GetHubs()[0];
    EXPECT_EQ(hub.prefix, HUB_BM);
    // The hub line gives only 30 and 40, and the other six numbers are derived. The icon's place
    // is the middle of the 180x140 picture checked below: 30 + 90 = 120 and 40 + 70 = 110.
    EXPECT_EQ(std::vector<int32_t>({hub.x, hub.y, hub.iconX, hub.iconY, hub.buttonX, hub.buttonY, hub.titleX,
                                    hub.titleY}),
              std::vector<int32_t>({30, 40, 120, 110, 120, 190, 120, 26}));
    EXPECT_EQ(hub.unlockedConditionId, Id("COND_HUB_BM"));
    EXPECT_EQ(hub.blueprintConditionId, Id("COND_MAP_LABELS"));
    // The scenes of both section lines join into one list in the order written, while the sections
    // themselves stay apart with their own places.
    EXPECT_EQ(hub.scenes, (std::vector<int32_t>{GetSceneIndex("BMB"), GetSceneIndex("BMF"), GetSceneIndex("BMH")}));
    ASSERT_EQ(hub.sections.size(), 2u);
    EXPECT_EQ(hub.sections[1]->iconX, 620);
    const StoryPicture* picture = compiler.Output().FindPicture("IMG_MAP_HUB_BM");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::make_pair(picture->width, picture->height), std::make_pair(180, 140));
}

TEST_F(AdventureMapWriterTest, HubNamesAndSceneTitlesGoToTheGlobalNames)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {{"story/BMB.story", "scene BMB \"Entrance Hall\"\nobject BMB_BACK 0 0\n"}},
                             std::string(kConditions) + "hub BM \"St. John's Manor\" 30 40 unlock=COND_HUB_BM\n"
                                                        "section BM 360 300 BMB\n"))
        << Problems(compiler);
    ASSERT_TRUE(compiler.WriteFiles(folder.Host("").string())) << Problems(compiler);
    // Read as every screen reads them: a layer file's string maps.
    CQGLayer layer(AdventureMapWriter::kNamesPath);
    // The quotes end the name in the story; the full stop, apostrophe and spaces inside must
    // survive writing and reading.
    EXPECT_STREQ(layer.LookupStringMap(Id("STRING_ADVENTURE_MAP_LOCATIONS"), "BM"), "St. John's Manor");
    EXPECT_STREQ(layer.LookupStringMap(Id("STRING_MAP_ADVENTURE_NAMES"), "BMB"), "Entrance Hall");
    // OSA has no scene file in this story, so its title must be absent, not empty.
    EXPECT_EQ(layer.LookupStringMap(Id("STRING_MAP_ADVENTURE_NAMES"), "OSA"), nullptr);
}

TEST_F(AdventureMapWriterTest, MistakesInHubsAndSectionsAreReported)
{
    struct Case {
        const char* lines;
        const char* problem;
    } cases[] = {
        {"hub XX \"Nowhere\" 0 0 unlock=COND_HUB_BM\nsection XX 1 1 BMB\n", "XX is none of the hub codes"},
        {"hub BM \"Manor\" 0 0 unlock=COND_NONE\nsection BM 1 1 BMB\n", "no cond named COND_NONE"},
        {"hub BM \"Manor\" 0 0 unlock=COND_HUB_BM\nsection BM 1 1 QQQ\n", "QQQ is no scene code"},
        {"hub BM \"Manor\" 0 0 unlock=COND_HUB_BM\n", "hub BM has no section with a scene"},
        {"hub BM \"Manor\" 0 0 unlock=COND_HUB_BM\nsection BM 1 1 BMB\nsection OS 1 1 OSA\n", "a section of no hub"},
    };
    for (const Case& c : cases) {
        StoryCompiler compiler;
        // The shared conditions come first, so COND_HUB_BM is defined and COND_NONE is the only
        // condition missing.
        EXPECT_FALSE(CompileStory(compiler, {}, std::string(kConditions) + c.lines)) << c.lines;
        EXPECT_TRUE(HasProblem(compiler, c.problem)) << c.lines << Problems(compiler);
    }
}

} // namespace
