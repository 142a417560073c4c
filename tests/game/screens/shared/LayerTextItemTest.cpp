/*
 * Checks how a layer's text items are rewritten at run time while the text read from the layer's
 * XML stays the pattern for later writes. Each test loads a small layer, finds ids by resource
 * name, writes through FormatLayerText or SetLayerText and reads the item's text back. Formatting
 * does not build on the last shown text, so repeated calls on one item give independent results.
 */
#include "game/screens/shared/LayerTextItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGXMLElement.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerContent.h"

namespace {

std::unique_ptr<CQGLayerContent> Read(const char* xml)
{
    auto content = std::make_unique<CQGLayerContent>();
    CQGXMLParseResult result;
    CQGXMLElement root = CQGXMLElement::ParseDocument(xml, &result);
    EXPECT_EQ(result.error, 0);
    content->Load(root);
    return content;
}

// A missing item gives "(none)", so a failed lookup shows up as a plain mismatch and not as a null
// dereference.
std::string TextOf(const CQGLayerContent* content, int32_t id)
{
    CQGLayerItemText* item = FindTextItem(content, id);
    return item ? item->text.c_str() : "(none)";
}

// Text items need a font: the resource manager's display holds the one the files name.
class LayerTextItem : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.RegisterFont(GetResourceId("FONT_TEST"), std::make_unique<CQGImageText>());
    }
    CQGDisplay display;
    CQGResourceManager manager{nullptr, &display};
};

} // namespace

TEST_F(LayerTextItem, FormatsStartFromTheFilesTextEveryTime)
{
    auto content = Read("<Layer><Text FontID=\"FONT_TEST\" ID=\"TEST_PERCENT\" Display=\"%d%% complete\"/>"
                        "<Text FontID=\"FONT_TEST\" ID=\"TEST_HELLO\" Display=\"Hello\"/></Layer>");
    const int32_t percent = GetResourceId("TEST_PERCENT");
    const int32_t hello = GetResourceId("TEST_HELLO");
    ASSERT_TRUE(FormatLayerText(content.get(), percent, {45}));
    EXPECT_EQ(TextOf(content.get(), percent), "45% complete");
    // If the shown "45% complete" were taken as the pattern, the %d would be gone and 60 could not
    // appear.
    ASSERT_TRUE(FormatLayerText(content.get(), percent, {60}));
    EXPECT_EQ(TextOf(content.get(), percent), "60% complete");
    EXPECT_EQ(std::string(GetFileText(FindTextItem(content.get(), percent)).c_str()), "%d%% complete");
    // A format that does not fit its arguments shows as the file wrote it.
    ASSERT_TRUE(FormatLayerText(content.get(), percent, {"text"}));
    EXPECT_EQ(TextOf(content.get(), percent), "%d%% complete");

    ASSERT_TRUE(SetLayerText(content.get(), hello, "Goodbye"));
    EXPECT_EQ(TextOf(content.get(), hello), "Goodbye");
    // Writing an empty string brings back the file's text, here Hello, and still counts as
    // success.
    ASSERT_TRUE(SetLayerText(content.get(), hello, ""));
    EXPECT_EQ(TextOf(content.get(), hello), "Hello");
    // An id without an item and a null content both make the call return false.
    EXPECT_FALSE(SetLayerText(content.get(), hello + 1000, "no such item"));
    EXPECT_FALSE(FormatLayerText(nullptr, percent, {1}));
}

TEST_F(LayerTextItem, AContentReadAgainAtTheSameAddressKeepsItsOwnText)
{
    auto first = Read("<Layer><Text FontID=\"FONT_TEST\" ID=\"TEST_OLD\" Display=\"Old %d\"/></Layer>");
    const int32_t id = GetResourceId("TEST_OLD");
    FormatLayerText(first.get(), id, {1});
    CQGLayerItemText* old = FindTextItem(first.get(), id);
    // A new item whose text differs from what was last written is taken as a new file text.
    old->text = "New %d";
    FormatLayerText(first.get(), id, {2});
    EXPECT_EQ(TextOf(first.get(), id), "New 2");
}
