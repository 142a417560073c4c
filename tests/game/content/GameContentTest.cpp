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

} // namespace
