// The travel map's hubs, sections and their scenes.
#include "game/content/CXMLAdventureMap.h"

#include "game/content/SceneCodes.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

class AdventureMapTest : public GameContentFixture {
protected:
    CXMLAdventureMap& Load(const std::string& body)
    {
        // Every call starts from a new map, so hubs of an earlier call do not add up. The
        // reference returned by an earlier call is dangling from here on.
        map = std::make_unique<CXMLAdventureMap>();
        EXPECT_TRUE(map->Load(Root("<AdventureMap>" + body + "</AdventureMap>")));
        return *map;
    }
    std::unique_ptr<CXMLAdventureMap> map;
};

// Parsing has no failure value: unknown, empty and null text all give HUB_AB, so a caller cannot
// tell a misspelt prefix from a real AB.
TEST_F(AdventureMapTest, PrefixesAreMatchedIgnoringCaseAndAnythingElseIsAB)
{
    struct Case {
        const char* text;
        int32_t prefix;
    } cases[] = {{"AB", HUB_AB}, {"ab", HUB_AB}, {"Ab", HUB_AB}, {"bm", HUB_BM}, {"OS", HUB_OS},
                 {"WA", HUB_WA}, {"ZZ", HUB_AB}, {"", HUB_AB},    {nullptr, HUB_AB}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseHubPrefix(c.text), c.prefix) << (c.text ? c.text : "null");
    EXPECT_STREQ(GetHubPrefixCode(HUB_SJ), "SJ");
}

TEST_F(AdventureMapTest, AHubReadsItsPlacesPicturesConditionsAndSections)
{
    // The attributes mix in odd spellings on purpose: " -40" must read as -40 and "70px" as 70, so
    // leading blanks and trailing text do no harm. The lower-case prefix must be recognised while
    // its text is kept as written.
    CXMLAdventureMap& hubs = Load(R"(
        <Hub Prefix="bm" x="10" y="20" IconX="30" IconY=" -40" ButtonX="50" ButtonY="60" TitleX="70px" TitleY="80"
             ImageID="IMG_MAP_HUB_BM" BlueprintGroupID="GRP_MAP_BP_BM" BlueprintLabelsGroupID="GRP_MAP_BPL_BM"
             BlueprintConditionID="COND_MAP_LABELS" UnlockedConditionID="COND_HUB_BM">
          <Section IconX="1" IconY="2"><Scene ID="BMB"/><Scene ID="NOPE"/><Other ID="BMF"/></Section>
          <Scene ID="OSA"/>
          <Section IconX="3" IconY="4"><Scene ID="bmh"/><Scene/></Section>
        </Hub>
        <Hub Prefix="Nowhere"/>)");
    ASSERT_EQ(hubs.GetHubs().size(), 2u);
    const CMapHub& hub = *hubs.GetHubs()[0];
    EXPECT_EQ(hub.prefix, HUB_BM);
    EXPECT_EQ(hub.prefixText, "bm");
    EXPECT_EQ(std::vector<int32_t>({hub.x, hub.y, hub.iconX, hub.iconY, hub.buttonX, hub.buttonY, hub.titleX,
                                    hub.titleY}),
              std::vector<int32_t>({10, 20, 30, -40, 50, 60, 70, 80}));
    EXPECT_EQ(hub.imageId, Id("IMG_MAP_HUB_BM"));
    EXPECT_EQ(hub.blueprintGroupId, Id("GRP_MAP_BP_BM"));
    EXPECT_EQ(hub.blueprintLabelsGroupId, Id("GRP_MAP_BPL_BM"));
    EXPECT_EQ(hub.blueprintConditionId, Id("COND_MAP_LABELS"));
    EXPECT_EQ(hub.unlockedConditionId, Id("COND_HUB_BM"));
    // Both flags are true straight after loading although the hub names conditions for them:
    // loading stores the condition identifiers and does not evaluate them.
    EXPECT_TRUE(hub.unlocked);
    EXPECT_TRUE(hub.labelsShown);
    EXPECT_FALSE(hub.hasSomethingToDo);
    // Unknown codes are kept as 85 in both lists; a Scene outside a Section is not read.
    const int bmb = GetSceneIndex("BMB"), bmh = GetSceneIndex("BMH");
    // The hub's list joins those of its sections in file order. Section one gives BMB and the
    // unknown NOPE; section two gives BMH and a Scene without an ID, which counts as unknown too.
    // The element named Other adds nothing.
    EXPECT_EQ(hub.scenes, (std::vector<int32_t>{bmb, kNoSceneIndex, bmh, kNoSceneIndex}));
    ASSERT_EQ(hub.sections.size(), 2u);
    EXPECT_EQ(hub.sections[0]->scenes, (std::vector<int32_t>{bmb, kNoSceneIndex}));
    EXPECT_EQ(hub.sections[1]->iconX, 3);
    EXPECT_EQ(hub.sections[1]->iconY, 4);
    // No UnlockedConditionID: -1, which no condition has.
    const CMapHub& other = *hubs.GetHubs()[1];
    EXPECT_EQ(other.prefix, HUB_AB);
    EXPECT_EQ(other.prefixText, "Nowhere");
    EXPECT_EQ(other.unlockedConditionId, -1);
}

TEST_F(AdventureMapTest, QueriesFindTheFirstHubAndFallBackToABAndItsScene)
{
    // Three hubs result: OS, the nested OS and SJ. PA sits inside a Group and is skipped.
    CXMLAdventureMap& hubs = Load(R"(
        <Hub Prefix="OS"><Section><Scene ID="OSA"/><Scene ID="WAF"/></Section></Hub>
        <AdventureMap><Group><Hub Prefix="PA"/></Group><Hub Prefix="OS"><Section><Scene ID="PAB"/></Section></Hub></AdventureMap>
        <Hub Prefix="SJ"/>)");
    // The Hub inside the nested AdventureMap is read; the one inside another element is not.
    ASSERT_EQ(hubs.GetHubs().size(), 3u);
    // Two hubs share the prefix OS, and the one read first is returned.
    EXPECT_EQ(hubs.FindHub(HUB_OS), hubs.GetHubs()[0].get());
    EXPECT_EQ(hubs.FindHub(HUB_PA), nullptr);
    EXPECT_EQ(hubs.GetHubOfScene(GetSceneIndex("WAF")), HUB_OS);
    // PAB is listed only in the second OS hub, so this search must go on past the first hub of
    // that prefix.
    EXPECT_EQ(hubs.GetHubOfScene(GetSceneIndex("PAB")), HUB_OS);
    EXPECT_EQ(hubs.GetHubOfScene(GetSceneIndex("BPG")), HUB_AB);
    EXPECT_EQ(hubs.GetFirstSceneOfHub(HUB_OS), GetSceneIndex("OSA"));
    // No TL hub was loaded. The fallback is scene 32, the same answer as for a hub that exists but
    // lists no scenes.
    EXPECT_EQ(hubs.GetFirstSceneOfHub(HUB_TL), 32);
    EXPECT_EQ(hubs.GetFirstSceneOfHub(HUB_SJ), 32); // a hub without scenes
    EXPECT_STREQ(GetSceneCode(32), "ABA");
}

} // namespace
