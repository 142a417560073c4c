// The travel map's reading of the game state: which hubs open, which scenes were visited and
// which still hold something to do, the map hint's once-only plan, over a small map, event table
// and active-item lists of their own. Drawing, hover and travel are in AdventureMapScreenTest.
#include "game/screens/map_journal/CAdventureMapLayer.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/layers/CQGLayerContent.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

// Three hubs: BM is always open, OS opens with OPEN_OS, SJ with OPEN_SJ. The SJ hub's pocket
// popup holds a key; OSA's box is a puzzle that only the carried key moves on; OSB has something
// to do until OSB_DONE.
const char* const kMap = R"(<AdventureMap>
  <Hub Prefix="BM" x="0" y="0" IconX="90" IconY="70" ButtonX="90" ButtonY="150" ImageID="IMG_MAP_HUB_BM"
       UnlockedConditionID="COND_BM" BlueprintConditionID="COND_LABELS">
    <Section IconX="100" IconY="100"><Scene ID="BMB"/><Scene ID="BMF"/></Section>
    <Section IconX="200" IconY="100"><Scene ID="BMH"/></Section>
  </Hub>
  <Hub Prefix="OS" x="200" y="0" IconX="290" IconY="70" ButtonX="290" ButtonY="150" ImageID="IMG_MAP_HUB_OS"
       UnlockedConditionID="COND_OS" BlueprintConditionID="COND_LABELS">
    <Section IconX="100" IconY="100"><Scene ID="OSA"/><Scene ID="OSB"/></Section>
  </Hub>
  <Hub Prefix="SJ" x="400" y="0" IconX="490" IconY="70" ButtonX="490" ButtonY="150" ImageID="IMG_MAP_HUB_SJ"
       UnlockedConditionID="COND_SJ" BlueprintConditionID="COND_UNDEFINED">
    <Section IconX="100" IconY="100"><Scene ID="SJA"/></Section>
  </Hub>
</AdventureMap>)";

// COND_BM has no expression and so holds at once. Of the two events on the box, only the drop has
// transitions; the click just plays a sound and so does not count as progress. COND_UNDEFINED,
// which the SJ hub names, is left out on purpose for the label test.
const char* const kEvents = R"(<EventTable>
  <Conditions>
    <Item ID="COND_BM"/>
    <Item ID="COND_OS" Condition="OPEN_OS == TRUE"/>
    <Item ID="COND_SJ" Condition="OPEN_SJ == TRUE"/>
    <Item ID="COND_LABELS" Condition="BMB_VISITED == TRUE"/>
  </Conditions>
  <Event Type="DROP" TargetID="OSA_BOX" Condition="HELD == INV_KEY">
    <Transition ID="INV_KEY" Next="UTILIZED"/><Transition ID="OSA_BOX" Next="VISIBLE"/>
  </Event>
  <Event Type="CLICK" TargetID="OSA_BOX"><Action Type="PLAY_SOUND" ItemID="IDR_OGG_DOOR1"/></Event>
</EventTable>)";

// The letter lies openly in BMB, while the key is inside the pocket popup and depends on that
// popup being reachable. The condition for OSB stands after its closed Scene element rather than
// inside it, and the cases below expect it to decide OSB.
const char* const kActiveItems = R"(<ActiveItems>
  <Scene ID="BMB"><Item ID="BMB_LETTER"/><Popup ID="BMB_POCKET"><Item ID="BMB_KEY"/></Popup></Scene>
  <Scene ID="OSA"><Item ID="OSA_BOX"/></Scene>
  <Scene ID="OSB"/><Item Condition="OSB_DONE != TRUE"/>
</ActiveItems>)";

// Puts the three small documents in place of the game's own, starts an empty profile and opens a
// map layer without a parent or a screen. A test first sets states on the profile and then calls
// Open, because a layer works out its hubs and scenes while it opens.
class MapLayerTest : public GameContentFixture {
protected:
    void SetUp() override
    {
        GameContentFixture::SetUp();
        folder.Write("Data\\AdventureMap.xml", Document(kMap));
        folder.Write("Data\\Scripts\\EventTable.xml", Document(kEvents));
        folder.Write("Data\\ActiveItems.xml", Document(kActiveItems));
        CreateUserData();
        profile = GetUserData();
        // After this a state that was not set reads as 0, which the hint test relies on.
        profile->Reset(-1);
    }
    void TearDown() override
    {
        // Left to its own destructor, the layer would go only after the profile and the content,
        // so it is released first.
        layer.reset();
        DestroyUserData();
        GameContentFixture::TearDown();
    }

    // A map opened from the scene over the profile as the test left it, carrying the items.
    CAdventureMapLayer& Open(const char* scene, std::vector<int32_t> carried = {})
    {
        // The list is moved into a member, so it stays alive for as long as the layer may want to
        // read it.
        items = std::move(carried);
        // The new layer is complete before the assignment destroys the old one, so a reference
        // from an earlier Open must not be used after the next.
        layer = std::make_unique<CAdventureMapLayer>(nullptr, GetSceneIndex(scene), items, nullptr);
        // No parent layer does this here, so creation is started by hand.
        layer->OnCreate();
        return *layer;
    }
    void Set(const char* name, int32_t state) { profile->SetState(Id(name), state); }
    static std::set<int32_t> Scenes(std::initializer_list<const char*> codes)
    {
        std::set<int32_t> scenes;
        for (const char* code : codes)
            scenes.insert(GetSceneIndex(code));
        return scenes;
    }
    // Joins the prefixes of the hubs whose flag is set, in the order of the document: with BM and
    // SJ open, "unlocked" gives "BM SJ". Any word other than "unlocked" and "labels" reads the
    // flag for something to do. The flags sit in the shared hub records, so they describe the map
    // opened last.
    std::string Flags(const char* flag)
    {
        std::string hubs;
        for (const auto& hub : GetGameContent<CXMLAdventureMap>(kAdventureMapPath)->GetHubs()) {
            const bool on = std::string(flag) == "unlocked" ? hub->unlocked
                            : std::string(flag) == "labels" ? hub->labelsShown
                                                            : hub->hasSomethingToDo;
            if (on)
                hubs += (hubs.empty() ? "" : " ") + std::string(hub->prefixText.c_str());
        }
        return hubs;
    }

    CUserData* profile = nullptr;
    std::vector<int32_t> items;
    std::unique_ptr<CAdventureMapLayer> layer;
};

// A hub opens by its own condition, while a scene is visited by its own state, even in a locked
// hub. A scene is active only if it was visited and has an item to take or rotate, a puzzle that a
// carried item moves on, or a condition that holds. Zooms, information and talk do not count. A
// hub is busy when one of its scenes is active.
TEST_F(MapLayerTest, HubsAndScenesFollowTheGameState)
{
    struct Case {
        const char* what;
        std::map<std::string, int32_t> states;
        std::vector<const char*> carried;
        bool pocketReachable;
        const char* unlocked;
        std::set<int32_t> visited;
        std::set<int32_t> active;
        const char* busyHubs;
    };
    // With INV_OTHER in hand the drop on OSA_BOX fails HELD == INV_KEY, so nothing moves. Once
    // INV_KEY is carried too, the drop matches and would turn the box VISIBLE, which makes OSA
    // active and OS busy. In the OSB case OS is busy although OPEN_OS was never set, so being busy
    // does not depend on being open.
    const Case cases[] = {
        {"a new story", {{"BMB_VISITED", STATE_TRUE}}, {}, false, "BM", Scenes({"BMB"}), {}, ""},
        {"opened hubs, one visited scene of them",
         {{"BMB_VISITED", STATE_TRUE}, {"OPEN_OS", STATE_TRUE}, {"OPEN_SJ", STATE_TRUE}, {"OSA_VISITED", STATE_TRUE}},
         {}, false, "BM OS SJ", Scenes({"BMB", "OSA"}), {}, ""},
        {"a visited scene of a locked hub still counts as visited",
         {{"SJA_VISITED", STATE_TRUE}, {"BMB_VISITED", STATE_FALSE}}, {}, false, "BM", Scenes({"SJA"}), {}, ""},
        {"an item to take", {{"BMB_VISITED", STATE_TRUE}, {"BMB_LETTER", ACTIVE}}, {}, false, "BM", Scenes({"BMB"}),
         Scenes({"BMB"}), "BM"},
        {"an item to take in a scene never visited", {{"BMB_LETTER", ACTIVE}}, {}, false, "BM", {}, {}, ""},
        {"a zoom only", {{"BMB_VISITED", STATE_TRUE}, {"BMB_LETTER", ACTIVE_ZOOM}}, {}, false, "BM", Scenes({"BMB"}),
         {}, ""},
        {"information only", {{"BMB_VISITED", STATE_TRUE}, {"BMB_LETTER", ACTIVE_INFO}}, {}, false, "BM",
         Scenes({"BMB"}), {}, ""},
        {"someone to talk to only", {{"BMB_VISITED", STATE_TRUE}, {"BMB_LETTER", ACTIVE_TALK}}, {}, false, "BM",
         Scenes({"BMB"}), {}, ""},
        {"a rotating item", {{"BMB_VISITED", STATE_TRUE}, {"BMB_LETTER", ACTIVE_ROTATE}}, {}, false, "BM",
         Scenes({"BMB"}), Scenes({"BMB"}), "BM"},
        {"an item in a popup the scene cannot reach", {{"BMB_VISITED", STATE_TRUE}, {"BMB_KEY", ACTIVE}}, {}, false,
         "BM", Scenes({"BMB"}), {}, ""},
        {"an item in a popup the scene reaches", {{"BMB_VISITED", STATE_TRUE}, {"BMB_KEY", ACTIVE}}, {}, true, "BM",
         Scenes({"BMB"}), Scenes({"BMB"}), "BM"},
        {"a puzzle nothing carried moves on",
         {{"OPEN_OS", STATE_TRUE}, {"OSA_VISITED", STATE_TRUE}, {"OSA_BOX", ACTIVE_PUZZLE}}, {"INV_OTHER"}, false,
         "BM OS", Scenes({"OSA"}), {}, ""},
        {"a puzzle the carried key moves on",
         {{"OPEN_OS", STATE_TRUE}, {"OSA_VISITED", STATE_TRUE}, {"OSA_BOX", ACTIVE_PUZZLE}}, {"INV_OTHER", "INV_KEY"},
         false, "BM OS", Scenes({"OSA"}), Scenes({"OSA"}), "OS"},
        {"a scene whose condition holds", {{"OSB_VISITED", STATE_TRUE}}, {}, false, "BM", Scenes({"OSB"}),
         Scenes({"OSB"}), "OS"},
        {"a scene whose condition no longer holds", {{"OSB_VISITED", STATE_TRUE}, {"OSB_DONE", STATE_TRUE}}, {},
         false, "BM", Scenes({"OSB"}), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the states of one case would leak into the next and could keep its scenes
        // visited.
        profile->Reset(-1);
        for (const auto& [name, state] : c.states)
            Set(name.c_str(), state);
        // Reaching a popup is recorded per scene in the profile, apart from the item states, so it
        // needs its own call before the map opens.
        if (c.pocketReachable)
            profile->SetReachablePopups(GetSceneIndex("BMB"), {Id("BMB_POCKET")});
        std::vector<int32_t> carried;
        for (const char* item : c.carried)
            carried.push_back(Id(item));
        // The map is opened from BMB in every case, so those about OSA and OSB show that scenes
        // away from the player are judged as well.
        CAdventureMapLayer& map = Open("BMB", carried);
        EXPECT_EQ(Flags("unlocked"), c.unlocked);
        EXPECT_EQ(map.m_visitedScenes, c.visited);
        EXPECT_EQ(map.m_activeScenes, c.active);
        EXPECT_EQ(Flags("busy"), c.busyHubs);
    }
}

// To see whether a carried item would help, the map tries the drop as if the item were held in the
// other scene. The trial must not leave the held item, the current scene or a transition behind in
// the profile.
TEST_F(MapLayerTest, TheDryRunSeesTheSceneLookedAtAndLeavesTheGameStateAsItWas)
{
    Set("OPEN_OS", STATE_TRUE);
    Set("OSA_VISITED", STATE_TRUE);
    Set("OSA_BOX", ACTIVE_PUZZLE);
    const int32_t scene = Id("SCENE"), held = Id("HELD");
    profile->SetGlobal(scene, Id("BMB"));
    // This is a copy taken before the map opens, so later changes to the profile do not reach it.
    const auto states = profile->GetStates();
    Open("BMB", {Id("INV_KEY")});
    // Shows that the trial took place and succeeded; without that, unchanged states would prove
    // nothing.
    EXPECT_EQ(layer->m_activeScenes, Scenes({"OSA"}));
    EXPECT_EQ(profile->GetGlobal(scene), Id("BMB"));
    // The trial needs HELD to equal INV_KEY, yet afterwards nothing is held.
    EXPECT_EQ(profile->GetGlobal(held), -1);
    // Looking changes nothing but the hint's flag, which two open hubs plan.
    auto after = profile->GetStates();
    EXPECT_EQ(after[ID_MAP_HINT], STATE_TRUE);
    // The flag was not set before the map opened, so it is taken out of the copy, and what remains
    // must match exactly: INV_KEY is not utilized and the box is still a puzzle.
    after.erase(ID_MAP_HINT);
    EXPECT_EQ(after, states);
}

TEST_F(MapLayerTest, LabelsFollowTheirConditionAndAnUndefinedOneNeverHolds)
{
    // Opening the map from BMB does not itself mark BMB as visited, so the label condition still
    // fails.
    Open("BMB");
    EXPECT_EQ(Flags("labels"), "");
    Set("BMB_VISITED", STATE_TRUE);
    Open("BMB");
    // SJ names a condition the table never defines.
    EXPECT_EQ(Flags("labels"), "BM OS");
}

// The starting hub comes from the scene the map was opened from and not from what is unlocked: OS
// is selected for OSB while OPEN_OS is unset. BMH is in the second section of BM, so the search
// has to go beyond a hub's first section.
TEST_F(MapLayerTest, TheMapStartsOnThePlayersHubOrOnNoneForASceneOfNoHub)
{
    Open("OSB");
    ASSERT_NE(layer->m_selectedHub, nullptr);
    EXPECT_EQ(layer->m_selectedHub->prefix, HUB_OS);
    EXPECT_EQ(layer->GetHereHub(), layer->m_selectedHub);
    Open("BMH");
    ASSERT_NE(layer->m_selectedHub, nullptr);
    EXPECT_EQ(layer->m_selectedHub->prefix, HUB_BM);
    // PAB lies in no hub of this map: nothing is selected and no hub is the player's.
    EXPECT_EQ(Open("PAB").m_selectedHub, nullptr);
    EXPECT_EQ(layer->GetHereHub(), nullptr);
}

TEST_F(MapLayerTest, TheHintIsPlannedOnceTheFirstTimeTwoHubsAreOpen)
{
    Open("BMB");
    EXPECT_FALSE(layer->m_showMapHint);
    // With one hub open the flag must stay unset, or the hint would be used up before it can be
    // shown.
    EXPECT_EQ(profile->GetState(ID_MAP_HINT), 0);

    Set("OPEN_OS", STATE_TRUE);
    Open("BMB");
    EXPECT_TRUE(layer->m_showMapHint);
    EXPECT_EQ(profile->GetState(ID_MAP_HINT), STATE_TRUE);

    Set("OPEN_SJ", STATE_TRUE);
    // Three hubs are open now, but the flag set by the map before keeps the hint from being
    // planned again.
    EXPECT_FALSE(Open("BMB").m_showMapHint);
}

TEST_F(MapLayerTest, FlagsLeftInTheSharedHubsByAnEarlierStateAreNeverCounted)
{
    // The hub records outlive a map: one opened over an earlier state left SJ unlocked and busy.
    for (const auto& hub : GetGameContent<CXMLAdventureMap>(kAdventureMapPath)->GetHubs()) {
        // Every hub is marked, so a flag that was only ever raised and not worked out afresh would
        // show up in the lists below.
        hub->unlocked = true;
        hub->hasSomethingToDo = true;
    }
    Open("BMB");
    EXPECT_EQ(Flags("unlocked"), "BM");
    EXPECT_EQ(Flags("busy"), "");
    // Only BM is really open. If the old flags had been counted, the map would have seen more than
    // one open hub and planned the hint.
    EXPECT_FALSE(layer->m_showMapHint);
}

} // namespace
