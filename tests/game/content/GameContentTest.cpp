#include "game/content/GameContent.h"

#include "game/content/CXMLEventTable.h"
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
    EXPECT_EQ(manager->GetLayerContent("Data\\d.xml"), nullptr);
    EXPECT_EQ(GetGameContent<CXMLStateTable>("Data\\a.xml"), nullptr); // a checked cast
    EXPECT_EQ(GetGameContent<CXMLEventTable>("Data\\a.xml"), GetGameContent<CXMLEventTable>("Data\\a.xml"));
    EXPECT_EQ(CreateGameXmlContent(nullptr), nullptr);
}

TEST_F(GameContentTest, RootNamesMatchTheGamesTagsWholeIgnoringCase)
{
    struct Case {
        const char* root;
        bool (*made)(CQGXMLBase*);
    };
    auto eventTable = [](CQGXMLBase* b) { return dynamic_cast<CXMLEventTable*>(b) != nullptr; };
    auto stateTable = [](CQGXMLBase* b) { return dynamic_cast<CXMLStateTable*>(b) != nullptr; };
    auto goals = [](CQGXMLBase* b) { return dynamic_cast<CXMLGoals*>(b) != nullptr; };
    auto none = [](CQGXMLBase* b) { return b == nullptr; };
    const Case cases[] = {
        {"EventTable", eventTable}, {"eVENTtABLE", eventTable}, {"STATETABLE", stateTable},
        {"goals", goals},           {"GOALS", goals},
        // Whole names only: no prefix, no longer name, and the engine's own roots are not the game's.
        {"Adventures", none},       {"Goal", none},             {"EventTables", none},
        {"Layer", none},            {"Strings", none},          {"", none},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQGXMLBase> made(CreateGameXmlContent(c.root));
        EXPECT_TRUE(c.made(made.get())) << c.root;
    }
}

} // namespace
