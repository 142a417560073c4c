/*
 * Checks how a state table document fills two maps keyed by object id, one of states and one of
 * positions. Load wraps a list of elements in the root and returns the parsed table, whose maps
 * the tests read directly. Elements take effect in document order, so a later object, or one from
 * an included file, changes what came before it.
 */
#include "game/content/CXMLStateTable.h"

#include "game/content/ResourceIds.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

class StateTableTest : public GameContentFixture {
protected:
    std::unique_ptr<CXMLStateTable> Load(const std::string& body)
    {
        auto table = std::make_unique<CXMLStateTable>();
        EXPECT_TRUE(table->Load(Root("<StateTable>" + body + "</StateTable>")));
        return table;
    }
};

TEST_F(StateTableTest, ObjectsGiveStatesAndRotationWinsOverPosition)
{
    auto table = Load(R"(<Object ID="TURNED" State="VISIBLE_ROTATE" Rotation="30" x="5"/>
                         <Object ID="MOVED" State="ACTIVE_POSITION" x="12"/>
                         <Object ID="PLAIN" State="ACTIVE"/>
                         <Object ID="ODD" State="Visible"/>
                         <Object ID="BARE"/>)");
    const auto& states = table->GetStates();
    const auto& positions = table->GetPositions();
    EXPECT_EQ(states.at(Id("TURNED")), VISIBLE_ROTATE);
    // TURNED gives both a rotation and x="5"; the angle takes the first word and the 5 is dropped.
    EXPECT_EQ(positions.at(Id("TURNED")), (CQGConditionPosition{CQGConditionContext::AngleWord(30.0f), 0}));
    EXPECT_EQ(positions.at(Id("MOVED")), (CQGConditionPosition{12, 0}));
    // An object without coordinates or rotation gets no position entry at all, rather than one of
    // {0, 0}.
    EXPECT_EQ(positions.count(Id("PLAIN")), 0u);
    // State names match by case: "Visible" is not VISIBLE. The object still gets an entry, with
    // UNDEFINED.
    EXPECT_EQ(states.at(Id("ODD")), UNDEFINED);
    EXPECT_EQ(states.at(Id("BARE")), UNDEFINED);
}

TEST_F(StateTableTest, ALaterObjectOverwritesAndARotationKeepsTheSecondWord)
{
    auto table = Load(R"(<Object ID="A" State="ACTIVE_POSITION" x="3" y="4"/>
                         <Object ID="A" State="ACTIVE_ROTATE" Rotation="90.5deg"/>)");
    EXPECT_EQ(table->GetStates().at(Id("A")), ACTIVE_ROTATE);
    // The rotation replaces only the first word, 3, and the 4 from the earlier entry stays. The
    // "deg" after the number is ignored.
    EXPECT_EQ(table->GetPositions().at(Id("A")), (CQGConditionPosition{CQGConditionContext::AngleWord(90.5f), 4}));
}

TEST_F(StateTableTest, IncludesLoadWhereTheyStand)
{
    // Written before Load, because the include is read while the table loads.
    folder.Write("Data\\States.xml", Document(R"(<StateTable><Object ID="A" State="INVISIBLE"/>
                                                   <Object ID="B" State="TRUE"/></StateTable>)"));
    testing::internal::CaptureStderr();
    auto table = Load(R"(<Object ID="A" State="ACTIVE"/><Include Src="Data\States.xml"/>
                         <Object ID="B" State="FALSE"/><Include Src="Data\None.xml"/>)");
    // The missing include is reported by name, yet Load still returns true and keeps the other
    // entries.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Data\\None.xml"), std::string::npos);
    // A was ACTIVE before the include and takes the included INVISIBLE; B is TRUE in the include
    // and is then overwritten by the FALSE that follows it.
    EXPECT_EQ(table->GetStates().at(Id("A")), INVISIBLE);
    EXPECT_EQ(table->GetStates().at(Id("B")), STATE_FALSE);
}

} // namespace
