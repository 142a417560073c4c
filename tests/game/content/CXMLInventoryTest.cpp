// The inventory item list: picture and name per item.
#include "game/content/CXMLInventory.h"

#include "tests/game/content/GameContentFixture.h"

namespace {

class InventoryTest : public GameContentFixture {};

TEST_F(InventoryTest, ItemsKeepTheirPictureAndLiteralTextAndALaterEntryReplaces)
{
    CXMLInventory inventory;
    // ITEM in capitals reads like Item. The second INV_FUSE has to replace both the picture and
    // the name of the first, not just one of them.
    EXPECT_TRUE(inventory.Load(Root(R"(<Inventory>
        <Item ID="INV_FUSE" ImageID="IMG_HAND_INV_FUSE" Display="Fuse"/>
        <ITEM ID="INV_KETTLE" Display="STR_KETTLE"/>
        <Item ID="INV_SCROLL"/>
        <Item ID="INV_FUSE" ImageID="IMG_HAND_INV_SCROLL" Display="Spare fuse"/>
        <Group><Item ID="NESTED"/></Group>
        <Item Display="no id"/>
    </Inventory>)")));
    struct Case {
        const char* item;
        const char* display;
        int32_t imageId;
    } cases[] = {
        {"INV_FUSE", "Spare fuse", Id("IMG_HAND_INV_SCROLL")},
        {"INV_KETTLE", "STR_KETTLE", -1}, // taken literally, no ImageID
        {"INV_SCROLL", "", -1},
    };
    for (const Case& c : cases) {
        const CInventoryItemInfo* info = inventory.Find(Id(c.item));
        // Stops the test before a missing item is dereferenced below.
        ASSERT_NE(info, nullptr) << c.item;
        EXPECT_EQ(info->display, c.display) << c.item;
        EXPECT_EQ(info->imageId, c.imageId) << c.item;
    }
    // Six item elements leave three entries: the repeated INV_FUSE shares one, and the nested item
    // and the one without an ID are not taken.
    EXPECT_EQ(inventory.GetItems().size(), 3u);
    EXPECT_EQ(inventory.Find(Id("NESTED")), nullptr);
}

} // namespace
