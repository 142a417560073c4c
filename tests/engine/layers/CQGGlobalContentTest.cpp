/*
 * Exercises two stores shared by all layers: a map of strings and one layer content. String files
 * add up and the earliest entry for an id stays, whereas a new content file replaces the previous
 * one whole, and only if it could be read. Layers read later look into both, for display texts
 * with their offsets and for keyframes, so the order of the loads matters.
 */
#include "ContentFixture.h"

#include "engine/base/CQGStringMap.h"

namespace {

using GlobalContentTest = ContentFixture;

TEST_F(GlobalContentTest, StringFilesMergeAndTheFirstDefinitionWins)
{
    const CQGXMLElement element = CQGXMLElement::ParseDocument(
        "<Text DisplayID=\"GREETING\" Display=\"literal\"/>");
    int32_t x = 0, y = 0;
    // Before any string file the literal is the text.
    EXPECT_STREQ(ReadDisplayText(element, &x, &y), "literal");

    folder.Write("Data\\GlobalStrings.xml", "<?xml?><Strings><Text ID=\"GREETING\" x=\"3\" y=\"-2\">Hello</Text>"
                                            "<Text ID=\"greeting\">lower</Text></Strings>");
    // GREETING is already defined by the first file, so "Items" is ignored, while ITEM is new and
    // joins the map.
    folder.Write("Data\\GlobalItems.xml", "<?xml?><Strings><Text ID=\"GREETING\">Items</Text>"
                                          "<Text ID=\"ITEM\">Key</Text></Strings>");
    folder.Write("Data\\NotStrings.xml", "<?xml?><Layer><String ID=\"X\" Display=\"x\"/></Layer>");
    EXPECT_TRUE(LoadGlobalStrings(folder.Path("Data\\GlobalStrings.xml").c_str()));
    EXPECT_TRUE(LoadGlobalStrings(folder.Path("Data\\GlobalItems.xml").c_str()));
    // Two kinds of failure: a root element that is not Strings, and a file that does not exist.
    // Neither disturbs what is loaded.
    EXPECT_FALSE(LoadGlobalStrings(folder.Path("Data\\NotStrings.xml").c_str()));
    EXPECT_FALSE(LoadGlobalStrings(folder.Path("Data\\Missing.xml").c_str()));

    EXPECT_STREQ(ReadDisplayText(element, &x, &y), "Hello");
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
    ASSERT_NE(FindGlobalString("ITEM"), nullptr);
    EXPECT_EQ(FindGlobalString("ITEM")->text, "Key");
    // Ids are case sensitive: "greeting" is an entry of its own and "Greeting" matches nothing.
    EXPECT_EQ(FindGlobalString("greeting")->text, "lower");
    EXPECT_EQ(FindGlobalString("Greeting"), nullptr);
    EXPECT_EQ(FindGlobalString("X"), nullptr);

    // A null in expected means that neither the id nor a literal gives a text. An entry without
    // offsets, such as ITEM, leaves cx and cy at 0.
    struct Case {
        const char* xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<a DisplayID=\"\" Display=\"empty id\"/>", "empty id"},
        {"<a DisplayID=\"MISSING\" Display=\"fallback\"/>", "fallback"},
        {"<a DisplayID=\"Greeting\"/>", nullptr},
        {"<a SpecialInfoID=\"ITEM\" SpecialInfo=\"s\"/>", "Key"},
    };
    for (const Case& c : cases) {
        int32_t cx = 0, cy = 0;
        const CQGXMLElement e = CQGXMLElement::ParseDocument(c.xml);
        const char* text = std::string(c.xml).find("Special") != std::string::npos
                               ? ReadDisplayText(e, &cx, &cy, "SpecialInfo", "SpecialInfoID")
                               : ReadDisplayText(e, &cx, &cy);
        if (c.expected)
            EXPECT_STREQ(text, c.expected) << c.xml;
        else
            EXPECT_EQ(text, nullptr) << c.xml;
        EXPECT_EQ(cx, 0);
        EXPECT_EQ(cy, 0);
    }

    // Layer texts add the entry's offsets to their position.
    AddFont("F");
    auto content = Read("<Layer><Text FontID=\"F\" x=\"10\" y=\"10\" DisplayID=\"GREETING\"/></Layer>");
    auto* text = static_cast<CQGLayerItemText*>(content->GetStaticItems());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hello");
    // The entry's 3 and -2 are added to the element's own position: 10 + 3 = 13 and 10 - 2 = 8.
    EXPECT_EQ(text->x, 13);
    EXPECT_EQ(text->y, 8);

    FreeGlobalContent();
    EXPECT_EQ(FindGlobalString("ITEM"), nullptr);
}

TEST_F(GlobalContentTest, GlobalContentReloadsOnlyOnSuccess)
{
    EXPECT_EQ(GetHardwareConfirmText(), nullptr);
    EXPECT_FALSE(LoadGlobalLayerContent(folder.Path("Data\\GlobalStory.xml").c_str()));
    EXPECT_EQ(GetGlobalContent(), nullptr);

    // Binds the name to the numeric constant before the file using that name is read, so that
    // GetHardwareConfirmText can find the string.
    SetResourceId(IDS_3DHARDWARE_CONFIRM, "IDS_3DHARDWARE_CONFIRM");
    folder.Write("Data\\GlobalStory.xml",
                 "<?xml?><Layer><String ID=\"IDS_3DHARDWARE_CONFIRM\" Display=\"Keep it?\"/>"
                 "<AnimationSequence ID=\"SEQ\"><Frame Index=\"0\" x=\"4\"/></AnimationSequence></Layer>");
    ASSERT_TRUE(LoadGlobalLayerContent(folder.Path("Data\\GlobalStory.xml").c_str()));
    CQGLayerContent* first = GetGlobalContent();
    EXPECT_STREQ(GetHardwareConfirmText(), "Keep it?");

    // A layer read now shares the global keyframes.
    auto layer = Read("<Layer><AnimationEffect ID=\"E\" AnimationSequence=\"SEQ\"/></Layer>");
    auto* effect = static_cast<CQGLayerItemAnimationEffect*>(layer->GetItems());
    ASSERT_TRUE(effect->keyframes);
    ASSERT_EQ(effect->keyframes->size(), 1u);

    // A broken file keeps what was there; a good one replaces it, the old one staying alive.
    folder.Write("Data\\Broken.xml", "<?xml?><Layer><a></Layer>");
    folder.Write("Data\\Other.xml", "<?xml?><Strings/>");
    // Broken.xml fails to parse because its inner element is not closed; Other.xml is well formed
    // but has the wrong root.
    EXPECT_FALSE(LoadGlobalLayerContent(folder.Path("Data\\Broken.xml").c_str()));
    EXPECT_FALSE(LoadGlobalLayerContent(folder.Path("Data\\Other.xml").c_str()));
    EXPECT_EQ(GetGlobalContent(), first);
    folder.Write("Data\\Second.xml", "<?xml?><Layer/>");
    ASSERT_TRUE(LoadGlobalLayerContent(folder.Path("Data\\Second.xml").c_str()));
    EXPECT_NE(GetGlobalContent(), first);
    // Contents do not merge: the second file defines no strings, so the confirm text is gone, yet
    // the effect still holds the first file's keyframes.
    EXPECT_EQ(GetHardwareConfirmText(), nullptr);
    ASSERT_TRUE(effect->keyframes);
    EXPECT_EQ((*effect->keyframes)[0].x, 4);
}

} // namespace
