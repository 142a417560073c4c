/*
 * Checks the path from a content file to a typed loader: the resource manager reads the file, the
 * factory picks a loader class by the name of the root element, and GetGameContent returns it as
 * the requested type. The fixture installs the factory and the manager before each test, and the
 * files are written into its temporary program folder first.
 */
#include "game/content/GameContent.h"

#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLStateTable.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

using GameContentTest = GameContentFixture;

TEST_F(GameContentTest, TheGameReadsItsRootElementsThroughTheContentCache)
{
    folder.Write("Data\\a.xml", Document("<EventTable/>"));
    folder.Write("Data\\b.xml", Document("<statetable/>"));
    folder.Write("Data\\c.xml", Document("<Goals/>"));
    folder.Write("Data\\d.xml", Document("<NoGameFile/>"));
    EXPECT_NE(GetGameContent<CXMLEventTable>("Data\\a.xml"), nullptr);
    EXPECT_NE(GetGameContent<CXMLStateTable>("Data\\b.xml"), nullptr);
    EXPECT_NE(GetGameContent<CXMLGoals>("Data\\c.xml"), nullptr);
    // Asked of the manager directly, without a cast, so the null means that no loader was made and
    // not that one of another type was.
    EXPECT_EQ(manager->GetLayerContent("Data\\d.xml"), nullptr);
    // The file holds an event table and is already loaded; asking for it as a state table gives
    // null instead of a wrongly typed pointer.
    EXPECT_EQ(GetGameContent<CXMLStateTable>("Data\\a.xml"), nullptr); // a checked cast
    EXPECT_EQ(GetGameContent<CXMLEventTable>("Data\\a.xml"), GetGameContent<CXMLEventTable>("Data\\a.xml"));
    EXPECT_EQ(CreateGameXmlContent(nullptr), nullptr);
}

TEST_F(GameContentTest, AHiddenObjectSceneFileLoadsThroughTheRootTable)
{
    folder.Write("Data\\Scenes\\OSC_Scene.xml",
                 Document("<Scene><Object ID=\"BONUS_COIN\" x=\"5\" y=\"6\"/>"
                          "<PopupScene ID=\"BONUS_COIN\" x=\"1\" y=\"2\" PopupX=\"30\" PopupY=\"40\">"
                          "<Object ID=\"BONUS_COIN\" x=\"0\" y=\"0\"/></PopupScene></Scene>"));
    CXMLGameScene* scene = GetGameContent<CXMLGameScene>("Data\\Scenes\\OSC_Scene.xml");
    ASSERT_NE(scene, nullptr);
    // The file has three elements with an ID: the outer object, the popup and the object nested in
    // it. Nested objects therefore count in the scene's own list.
    EXPECT_EQ(scene->GetObjectCount(), 3);
    ASSERT_EQ(scene->GetPopupCount(), 1);
    EXPECT_EQ(scene->GetPopupAt(0)->m_popupX, 30);
    EXPECT_EQ(GetGameContent<CXMLGameScene>("Data\\Scenes\\OSC_Scene.xml"), scene); // read once, then cached
}

TEST_F(GameContentTest, RootNamesMatchTheGamesTagsWholeIgnoringCase)
{
    struct Case {
        const char* root;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        bool (*made)(CQGXMLBase*);
    };
    auto eventTable = [](CQGXMLBase* b) { return dynamic_cast<CXMLEventTable*>(b) != nullptr; };
    auto stateTable = [](CQGXMLBase* b) { return dynamic_cast<CXMLStateTable*>(b) != nullptr; };
    auto goals = [](CQGXMLBase* b) { return dynamic_cast<CXMLGoals*>(b) != nullptr; };
    auto scene = [](CQGXMLBase* b) { return dynamic_cast<CXMLGameScene*>(b) != nullptr; };
    // The other checks fail on null, because dynamic_cast of null is null; this one passes only
    // when no loader was made.
    auto none = [](CQGXMLBase* b) { return b == nullptr; };
    const Case cases[] = {
        {"EventTable", eventTable}, {"eVENTtABLE", eventTable}, {"STATETABLE", stateTable},
        {"goals", goals},           {"GOALS", goals},           {"Scene", scene},           {"sCENE", scene},
        // Whole names only: no prefix, no longer name, and the engine's own roots are not the game's.
        {"Adventures", none},       {"Goal", none},             {"EventTables", none},      {"Scenes", none},
        {"Layer", none},            {"Strings", none},          {"", none},
    };
    for (const Case& c : cases) {
        // Called directly, the factory bypasses the cache, so the test owns the loader and must
        // free it.
        std::unique_ptr<CQGXMLBase> made(CreateGameXmlContent(c.root));
        EXPECT_TRUE(c.made(made.get())) << c.root;
    }
}

} // namespace
