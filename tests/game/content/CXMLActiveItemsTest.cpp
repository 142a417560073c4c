// The active-item lists of the travel map: sets per scene, the popup of each item.
#include "game/content/CXMLActiveItems.h"

#include "game/content/CUserData.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

class ActiveItemsTest : public GameContentFixture {
protected:
    CXMLActiveItems& Load(const std::string& body)
    {
        items = std::make_unique<CXMLActiveItems>();
        EXPECT_TRUE(items->Load(Root("<ActiveItems>" + body + "</ActiveItems>")));
        return *items;
    }
    std::unique_ptr<CXMLActiveItems> items;
};

TEST_F(ActiveItemsTest, ItemsJoinTheirSceneAndRememberTheFirstPopupTheyWereListedUnder)
{
    const int bmb = GetSceneIndex("BMB");
    const int osa = GetSceneIndex("OSA");
    CXMLActiveItems& lists = Load(R"(
        <Scene ID="BMB"><Item ID="BMB_LETTER"/>
          <Popup ID="BMB_COATPOCKET"><Item ID="BMB_KEY"/><Item ID="BMB_FUSE"/><Other><Item ID="SKIPPED"/></Other></Popup>
          <Item ID="BMB_KEY"/><Item ID="BMB_RUG" Condition="BMB_RUG == ACTIVE"/></Scene>
        <Scene ID="osa"><Item ID="OSA_HOLLOW"/></Scene>
        <Scene ID="BMB"><Item ID="BMB_POSTCARD"/></Scene>)");
    EXPECT_EQ(lists.GetItems(bmb), (std::set<int32_t>{Id("BMB_LETTER"), Id("BMB_KEY"), Id("BMB_FUSE"),
                                                      Id("BMB_RUG"), Id("BMB_POSTCARD")}));
    EXPECT_EQ(lists.GetItems(osa), std::set<int32_t>{Id("OSA_HOLLOW")});
    EXPECT_EQ(lists.GetItemPopup(Id("BMB_KEY")), Id("BMB_COATPOCKET"));
    EXPECT_EQ(lists.GetItemPopup(Id("BMB_FUSE")), Id("BMB_COATPOCKET"));
    EXPECT_EQ(lists.GetItemPopup(Id("BMB_LETTER")), -1);
    // Other elements are skipped with what they hold.
    EXPECT_EQ(lists.GetItems(bmb).count(Id("SKIPPED")), 0u);
    // An Item with an ID is an identifier; its Condition is not read.
    EXPECT_TRUE(lists.GetConditions(bmb).empty());
}

TEST_F(ActiveItemsTest, ConditionItemsJoinTheSceneThatStaysCurrentAfterItsElement)
{
    const int bmh = GetSceneIndex("BMH");
    CXMLActiveItems& lists = Load(R"(<Scene ID="BMH"/><Item Condition="BMH_WIREPUZZLE_COMPLETED != TRUE"/>
                                     <Item/><Item Condition=""/>)");
    ASSERT_EQ(lists.GetConditions(bmh).size(), 1u);
    CUserData profile;
    EXPECT_TRUE(lists.GetConditions(bmh)[0].Holds(profile.GetConditionContext()));
    profile.SetState(Id("BMH_WIREPUZZLE_COMPLETED"), STATE_TRUE);
    EXPECT_FALSE(lists.GetConditions(bmh)[0].Holds(profile.GetConditionContext()));
}

// Items before any Scene, or under a code the table does not know, have no set: they are dropped,
// and no set of a scene receives them.
TEST_F(ActiveItemsTest, ItemsOutsideAKnownSceneAreIgnored)
{
    CXMLActiveItems& lists = Load(R"(<Item ID="LOOSE"/><Item Condition="X == TRUE"/>
                                     <Scene ID="ZZZ"><Item ID="UNKNOWN"/><Item Condition="X == TRUE"/></Scene>)");
    for (int scene = 0; scene <= kNoSceneIndex; ++scene) {
        EXPECT_TRUE(lists.GetItems(scene).empty()) << scene;
        EXPECT_TRUE(lists.GetConditions(scene).empty()) << scene;
    }
    EXPECT_TRUE(lists.GetItems(-1).empty());
}

TEST_F(ActiveItemsTest, TheFactoryMakesItForItsRootTag)
{
    std::unique_ptr<CQGXMLBase> loader(CreateGameXmlContent("activeitems"));
    EXPECT_NE(dynamic_cast<CXMLActiveItems*>(loader.get()), nullptr);
}

} // namespace
