/*
 * Builds small hidden-object scenes from XML text, runs them through CXMLGameScene and checks the
 * outcome. The tests follow a scene's life: records are parsed into a list in reverse file order,
 * a deal picks up to twelve find-list entries and remembers them in the profile by index, then
 * unused objects are thinned, coins placed, objects drawn and hit, and the state saved and
 * reloaded. Two flags carry the play: m_toFind marks what was dealt, and clearing m_visible marks
 * it as found. Random choices are seeded, so the checks concern quotas and consistency rather than
 * particular picks. The last test repeats the main steps on scenes from the real archive.
 */
#include "game/content/CXMLGameScene.h"

#include "engine/base/CQGStream.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/RandomNumbers.h"
#include "game/content/GameContent.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "tests/game/content/HogSceneFixture.h"

#include <algorithm>
#include <map>

namespace {

// Adds helpers to the shared fixture that write scene XML and read back a deal. They compare
// objects by pointer or by list index, because the profile remembers a deal as a set of indices.
class GameSceneTest : public HogSceneFixture {
protected:
    // n findable objects PREFIX0 .. named "PREFIX i", one difficulty, placed in a row.
    static std::string Row(const std::string& prefix, int n, const char* difficulty, int y)
    {
        // Row("N", 2, "", 0) yields N0 at x 0 shown as "N 0" and N1 at x 40 shown as "N 1". The
        // number in the display text matters: objects with equal text would become instances of
        // one entry. An empty difficulty is read as normal.
        std::string xml;
        for (int i = 0; i < n; ++i)
            xml += "<Object ID=\"" + prefix + std::to_string(i) + "\" x=\"" + std::to_string(40 * i) + "\" y=\"" +
                   std::to_string(y) + "\" Display=\"" + prefix + " " + std::to_string(i) + "\" Difficulty=\"" +
                   difficulty + "\"/>";
        return xml;
    }
    // Eight objects of each difficulty, a reward of each visit, a pair of twins, an object in a
    // popup, the backdrop; an Always object when asked.
    std::unique_ptr<CXMLGameScene> DealScene(bool always)
    {
        // Without A the find list holds 28 entries: 24 from the rows, two rewards, the twins as
        // one, and the popup's object. BACK and BOX have no display text, so they are not on it.
        // The rewards, the twins and the popup's object have no difficulty and count as normal.
        return Scene(Row("N", 8, "", 0) + Row("M", 8, "MEDIUM", 100) + Row("H", 8, "HARD", 200) +
                     R"(<Object ID="R1" x="0" y="300" Display="First reward" Inventory="1" InventoryID="INV_A"/>
                        <Object ID="R2" x="40" y="300" Display="Second reward" Inventory="2" InventoryID="INV_B"/>
                        <Object ID="T1" x="80" y="300" Display="Twin"/>
                        <Object ID="T2" x="120" y="300" Display="Twin"/>
                        <PopupScene ID="BOX" x="160" y="300" PopupX="0" PopupY="0">
                          <Object ID="P" x="0" y="0" Display="Popped"/>
                        </PopupScene>)" +
                     std::string(always ? R"(<Object ID="A" x="200" y="300" Display="Always" Always="true" Difficulty="HARD"/>)"
                                        : "") +
                     R"(<Object ID="BACK" x="0" y="0"/>)");
    }
    static std::map<int, int> Difficulties(const CHogFindSlots& slots)
    {
        // Counts slots, not objects: twins fill one slot and add one under the difficulty of their
        // first instance. Empty slots are skipped, so a short deal shows up as a smaller sum.
        std::map<int, int> counts;
        for (const CSceneObject* object : slots)
            if (object)
                ++counts[object->m_difficulty];
        return counts;
    }
    // Every dealt object: the slots and the later instances chained to them.
    static std::set<int32_t> Dealt(const CXMLGameScene& scene, const CHogFindSlots& slots)
    {
        // A slot holds just the first instance of an entry, so the others are reached by following
        // m_nextInstance. The result can be compared directly with the profile's remembered set.
        std::set<int32_t> indices;
        for (const CSceneObject* object : slots)
            for (const CSceneObject* o = object; o; o = o->m_nextInstance)
                indices.insert(scene.IndexOfObject(o));
        return indices;
    }
    static bool InSlots(const CHogFindSlots& slots, const CSceneObject* object)
    {
        // Compares pointers, so a later twin is not found here even when its entry was dealt.
        return std::find(slots.begin(), slots.end(), object) != slots.end();
    }
};

TEST_F(GameSceneTest, ReadsObjectsPopupsAndTheirAttributesInListOrder)
{
    // Two records below are faulty on purpose. Capturing the error output keeps it out of the test
    // log and lets the test check that the messages name them.
    testing::internal::CaptureStderr();
    // UNPLACED has no y and LOST no PopupY, so both are dropped, and GONE goes with LOST. The
    // object without an ID is not listed but its child is, while nothing under an unknown element
    // is read. Element names and the values for difficulty, hint and flags are accepted in any
    // letter case used here.
    auto scene = Scene(R"(
        <Object ID="HAT" x="10" y="20" Display="Hat" Difficulty="medium" VisibilityHint="show" UnderTopUI="TRUE"
                Always="true" SpecialInfo="A fine hat"/>
        <PopupScene ID="BOX" x="300" y="310" PopupX="50" PopupY="60" HaloColor="255,0,0">
          <Object ID="STAMP" x="5" y="6" Display="Stamp" Inventory="2" InventoryID="INV_STAMP"/>
          <Object ID="VASE" x="7" y="8" Display="Vase" VisibilityHint="HIDE"><Object ID="LOOSE" x="1" y="2"/></Object>
        </PopupScene>
        <PopupScene ID="JAR" x="0" y="0" PopupX="1" PopupY="1"/>
        <PopupScene ID="LOST" x="0" y="0" PopupX="1"><Object ID="GONE" x="0" y="0" Display="Gone"/></PopupScene>
        <Object ID="BONUS_COIN" x="4" y="4" Display="Coin"/>
        <Object ID="UNPLACED" x="5"/>
        <Object x="1" y="1"><Object ID="CHILD" x="9" y="9" Display="Child" Inventory="1" InventoryCount="3"/></Object>
        <Ignored><Object ID="SKIPPED" x="0" y="0"/></Ignored>
        <object ID="BACK" x="0" y="0"/>)");
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(scene);
    EXPECT_NE(messages.find("UNPLACED"), std::string::npos);
    EXPECT_NE(messages.find("LOST"), std::string::npos);

    // The last record read comes first; a popup's objects come before its opener.
    const char* order[] = {"BACK", "CHILD", "BONUS_COIN", "JAR", "LOOSE", "VASE", "STAMP", "BOX", "HAT"};
    // Records go to the front of the list as they are read, parents before children, so LOOSE
    // precedes VASE, the object that encloses it. Nine remain once the dropped and skipped records
    // are left out.
    ASSERT_EQ(scene->GetObjectCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(scene->GetObjectAt(i)->m_id, Id(order[i])) << i;
    // Looking up an index outside the list, on either side, gives null, and looking up an object
    // that is not in the list gives -1. Callers can therefore store "no object" as an index.
    EXPECT_EQ(scene->GetObjectAt(9), nullptr);
    EXPECT_EQ(scene->GetObjectAt(-1), nullptr);
    EXPECT_EQ(scene->IndexOfObject(Find(*scene, "HAT")), 8);
    CSceneObject stranger;
    EXPECT_EQ(scene->IndexOfObject(&stranger), -1);
    EXPECT_EQ(scene->IndexOfObject(nullptr), -1);

    const CSceneObject& hat = *Find(*scene, "HAT");
    // The XML supplies just the corner. Right and bottom stay 0 until the object is drawn and its
    // picture's size is known.
    EXPECT_EQ(hat.m_rect, (QGRect{10, 20, 0, 0}));
    EXPECT_EQ(hat.m_displayName, "Hat");
    EXPECT_TRUE(hat.m_findable);
    EXPECT_EQ(hat.m_difficulty, HOG_MEDIUM);
    EXPECT_EQ(hat.m_visibilityHint, HOG_HINT_SHOW);
    EXPECT_TRUE(hat.m_underTopUI);
    EXPECT_TRUE(hat.m_always);
    EXPECT_EQ(hat.m_specialInfo, "A fine hat");
    EXPECT_EQ(hat.m_inventory, -1);
    EXPECT_EQ(hat.m_popup, nullptr);

    ASSERT_EQ(scene->GetPopupCount(), 2);
    CPopupScene* box = scene->GetPopupAt(1); // pushed first, so last
    // JAR names no halo colour and gets the default.
    EXPECT_EQ(scene->GetPopupAt(0)->m_haloColor, 0xFFC77B);
    // The text lists red, green, blue, while the number keeps red in the lowest byte: "255,0,0"
    // becomes 0x0000FF.
    EXPECT_EQ(box->m_haloColor, 0x0000FF);
    EXPECT_EQ(box->m_popupX, 50);
    EXPECT_EQ(box->m_popupY, 60);
    EXPECT_EQ(box->m_owner, scene.get());
    // The popup's own list is reversed like the main one, and it points to the same objects
    // instead of holding copies. LOOSE is absent although it is written inside the popup.
    ASSERT_EQ(box->m_objects.size(), 2u);
    EXPECT_EQ(box->m_objects[0], Find(*scene, "VASE"));
    EXPECT_EQ(box->m_objects[1], Find(*scene, "STAMP"));
    const CSceneObject& opener = *Find(*scene, "BOX");
    EXPECT_TRUE(opener.m_isPopupOpener);
    EXPECT_FALSE(opener.m_findable);
    // Opener and popup point at each other. An opener has m_popup set just as the popup's contents
    // do, so a test of that pointer alone can't tell them apart; IsInPopup has to.
    EXPECT_EQ(opener.m_popup, box);
    EXPECT_EQ(box->m_opener, &opener);
    EXPECT_EQ(opener.m_rect, (QGRect{300, 310, 0, 0}));
    EXPECT_TRUE(Find(*scene, "STAMP")->IsInPopup());
    EXPECT_FALSE(opener.IsInPopup());
    // A child of an object belongs to no popup, even inside one.
    EXPECT_EQ(Find(*scene, "LOOSE")->m_popup, nullptr);

    const CSceneObject& stamp = *Find(*scene, "STAMP");
    EXPECT_EQ(stamp.m_inventory, 2);
    EXPECT_EQ(stamp.m_inventoryId, Id("INV_STAMP"));
    // A missing inventory attribute reads as -1, which keeps "not given" distinct from any real
    // count. GetVisitReward relies on this when it has to choose a count.
    EXPECT_EQ(stamp.m_inventoryCount, -1);
    EXPECT_EQ(Find(*scene, "CHILD")->m_inventoryCount, 3);
    EXPECT_EQ(Find(*scene, "CHILD")->m_inventoryId, -1);
    EXPECT_EQ(Find(*scene, "VASE")->m_visibilityHint, HOG_HINT_HIDE);

    // A coin placeholder is never on the find list, whatever its text.
    const CSceneObject& coin = *Find(*scene, "BONUS_COIN");
    EXPECT_TRUE(coin.m_bonusPlaceholder);
    EXPECT_FALSE(coin.m_findable);
    EXPECT_FALSE(Find(*scene, "BACK")->m_findable);
}

TEST_F(GameSceneTest, TheFilesLaterTwinIsTheFirstInstanceAndTakesTheHighestDifficultyOutsidePopups)
{
    // In list order the gloves run C, B, P, A, which gives the instance numbers 1 to 4; 0 means
    // the text is unique. C is raised from normal to medium by A, and P's hard is ignored because
    // it lies in a popup. The comparison is case-sensitive, so "glove" is a different entry.
    auto scene = Scene(R"(
        <Object ID="GLOVE_A" x="0" y="0" Display="Glove" Difficulty="MEDIUM"/>
        <PopupScene ID="BOX" x="0" y="0" PopupX="0" PopupY="0">
          <Object ID="GLOVE_P" x="0" y="0" Display="Glove" Difficulty="HARD"/>
        </PopupScene>
        <Object ID="GLOVE_B" x="0" y="0" Display="Glove"/>
        <Object ID="GLOVE_C" x="0" y="0" Display="Glove"/>
        <Object ID="LOWER" x="0" y="0" Display="glove"/>
        <Object ID="HAT" x="0" y="0" Display="Hat" Difficulty="HARD"/>)");
    ASSERT_TRUE(scene);
    struct Case {
        const char* name;
        int instance;
        int difficulty;
    } cases[] = {
        {"GLOVE_C", 1, HOG_MEDIUM}, {"GLOVE_B", 2, HOG_NORMAL}, {"GLOVE_P", 3, HOG_HARD},
        {"GLOVE_A", 4, HOG_MEDIUM}, {"LOWER", 0, HOG_NORMAL},  {"HAT", 0, HOG_HARD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(*scene, c.name)->m_instance, c.instance) << c.name;
        EXPECT_EQ(Find(*scene, c.name)->m_difficulty, c.difficulty) << c.name;
    }
    CSceneObject* first = Find(*scene, "GLOVE_C");
    // Any instance leads back to the first, and an object without twins is its own first instance,
    // so the caller needs no special case.
    EXPECT_EQ(scene->FindFirstInstance(Find(*scene, "GLOVE_A")), first);
    EXPECT_EQ(scene->FindFirstInstance(Find(*scene, "HAT")), Find(*scene, "HAT"));
    // Chaining links the instances in list order and marks them all to find in the same pass. The
    // popup's glove is linked too, although it had no say in the difficulty.
    scene->ChainInstances(first, true);
    std::vector<CSceneObject*> chain;
    for (CSceneObject* o = first; o; o = o->m_nextInstance)
        chain.push_back(o);
    EXPECT_EQ(chain, (std::vector<CSceneObject*>{first, Find(*scene, "GLOVE_B"), Find(*scene, "GLOVE_P"),
                                                  Find(*scene, "GLOVE_A")}));
    for (CSceneObject* o : chain)
        EXPECT_TRUE(o->m_toFind);
    EXPECT_FALSE(Find(*scene, "LOWER")->m_toFind);
}

TEST_F(GameSceneTest, AFirstVisitDealsItsRewardTheAlwaysObjectAndFourOfEachDifficulty)
{
    // One scene serves all the seeds, so each deal must also undo the flags and chains left by the
    // deal before it.
    auto scene = DealScene(true);
    ASSERT_TRUE(scene);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandomNumbers(seed);
        // This set belongs to the replay of scene slot 5, which a first visit avoids. The scene
        // has 32 objects, indices 0 to 31, so 100 and 101 exclude nothing and just show whether
        // the deal overwrites the other visit's set.
        profile.UsedHogObjects(5, 3) = {100, 101};
        CHogFindSlots slots{};
        scene->DealObjects(profile, 5, 0, slots);
        // A set folds duplicates, so twelve distinct pointers without a null mean that no slot is
        // empty and no entry was dealt twice.
        std::set<const CSceneObject*> distinct(slots.begin(), slots.end());
        EXPECT_EQ(distinct.size(), 12u) << seed;
        EXPECT_FALSE(distinct.count(nullptr)) << seed;
        EXPECT_TRUE(InSlots(slots, Find(*scene, "R1"))) << seed;
        EXPECT_TRUE(InSlots(slots, Find(*scene, "A"))) << seed;
        // The reward of the later visit is not asked for yet but stays in the picture. The
        // opposite case, an earlier reward on a replay, is hidden.
        EXPECT_FALSE(Find(*scene, "R2")->m_toFind) << seed;
        EXPECT_TRUE(Find(*scene, "R2")->m_visible) << seed;
        // 3 normal and the reward, 4 medium, 3 hard and the Always object.
        EXPECT_EQ(Difficulties(slots), (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}})) << seed;
        // What is to find is exactly the slots and their later instances, and it is remembered as
        // this visit's set; the other visit's set stays.
        EXPECT_EQ(ToFind(*scene), Dealt(*scene, slots)) << seed;
        // Key 2 holds the set of visit 0 and key 3 that of visit 1.
        EXPECT_EQ(profile.UsedHogObjects(5, 2), ToFind(*scene)) << seed;
        EXPECT_EQ(profile.UsedHogObjects(5, 3), (std::set<int32_t>{100, 101})) << seed;
        // Twins are dealt as one entry, both to find.
        EXPECT_EQ(Find(*scene, "T1")->m_toFind, Find(*scene, "T2")->m_toFind) << seed;
        EXPECT_FALSE(InSlots(slots, Find(*scene, "T1"))) << seed; // T2 is the first instance
    }
}

TEST_F(GameSceneTest, ThePlayOfSlotZeroAsksSixNormalAndSixMediumObjects)
{
    // The Always object is left out because it is hard and would be dealt regardless, which would
    // upset the count of six normal and six medium.
    auto scene = DealScene(false);
    ASSERT_TRUE(scene);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedRandomNumbers(seed);
        profile.UsedHogObjects(0, 3).clear(); // the last replay's deal would be avoided
        CHogFindSlots slots{};
        scene->DealObjects(profile, 0, 0, slots);
        EXPECT_EQ(Difficulties(slots), (std::map<int, int>{{0, 6}, {1, 6}})) << seed;
        // A replay of that slot asks four of each again (with the first deal forgotten, so that
        // enough of each are left).
        profile.UsedHogObjects(0, 2).clear();
        // The medium row shows the need: 8 objects less the 6 just dealt leaves 2, short of the 4
        // asked for. The slots are not cleared in between, so the deal must overwrite them.
        scene->DealObjects(profile, 0, 1, slots);
        EXPECT_EQ(Difficulties(slots), (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}})) << seed;
    }
}

TEST_F(GameSceneTest, AReplayHidesTheFirstRewardDealsTheSecondAndAvoidsTheFirstVisitsObjects)
{
    // The rows are just large enough for two deals without overlap. The first visit takes 4 of the
    // 8 medium objects and the replay needs the other 4; removing one would let an object come
    // back and fail the intersection check.
    auto scene = DealScene(true);
    ASSERT_TRUE(scene);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandomNumbers(seed);
        // Both sets are emptied so that each seed starts with an unplayed scene; otherwise the
        // previous round's replay would restrict this round's first visit.
        profile.UsedHogObjects(5, 2).clear();
        profile.UsedHogObjects(5, 3).clear();
        CHogFindSlots slots{};
        scene->DealObjects(profile, 5, 0, slots);
        // Taken as a copy, since it is compared with the profile again after the replay has been
        // dealt.
        const std::set<int32_t> first = profile.UsedHogObjects(5, 2);
        scene->DealObjects(profile, 5, 1, slots);
        const std::set<int32_t> second = ToFind(*scene);
        EXPECT_FALSE(Find(*scene, "R1")->m_visible) << seed;
        EXPECT_FALSE(Find(*scene, "R1")->m_toFind) << seed;
        EXPECT_TRUE(InSlots(slots, Find(*scene, "R2"))) << seed;
        EXPECT_TRUE(InSlots(slots, Find(*scene, "A"))) << seed;
        EXPECT_EQ(std::count(slots.begin(), slots.end(), nullptr), 0) << seed;
        // Enough others are left, so nothing of the first deal comes back but the Always object.
        std::set<int32_t> both;
        // set_intersection needs sorted input, which std::set provides.
        std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                              std::inserter(both, both.begin()));
        EXPECT_EQ(both, (std::set<int32_t>{scene->IndexOfObject(Find(*scene, "A"))})) << seed;
        EXPECT_EQ(profile.UsedHogObjects(5, 3), second) << seed;
        EXPECT_EQ(profile.UsedHogObjects(5, 2), first) << seed;
    }
}

TEST_F(GameSceneTest, ADealOfTooFewOrTooManyObjectsLeavesEverySlotAndFlagConsistent)
{
    // Five findables: five slots, the rest empty; the earlier reward stays out, hidden.
    auto few = Scene(Row("N", 4, "", 0) + R"(<Object ID="R1" x="0" y="50" Display="Reward" Inventory="1"/>
                                            <Object ID="T1" x="0" y="90" Display="Twin"/>
                                            <Object ID="T2" x="40" y="90" Display="Twin"/>)");
    ASSERT_TRUE(few);
    SeedRandomNumbers(3);
    // The slots start out filled with a real pointer, so the nulls counted below must have been
    // written by the deal itself.
    CHogFindSlots slots;
    slots.fill(few->GetObjectAt(0));
    few->DealObjects(profile, 7, 1, slots);
    // Four single objects and the twins make five entries, and 12 - 5 leaves 7 empty slots. R1
    // belongs to visit 0 and is not used to fill up visit 1.
    EXPECT_EQ(std::count(slots.begin(), slots.end(), nullptr), 7);
    EXPECT_FALSE(InSlots(slots, Find(*few, "R1")));
    EXPECT_FALSE(Find(*few, "R1")->m_visible);
    EXPECT_EQ(ToFind(*few), Dealt(*few, slots));
    // Six objects for five entries, because both twins are to find.
    EXPECT_EQ(ToFind(*few).size(), 6u);

    // Thirteen Always objects: twelve are dealt, the thirteenth is not to find, so the scene can
    // be finished.
    auto many = Scene(Row("N", 13, "", 0));
    // Row has no way to write the Always attribute, so the flag is set after loading and before
    // the deal reads it.
    for (int i = 0; i < many->GetObjectCount(); ++i)
        many->GetObjectAt(i)->m_always = true;
    many->DealObjects(profile, 7, 0, slots);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), nullptr), 0);
    EXPECT_EQ(ToFind(*many), Dealt(*many, slots));
    // Making an object invisible is how it counts as found. If the undealt thirteenth object were
    // still marked to find, AllObjectsFound would stay false here.
    for (CSceneObject* object : slots)
        object->m_visible = false;
    EXPECT_TRUE(many->AllObjectsFound());

    // A scene slot outside the table deals without remembering.
    many->DealObjects(profile, kHogSceneCount, 0, slots);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), nullptr), 0);
}

TEST_F(GameSceneTest, HidingUnusedObjectsThinsOnlyUndealtFindablesOutsidePopups)
{
    // The undealt findables are meant to fall into groups: nine N objects and four M objects to
    // thin by share, HIDDEN to go because of its hint, and SHOWN, the popup's object, the opener
    // and the backdrop to stay.
    auto scene = Scene(Row("N", 10, "", 0) + Row("M", 4, "MEDIUM", 100) + R"(
        <Object ID="HIDDEN" x="0" y="300" Display="Hidden" VisibilityHint="HIDE"/>
        <Object ID="DEALT_HIDE" x="0" y="300" Display="Dealt" VisibilityHint="HIDE"/>
        <Object ID="SHOWN" x="0" y="300" Display="Shown" VisibilityHint="SHOW"/>
        <PopupScene ID="BOX" x="0" y="0" PopupX="0" PopupY="0"><Object ID="P" x="0" y="0" Display="P"/></PopupScene>
        <Object ID="BACK" x="0" y="0"/>)");
    ASSERT_TRUE(scene);
    // The arguments are percentages, normal first and medium second. With all three at zero
    // nothing is thinned, and even a HIDE hint has no effect.
    scene->HideUnusedObjects(0, 0, 0);
    EXPECT_TRUE(Find(*scene, "HIDDEN")->m_visible);

    SeedRandomNumbers(11);
    // The flags are set by hand instead of by a deal, so it is known which objects count as dealt.
    // DEALT_HIDE shows that being dealt outranks a HIDE hint.
    Find(*scene, "DEALT_HIDE")->m_toFind = true;
    Find(*scene, "N0")->m_toFind = true;
    scene->HideUnusedObjects(50, 25, 100);
    EXPECT_FALSE(Find(*scene, "HIDDEN")->m_visible);
    for (const char* name : {"DEALT_HIDE", "N0", "SHOWN", "P", "BOX", "BACK"})
        EXPECT_TRUE(Find(*scene, name)->m_visible) << name;
    // The seed decides which objects go, but not how many, so the test counts them. HIDDEN is also
    // normal and is left out through its hint, since it goes outside the percentage.
    int hiddenNormal = 0, hiddenMedium = 0;
    for (int i = 0; i < scene->GetObjectCount(); ++i) {
        const CSceneObject& o = *scene->GetObjectAt(i);
        if (!o.m_visible && o.m_difficulty == HOG_NORMAL && o.m_visibilityHint == HOG_HINT_NONE)
            ++hiddenNormal;
        if (!o.m_visible && o.m_difficulty == HOG_MEDIUM)
            ++hiddenMedium;
    }
    EXPECT_EQ(hiddenNormal, 4); // half of the nine undealt N objects, rounded down
    // A quarter of the four M objects.
    EXPECT_EQ(hiddenMedium, 1);
}

TEST_F(GameSceneTest, TheHintCoinLiesOnThePlaceholderOfTheVisitUnlessThePlayerHoldsExactlyFive)
{
    // The visit number is used as an index among the placeholders in list order. Visit 0 therefore
    // takes the file's last one, at x 20, and visit 1 the one at x 10; a scene with a single
    // placeholder has none for visit 1.
    auto scene = Scene(R"(<Object ID="BONUS_COIN" x="10" y="10"/><Object ID="BONUS_COIN" x="20" y="20"/>)");
    auto single = Scene(R"(<Object ID="BONUS_COIN" x="10" y="10"/>)");
    ASSERT_TRUE(scene && single);
    // List order runs from the file's last placeholder.
    struct Case {
        CXMLGameScene* scene;
        int visit, coins;
        int placedAtX; // -1: none
    } cases[] = {
        {scene.get(), 0, 1, 20}, {scene.get(), 1, 1, 10}, {scene.get(), 0, 4, 20}, {scene.get(), 0, 5, -1},
        {scene.get(), 0, 6, 20}, {single.get(), 1, 1, -1}, {single.get(), 0, 0, 10},
    };
    for (const Case& c : cases) {
        // Placing a coin changes the placeholder's id and makes it visible. Without the reset the
        // coin of an earlier case would be counted in the next one.
        c.scene->ResetObjects();
        EXPECT_FALSE(c.scene->HasCoin());
        EXPECT_EQ(c.scene->PlaceHintCoin(c.visit, c.coins), c.placedAtX >= 0) << c.visit << " " << c.coins;
        int coins = 0;
        // These scenes hold nothing but placeholders, and a placeholder stays hidden until it gets
        // a kind, so the visible objects are exactly the coins.
        for (int i = 0; i < c.scene->GetObjectCount(); ++i) {
            const CSceneObject& o = *c.scene->GetObjectAt(i);
            if (o.m_visible) {
                ++coins;
                EXPECT_EQ(o.m_id, HOG_BONUS_HINT_COIN);
                EXPECT_EQ(o.m_rect.left, c.placedAtX);
            }
        }
        EXPECT_EQ(coins, c.placedAtX >= 0 ? 1 : 0);
        EXPECT_EQ(c.scene->HasCoin(), c.placedAtX >= 0);
    }
    // A reset puts the placeholder back.
    scene->ResetObjects();
    EXPECT_EQ(scene->GetObjectAt(0)->m_id, BONUS_COIN);
    EXPECT_FALSE(scene->GetObjectAt(0)->m_visible);

    // Bonus kinds go out in the order 2, 3, 1, 4, 5, 0 from the first placeholder asked for.
    auto four = Scene(R"(<Object ID="BONUS_COIN" x="0" y="0"/><Object ID="BONUS_COIN" x="0" y="0"/>
                         <Object ID="BONUS_COIN" x="0" y="0"/><Object ID="BONUS_COIN" x="0" y="0"/>)");
    four->ResetObjects();
    // Kinds 3, 1 and 0 go out here, in that order, from list index 1. They use up the remaining
    // three of the four placeholders, and index 0 stays hidden.
    four->AssignBonusKinds(1, 1, 0, 1, 1, 0, 0);
    std::vector<int> kinds;
    // A hidden placeholder is recorded as -1 so that its id can't be mistaken for a kind.
    for (int i = 0; i < 4; ++i)
        kinds.push_back(four->GetObjectAt(i)->m_visible ? four->GetObjectAt(i)->m_id : -1);
    EXPECT_EQ(kinds, (std::vector<int>{-1, 3, 1, 0}));
    EXPECT_TRUE(four->HasCoin());
    EXPECT_TRUE(four->HasBonusKinds2Or3());
    // Kind 3 sat at index 1. Removing it hides that placeholder and leaves the others alone.
    four->RemoveBonusKinds2And3();
    EXPECT_FALSE(four->HasBonusKinds2Or3());
    EXPECT_FALSE(four->GetObjectAt(1)->m_visible);
}

TEST_F(GameSceneTest, TheFilesFirstObjectIsDrawnOnTopAndWinsTheHitTest)
{
    auto scene = Scene(R"(
        <Object ID="TOP" x="100" y="100" Display="Top"/>
        <Object ID="RING" x="100" y="100" Display="Ring"/>
        <Object ID="UNDER" x="120" y="100" Display="Under"/>
        <Object ID="DECOY" x="300" y="300"/>
        <Object ID="BONUS_COIN" x="400" y="400"/>
        <PopupScene ID="BOX" x="500" y="500" PopupX="0" PopupY="0">
          <Object ID="INSIDE" x="0" y="0" Display="Inside"/>
        </PopupScene>
        <Object ID="BACK" x="0" y="0"/>)");
    ASSERT_TRUE(scene);
    // The overlaps follow from these sizes: TOP covers x 100 to 140, RING 100 to 160 and UNDER 120
    // to 180. RING is solid for y 100 to 110 and transparent below that.
    Picture("TOP", 40, 40);
    Picture("RING", 60, 60, QGRect{0, 0, 60, 10}); // opaque only along its top edge
    Picture("UNDER", 60, 60);
    Picture("DECOY", 50, 50);
    Picture("BOX", 30, 30);
    Picture("INSIDE", 20, 20);
    Picture("BACK", 1024, 680);
    // Coin cells: kind 0 is solid, kind 1 only in its left half.
    Picture("BONUS_COINS_SMALL", 6 * kHogBonusCellSize, kHogBonusCellSize);
    // The fourth byte of a pixel is its alpha. Clearing it from the 20th column of the second cell
    // leaves kind 1 solid in columns 0 to 19.
    for (int y = 0; y < kHogBonusCellSize; ++y)
        for (int x = kHogBonusCellSize + 20; x < 2 * kHogBonusCellSize; ++x)
            pictures[BONUS_COINS_SMALL]->Row(y)[4 * x + 3] = 0;
    scene->ResetObjects(); // the placeholder is hidden until it is given a kind
    for (const char* name : {"TOP", "RING", "UNDER", "INSIDE"})
        Find(*scene, name)->m_toFind = true;

    CQGImage target;
    target.width = 1024;
    target.height = 680;
    target.bitsPerPixel = 32;
    target.AllocatePixels();
    // Drawing fills in the rectangles from the pictures: TOP is 40 by 40 at 100,100 and so ends at
    // 140,140. The hit tests below run on these rectangles, so the scene is drawn first.
    scene->RenderObjects(layer, &target, true, nullptr);
    EXPECT_EQ(Find(*scene, "TOP")->m_rect, (QGRect{100, 100, 140, 140}));
    EXPECT_EQ(Find(*scene, "BOX")->m_rect, (QGRect{500, 500, 530, 530}));
    EXPECT_EQ(Find(*scene, "INSIDE")->m_rect, (QGRect{0, 0, 0, 0})); // popups are not drawn here

    struct Case {
        int x, y;
        const char* expected; // null: nothing
    } cases[] = {
        {110, 105, "TOP"},   // three overlap: the file's first wins
        {145, 105, "RING"},  // past TOP, on RING's opaque edge
        {145, 140, "UNDER"}, // RING is transparent there, so the click goes through to UNDER
        {310, 310, nullptr}, // a decoy is never hit
        {405, 405, nullptr}, // a placeholder without a kind is not drawn
        {510, 510, "BOX"},   // an opener while its popup has objects left
        {5, 5, nullptr},     // the backdrop
    };
    for (const Case& c : cases) {
        // A null popup means the main scene. The search runs from the topmost object down,
        // opposite to the drawing order, and passes over transparent pixels.
        CSceneObject* hit = scene->HitTest(layer, nullptr, c.x, c.y);
        EXPECT_EQ(hit, c.expected ? Find(*scene, c.expected) : nullptr) << c.x << "," << c.y;
    }
    // A found object leaves its place to what lies below it; a finished popup's opener is dead.
    Find(*scene, "TOP")->m_visible = false;
    // The same point as the first case: with TOP found, row 5 of RING lies there and is opaque.
    EXPECT_EQ(scene->HitTest(layer, nullptr, 110, 105), Find(*scene, "RING"));
    Find(*scene, "INSIDE")->m_visible = false;
    EXPECT_EQ(scene->HitTest(layer, nullptr, 510, 510), nullptr);

    // The popup's own objects are hit in its picture's coordinates, with the popup filter only.
    Find(*scene, "INSIDE")->m_visible = true;
    CPopupScene* box = Find(*scene, "BOX")->m_popup;
    // Passing the popup draws its own objects and gives them rectangles, which the main drawing
    // left at size zero.
    scene->RenderObjects(layer, &target, true, box);
    EXPECT_EQ(Find(*scene, "INSIDE")->m_rect, (QGRect{0, 0, 20, 20}));
    EXPECT_EQ(scene->HitTest(layer, box, 5, 5), Find(*scene, "INSIDE"));
    EXPECT_EQ(scene->HitTest(layer, nullptr, 5, 5), nullptr);

    // Coins are tested against their own cell of the strip.
    CSceneObject* coin = Find(*scene, "BONUS_COIN");
    coin->m_visible = true;
    coin->m_id = 0;
    scene->RenderObjects(layer, &target, true, nullptr);
    // The width is one cell, 45 pixels, although the picture is a strip of six.
    EXPECT_EQ(coin->m_rect, (QGRect{400, 400, 445, 445}));
    EXPECT_EQ(scene->HitTest(layer, nullptr, 440, 410), coin);
    // The kind changes without a new drawing; the cells are equal in size, so the rectangle still
    // holds. At x 440 the column is 40, now transparent, and at 410 it is 10, still solid.
    coin->m_id = 1;
    EXPECT_EQ(scene->HitTest(layer, nullptr, 410, 410), coin);
    EXPECT_EQ(scene->HitTest(layer, nullptr, 440, 410), nullptr);
}

TEST_F(GameSceneTest, RemainingPopupAndBonusQueries)
{
    auto scene = Scene(R"(
        <Object ID="A" x="0" y="0" Display="A"/>
        <PopupScene ID="BOX" x="100" y="200" PopupX="0" PopupY="0"><Object ID="P" x="0" y="0" Display="P"/></PopupScene>
        <Object ID="BONUS_COIN" x="10" y="10"/>
        <Object ID="B" x="0" y="0" Display="B"/>)");
    ASSERT_TRUE(scene);
    scene->ResetObjects();
    CSceneObject* opener = Find(*scene, "BOX");
    CPopupScene* box = opener->m_popup;
    // Nothing is drawn in this test, so the rectangle is set by hand. Its odd size, 31 by 41,
    // shows the rounding of the centre: 100 + 15 and 200 + 20 give 115,220.
    opener->m_rect = QGRect{100, 200, 131, 241};
    EXPECT_FALSE(scene->HasPopupWithObjectsLeft());
    // -200,-200 is the answer for "no such place", used by the bonus query below as well.
    EXPECT_EQ(scene->GetPopupWithObjectsLeftCentre(), (QGPoint{-200, -200}));

    for (const char* name : {"A", "P", "B"})
        Find(*scene, name)->m_toFind = true;
    // A null popup counts the whole scene, popup contents included, while a given popup counts its
    // own. The index for GetRemainingObject follows list order, so 0 is B, the file's last object.
    EXPECT_EQ(scene->CountRemainingObjects(nullptr), 3);
    EXPECT_EQ(scene->GetRemainingObject(nullptr, 0), Find(*scene, "B"));
    EXPECT_EQ(scene->GetRemainingObject(nullptr, 3), nullptr);
    EXPECT_EQ(scene->CountRemainingObjects(box), 1);
    EXPECT_EQ(scene->GetRemainingObject(box, 0), Find(*scene, "P"));
    EXPECT_TRUE(box->HasObjectsLeft());
    EXPECT_TRUE(scene->HasPopupWithObjectsLeft());
    EXPECT_EQ(scene->GetPopupWithObjectsLeftCentre(), (QGPoint{115, 220}));
    EXPECT_EQ(scene->CountPopupOpeners(), 1);
    EXPECT_EQ(scene->GetPopupOpener(0), opener);
    EXPECT_EQ(scene->GetPopupOpener(1), nullptr);
    // The result tells whether any halo was on, so a call that changes nothing returns false.
    EXPECT_FALSE(scene->ClearPopupHalos());
    opener->m_haloOn = true;
    EXPECT_TRUE(scene->ClearPopupHalos());
    EXPECT_FALSE(opener->m_haloOn);

    // Finding the popup's last object lowers the total to 2 and leaves the popup with nothing to
    // find.
    Find(*scene, "P")->m_visible = false;
    EXPECT_FALSE(box->HasObjectsLeft());
    EXPECT_EQ(scene->CountRemainingObjects(nullptr), 2);
    EXPECT_FALSE(scene->AllObjectsFound());
    Find(*scene, "A")->m_visible = false;
    Find(*scene, "B")->m_visible = false;
    EXPECT_TRUE(scene->AllObjectsFound());

    CSceneObject* coin = Find(*scene, "BONUS_COIN");
    // The coin gets its kind and rectangle directly, without an assignment or a drawing.
    coin->m_id = 2;
    coin->m_visible = true;
    coin->m_rect = QGRect{10, 10, 55, 55};
    const QGRect nowhere{-1000, -1000, -999, -999};
    EXPECT_EQ(scene->CountBonusesOutside(nowhere), 1);
    EXPECT_EQ(scene->GetBonusPositionOutside(0, nowhere), (QGPoint{10, 10}));
    // The coin covers 10 to 55 both ways and this area starts at 50, so they share 50 to 55 and
    // the coin no longer counts as outside.
    EXPECT_EQ(scene->CountBonusesOutside(QGRect{50, 50, 60, 60}), 0);
    EXPECT_EQ(scene->GetBonusPositionOutside(0, QGRect{50, 50, 60, 60}), (QGPoint{-200, -200}));
    EXPECT_EQ(scene->CountBonusesOutside(QGRect{55, 55, 60, 60}), 1); // touching is not meeting
}

TEST_F(GameSceneTest, TheVisitRewardIsTheLastNamedItemWithItsCountOrTheNumberOfObjects)
{
    // "Last" refers to list order, which is the file's first object: with INV_A before INV_B the
    // answer is INV_A. Inventory 1 belongs to visit 0 and 2 to visit 1. In the second case no
    // count is given, so the two objects of that visit make it 2. Without an item name or a
    // matching visit there is no reward, and the count is 0.
    struct Case {
        const char* objects;
        int visit;
        const char* item;
        int count;
    } cases[] = {
        {R"(<Object ID="A" x="0" y="0" Inventory="1" InventoryID="INV_A" InventoryCount="3"/>)", 0, "INV_A", 3},
        {R"(<Object ID="A" x="0" y="0" Inventory="1" InventoryID="INV_A"/>
            <Object ID="B" x="0" y="0" Inventory="1"/>)", 0, "INV_A", 2},
        {R"(<Object ID="A" x="0" y="0" Inventory="2" InventoryID="INV_A" InventoryCount="2"/>
            <Object ID="B" x="0" y="0" Inventory="2" InventoryID="INV_B"/>)", 1, "INV_A", 2},
        {R"(<Object ID="A" x="0" y="0" Inventory="1" InventoryID="INV_A"/>)", 1, nullptr, 0},
        {R"(<Object ID="A" x="0" y="0" Inventory="1"/>)", 0, nullptr, 0},
        {R"(<Object ID="A" x="0" y="0" InventoryID="INV_A" InventoryCount="4"/>)", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto scene = Scene(c.objects);
        ASSERT_TRUE(scene);
        const CHogReward reward = scene->GetVisitReward(c.visit);
        // The item is -1 when there is no reward, so a caller has to check it before using it as
        // an id.
        EXPECT_EQ(reward.item, c.item ? Id(c.item) : -1) << c.objects;
        EXPECT_EQ(reward.count, c.count) << c.objects;
    }
}

TEST_F(GameSceneTest, TheStateBlockRestoresFlagsChainsAndCoins)
{
    // The twins are always dealt; eleven of the fourteen others join them, and the thinning hides
    // the three left over.
    auto scene = Scene(Row("N", 14, "", 0) + R"(
        <Object ID="T1" x="0" y="300" Display="Twin" Always="true"/>
        <Object ID="T2" x="40" y="300" Display="Twin" Always="true"/>
        <Object ID="T3" x="80" y="300" Display="Twin" Always="true"/>
        <Object ID="BONUS_COIN" x="0" y="400"/>
        <Object ID="BONUS_COIN" x="50" y="400"/>
        <Object ID="BACK" x="0" y="0"/>)");
    ASSERT_TRUE(scene);
    SeedRandomNumbers(5);
    CHogFindSlots slots{};
    scene->DealObjects(profile, 3, 0, slots);
    CSceneObject* twin = Find(*scene, "T3");
    // T3 is the file's last twin and so the first instance, the one that stands in the slot.
    ASSERT_TRUE(InSlots(slots, twin));
    ASSERT_TRUE(scene->PlaceHintCoin(1, 1));
    // The share of 100 hides all undealt normal objects. The saved state then holds objects
    // invisible for two reasons, thinned and found, which m_toFind tells apart.
    scene->HideUnusedObjects(100, 0, 0);
    Find(*scene, "T2")->m_visible = false; // one twin found
    for (CSceneObject* object : slots)
        if (object != twin) {
            object->m_visible = false; // and one other entry
            break;
        }

    // The chain link is kept as an index, with -1 at the end of a chain, because IndexOfObject
    // gives -1 for null.
    struct Snapshot {
        int32_t id;
        bool visible, toFind;
        int next;
    };
    auto snapshot = [&] {
        std::vector<Snapshot> all;
        for (int i = 0; i < scene->GetObjectCount(); ++i) {
            const CSceneObject& o = *scene->GetObjectAt(i);
            all.push_back({o.m_id, o.m_visible, o.m_toFind, scene->IndexOfObject(o.m_nextInstance)});
        }
        return all;
    };
    const std::vector<Snapshot> before = snapshot();
    CQGStream out;
    out.OpenWriteMemory();
    scene->SaveState(out);
    const std::vector<uint8_t> block(out.GetBuffer(), out.GetBuffer() + out.GetBufferLength());

    SeedRandomNumbers(99);
    // A replay dealt with another seed changes flags and chains before loading. A LoadState that
    // did nothing would then not pass unnoticed.
    scene->DealObjects(profile, 3, 1, slots);
    CQGStream in;
    in.OpenReadMemory(block.data(), block.size());
    ASSERT_TRUE(scene->LoadState(in));
    const std::vector<Snapshot> after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id) << i;
        EXPECT_EQ(after[i].visible, before[i].visible) << i;
        EXPECT_EQ(after[i].toFind, before[i].toFind) << i;
        // Links are compared just for objects to find; for the rest the test asks nothing of the
        // link.
        if (before[i].toFind) {
            EXPECT_EQ(after[i].next, before[i].next) << i;
        }
    }
    // T2 was already found when the state was saved, and it still has its place in the chain.
    EXPECT_EQ(scene->IndexOfObject(twin->m_nextInstance), scene->IndexOfObject(Find(*scene, "T2")));
    EXPECT_TRUE(scene->HasCoin());
}

TEST_F(GameSceneTest, EveryDemoHiddenObjectSceneLoadsFromTheArchiveAndDeals)
{
    // Assigning the new manager directly would build it before the old one is destroyed. Resetting
    // first keeps the two from existing together, and the program folder is set in between.
    manager.reset();
    SetProgramFolder(QG_PROGRAM_DIR);
    manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
    manager->OpenFirstArchive((std::string(QG_PROGRAM_DIR) + "/Resources.vqr").c_str());
    struct Case {
        const char* code;
        int findables;   // find-list entries the scene offers
        int popups;
        int placeholders;
        const char* reward;
        int count;
    } cases[] = {
        {"BMF", 12, 0, 1, "INV_FUSE", 3},
        {"OSC", 12, 1, 0, "INV_KETTLE", 1},
        {"SJB", 12, 0, 2, "INV_OILCAN", 1},
        {"BPE", 16, 0, 0, "INV_PORTRAIT", 1},
    };
    for (const Case& c : cases) {
        CQGString path;
        path.Format(kHogScenePathFormat, c.code);
        // A shipped scene has to load without a single message, unlike the faulty records of the
        // first test.
        testing::internal::CaptureStderr();
        CXMLGameScene* scene = GetGameContent<CXMLGameScene>(path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.code;
        ASSERT_NE(scene, nullptr) << c.code;
        int entries = 0, placeholders = 0;
        for (int i = 0; i < scene->GetObjectCount(); ++i) {
            const CSceneObject& o = *scene->GetObjectAt(i);
            // Instance 0 is an object without twins and 1 the first of a group, so a group adds
            // one entry.
            entries += o.m_findable && o.m_instance <= 1 ? 1 : 0;
            placeholders += o.m_bonusPlaceholder ? 1 : 0;
        }
        EXPECT_EQ(entries, c.findables) << c.code;
        EXPECT_EQ(scene->GetPopupCount(), c.popups) << c.code;
        EXPECT_EQ(placeholders, c.placeholders) << c.code;
        // The backdrop is the last Object of the file, so it comes first and is drawn first.
        EXPECT_FALSE(scene->GetObjectAt(0)->m_findable) << c.code;
        const CHogReward reward = scene->GetVisitReward(0);
        EXPECT_EQ(reward.item, Id(c.reward)) << c.code;
        EXPECT_EQ(reward.count, c.count) << c.code;

        const int slot = GetSceneIndex(c.code);
        // A slot at or past kHogSceneCount would still deal but remember nothing, so the code must
        // lie within the table.
        ASSERT_LT(slot, kHogSceneCount) << c.code;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SeedRandomNumbers(seed);
            // Three of the scenes offer exactly twelve entries, so all of them must be dealt
            // whatever the seed and whatever their difficulties.
            CHogFindSlots slots{};
            scene->DealObjects(profile, slot, 0, slots);
            EXPECT_EQ(std::count(slots.begin(), slots.end(), nullptr), 0) << c.code;
            std::set<const CSceneObject*> distinct(slots.begin(), slots.end());
            EXPECT_EQ(distinct.size(), 12u) << c.code;
            // From the second seed on, the thinning of the round before has hidden objects of this
            // same scene. The deal has to make those it picks visible again.
            for (const CSceneObject* o : slots)
                EXPECT_TRUE(o->m_findable && o->m_visible) << c.code;
            // Without a placeholder there is nowhere to put a coin, and PlaceHintCoin would return
            // false.
            if (c.placeholders > 0) {
                EXPECT_TRUE(scene->PlaceHintCoin(0, 1)) << c.code;
            }
            scene->HideUnusedObjects(50, 50, 50);
            // Thinning must not touch dealt objects, or the player could not finish the scene.
            for (const CSceneObject* o : slots)
                EXPECT_TRUE(o->m_visible) << c.code;
        }
    }
}

} // namespace
