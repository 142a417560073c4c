/*
 * Compiles stories that declare inventory items and checks both results of the writer: the item
 * file, read back through the game's own CXMLInventory, and two pictures per item, an icon under
 * the item's ID and a hand picture under IMG_HAND_ plus that ID. The second test sets a looks
 * table before compiling and checks that the pictures turn into drawings.
 */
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
    // The content is looked up by the path it was written to, so WriteFiles has to come first.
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
    // The story's colour=red arrives here as a hex value behind the icon prefix.
    EXPECT_EQ(icon->look, "icon:#c03028");
    EXPECT_EQ(std::make_pair(hand->width, hand->height), std::make_pair(96, 96));
    EXPECT_EQ(hand->type, "jpeg+alpha");
    EXPECT_EQ(icon->label, "") << "an item's picture never carries its name";
}

// With the looks table, the bar and the hand show the item's drawing; an item whose look has no
// row keeps the plain badge.
TEST_F(InventoryWriterTest, ItemsAreDrawnFromTheLooksTable)
{
    StoryCompiler compiler;
    compiler.SetDrawnLooks({{"fuse", "own/fuse.svg"}});
    ASSERT_TRUE(CompileStory(compiler, {}, "story \"Test\"\nitem INV_FUSE \"Fuse\" look=fuse\nitem INV_SUNDIAL \"Sundial\" look=nothing\n"))
        << Problems(compiler);
    for (const char* id : {"INV_FUSE", "IMG_HAND_INV_FUSE"}) {
        const StoryPicture* picture = compiler.Output().FindPicture(id);
        ASSERT_NE(picture, nullptr) << id;
        // Just the prefix is compared; what follows the look's name is left open.
        EXPECT_EQ(picture->look.rfind("drawn:fuse:", 0), 0u) << picture->look;
        EXPECT_EQ(picture->label, "");
    }
    const StoryPicture* plain = compiler.Output().FindPicture("INV_SUNDIAL");
    ASSERT_NE(plain, nullptr);
    // A look without a row is no error for an item, unlike for a decoy of a hidden-object scene,
    // which then fails to compile.
    EXPECT_EQ(plain->look.rfind("icon", 0), 0u) << plain->look;
}

} // namespace
