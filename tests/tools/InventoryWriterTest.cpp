#include "tools/story_compiler/InventoryWriter.h"

#include "game/content/CXMLInventory.h"
#include "tests/game/content/GameContentFixture.h"
#include "tests/tools/StoryFixture.h"

namespace {

class InventoryWriterTest : public GameContentFixture {};

TEST_F(InventoryWriterTest, EveryItemHasItsTextHandPictureAndIcon)
{
    StoryCompiler compiler;
    ASSERT_TRUE(CompileStory(compiler, {}, "story \"Test\"\nitem INV_FUSE \"Fuse\"\nitem INV_REDPAINT \"Red paint\" colour=red\n"))
        << Problems(compiler);
    const std::string* text = compiler.Output().Find(InventoryWriter::kPath);
    ASSERT_NE(text, nullptr);
    // Read as the game reads it: from the program folder through the content cache.
    ASSERT_TRUE(compiler.WriteFiles(folder.Host("").string())) << Problems(compiler);
    const CXMLInventory* loaded = GetGameContent<CXMLInventory>(InventoryWriter::kPath);
    ASSERT_NE(loaded, nullptr);
    const CXMLInventory& inventory = *loaded;
    const CInventoryItemInfo* fuse = inventory.Find(Id("INV_FUSE"));
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(fuse->display, "Fuse");
    EXPECT_EQ(fuse->imageId, Id("IMG_HAND_INV_FUSE"));
    const StoryPicture* icon = compiler.Output().FindPicture("INV_REDPAINT");
    const StoryPicture* hand = compiler.Output().FindPicture("IMG_HAND_INV_REDPAINT");
    ASSERT_TRUE(icon && hand);
    EXPECT_EQ(std::make_pair(icon->width, icon->height), std::make_pair(64, 64));
    EXPECT_EQ(icon->look, "icon:#c03028");
    EXPECT_EQ(std::make_pair(hand->width, hand->height), std::make_pair(96, 96));
    EXPECT_EQ(hand->type, "jpeg+alpha");
}

} // namespace
