#include "engine/base/ResourceNameRegistry.h"

#include <gtest/gtest.h>

namespace {

void SmallTable(std::map<CQGString, int32_t>& table)
{
    table[CQGString("BTN_OK")] = 635;
    table[CQGString("BTN_CONTINUE")] = 301;
    // A table entry of an engine name loses to the engine's own.
    table[CQGString("IDR_WAVE_BUTTON_CLICK")] = 999;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetResourceNameRegistry();
        SetResourceIdTableFill(SmallTable);
        FillResourceNameRegistry();
    }
    void TearDown() override
    {
        SetResourceIdTableFill(nullptr);
        ResetResourceNameRegistry();
    }
};

} // namespace

TEST_F(RegistryTest, TableNamesEngineNamesAndFreshIds)
{
    EXPECT_EQ(GetResourceId("BTN_CONTINUE"), 301);
    EXPECT_EQ(GetResourceId("BTN_OK"), 635);
    EXPECT_EQ(GetResourceId("IDR_WAVE_BUTTON_CLICK"), 200);
    EXPECT_EQ(GetResourceId("IDS_3DHARDWARE_CONFIRM"), 201);
    EXPECT_EQ(GetResourceName(200), "IDR_WAVE_BUTTON_CLICK");
    EXPECT_EQ(GetResourceName(999), "");

    EXPECT_EQ(GetResourceId(""), kNoResourceId);
    EXPECT_EQ(GetResourceId(nullptr), kNoResourceId);

    // Looking a name up never enters it.
    EXPECT_EQ(FindResourceId("BTN_OK"), 635);
    EXPECT_EQ(FindResourceId("btn_ok"), kNoResourceId);
    EXPECT_EQ(FindResourceId(""), kNoResourceId);

    // Names compare exactly: another case is another name.
    const int32_t lower = GetResourceId("btn_ok");
    EXPECT_EQ(lower, kFirstFreshResourceId);
    EXPECT_EQ(GetResourceId("btn_ok"), lower);
    EXPECT_EQ(GetResourceId("IMG_NEW"), lower + 1);
    EXPECT_EQ(GetResourceName(lower), "btn_ok");
    EXPECT_EQ(GetResourceName(0), "");
    EXPECT_EQ(GetResourceName(-1), "");
    // Unnamed registrations share the counter.
    EXPECT_EQ(TakeFreshResourceId(), lower + 2);
    EXPECT_EQ(GetResourceId("IMG_NEWER"), lower + 3);
}

TEST_F(RegistryTest, SetResourceIdLeavesNoStaleReverseEntry)
{
    SetResourceId(700, "BTN_OK");
    EXPECT_EQ(GetResourceId("BTN_OK"), 700);
    EXPECT_EQ(GetResourceName(700), "BTN_OK");
    EXPECT_EQ(GetResourceName(635), "");

    // Giving an id a second name: the id now answers the new name, and the old name keeps its id.
    SetResourceId(700, "BTN_ALSO_OK");
    EXPECT_EQ(GetResourceName(700), "BTN_ALSO_OK");
    EXPECT_EQ(GetResourceId("BTN_OK"), 700);
}
