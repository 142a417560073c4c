// The process-wide compiler behind the content's Condition attributes, reading its tables
// through the resource manager from the program folder.
#include <gtest/gtest.h>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ConditionAttribute.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "tests/engine/base/TempProgramFolder.h"
#include "tests/engine/condition/ConditionTestData.h"

namespace {

// Both maps are keyed by resource id; the positions stay empty because these conditions use none.
bool Evaluate(const CQGCondition& condition, const std::map<int32_t, int32_t>& variables,
              const std::map<int32_t, int32_t>& globals)
{
    std::map<int32_t, CQGConditionPosition> positions;
    return condition.Evaluate(CQGConditionContext(variables, globals, positions));
}

TEST(ConditionAttributeTest, ContentConditionsCompileWithTheInstalledCompiler)
{
    TempProgramFolder folder;
    const std::vector<char>& table = ConditionTableBytes();
    // The table is in place before the manager and the compiler are created.
    folder.Write("Data\\condition.cgt", std::string(table.begin(), table.end()));
    auto manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
    CQGConditionCompiler::Install();

    // VISIBLE stands for 3, so DOOR is compared with that number.
    SetConditionConstants({{"VISIBLE", 3}, {"NOTHING", -1}});
    // HELD is looked up among the globals and DOOR among the variables. KEY is neither a constant
    // nor a global, so its own resource id is the value compared.
    SetConditionGlobals({"HELD", "SCENE"});
    CQGXMLElement event = CQGXMLElement::ParseDocument(
        "<Event Type=\"DROP\" Condition=\"DOOR == VISIBLE and HELD == KEY\"><Empty Condition=\"\"/>"
        "<Broken Condition=\"DOOR ==\"/></Event>");
    std::unique_ptr<CQGCondition> condition(ReadConditionAttribute(event));
    ASSERT_TRUE(condition);
    const int32_t door = GetResourceId("DOOR"), key = GetResourceId("KEY"), held = GetResourceId("HELD");
    EXPECT_TRUE(Evaluate(*condition, {{door, 3}}, {{held, key}}));
    // The first comparison holds but HELD is -1, so the "and" fails.
    EXPECT_FALSE(Evaluate(*condition, {{door, 3}}, {{held, -1}}));
    // DOOR has no value here, which does not count as equal to 3.
    EXPECT_FALSE(Evaluate(*condition, {}, {{held, key}}));

    // An empty attribute and one with a syntax error both give null.
    EXPECT_EQ(ReadConditionAttribute(event.GetChild(0)), nullptr);
    EXPECT_EQ(ReadConditionAttribute(event.GetChild(1)), nullptr);
    // Compiling again after the failed condition shows that the error left the compiler usable.
    std::unique_ptr<CQGCondition> again(ReadConditionAttribute(event));
    EXPECT_TRUE(again);
    manager.reset(); // deletes the compiler
}

TEST(ConditionAttributeTest, WithoutTheTableFileConditionsReadAsNone)
{
    TempProgramFolder folder;
    auto manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
    CQGConditionCompiler::Install();
    CQGXMLElement element = CQGXMLElement::ParseDocument("<Event Condition=\"A == 1\"/>");
    EXPECT_EQ(ReadConditionAttribute(element), nullptr);
    // Setting constants after the failed read does not bring the missing table back; the result
    // stays null.
    SetConditionConstants({{"A", 1}});
    EXPECT_EQ(ReadConditionAttribute(element), nullptr);
}

} // namespace
