// The demo's global files and engine test screen, read from the source tree.
#include "ContentFixture.h"

#include <filesystem>
#include <set>

#include "engine/base/CQGStringMap.h"
#include "engine/base/ProgramFolder.h"

namespace {

// Points the program folder at the demo in the source tree, so the tests read the demo's own data
// and a change to those files can make them fail.
class DemoLayerFiles : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        const std::filesystem::path demo = std::filesystem::path(QG_SOURCE_DIR) / "demo";
        // Set after the base SetUp. The closing slash is needed because Path simply joins the
        // folder and the relative name.
        SetProgramFolder((demo.string() + "/").c_str());
    }
    std::string Path(const char* relative) const { return std::string(GetProgramFolder().c_str()) + relative; }
};

// Loads the global files straight from the demo and looks up one entry of each strings file by
// name.
TEST_F(DemoLayerFiles, GlobalFilesLoad)
{
    ASSERT_TRUE(LoadGlobalLayerContent(Path("Data\\GlobalStory.xml").c_str()));
    ASSERT_TRUE(LoadGlobalStrings(Path("Data\\GlobalStrings.xml").c_str()));
    ASSERT_TRUE(LoadGlobalStrings(Path("Data\\GlobalItems.xml").c_str()));
    EXPECT_EQ(FindGlobalString("STR_ENGINE_TEST_SHARED")->text, "From the strings file");
    EXPECT_EQ(FindGlobalString("ITEM_KEY")->text, "Old key");
    // Ties the name to the fixed id that the engine's code uses, then loads the file again so that
    // its text is stored under that id.
    SetResourceId(IDS_3DHARDWARE_CONFIRM, "IDS_3DHARDWARE_CONFIRM");
    ASSERT_TRUE(LoadGlobalLayerContent(Path("Data\\GlobalStory.xml").c_str()));
    // Stops the test on null, since the next line builds a std::string from the pointer.
    ASSERT_NE(GetHardwareConfirmText(), nullptr);
    EXPECT_NE(std::string(GetHardwareConfirmText()).find("hardware acceleration"), std::string::npos);
    int32_t sheet = 0;
    QGRect cell;
    EXPECT_TRUE(GetGlobalContent()->GetPackedCell(GetResourceId("IMG_GLOBAL_DISC"), sheet, cell, false));
    // A cell of 32 x 32 pixels that starts at x 34 of its sheet.
    EXPECT_EQ(cell, (QGRect{34, 0, 66, 32}));
}

// Collects the type of each record and constant in the screen and compares the sets with the full
// enum ranges. A new type added inside a range therefore fails here until the demo screen uses it.
TEST_F(DemoLayerFiles, EngineTestScreenUsesEveryKindOfRecord)
{
    ASSERT_TRUE(LoadGlobalLayerContent(Path("Data\\GlobalStory.xml").c_str()));
    ASSERT_TRUE(LoadGlobalStrings(Path("Data\\GlobalStrings.xml").c_str()));
    // Both fonts go to the display only. The media's own maps stay empty, so the counts checked
    // near the end can come only from loading the layer file.
    AddFont("FONT_ENGINE_TEST");
    AddFont("FONT_ENGINE_TEST_BITMAP");
    CQGXMLBase* loader = manager.GetLayerContent("Data\\EngineTest.xml");
    ASSERT_NE(loader, nullptr);
    // The root's name is checked before the cast below, which has no check of its own.
    ASSERT_EQ(loader->GetName(), "Layer");
    auto* content = static_cast<CQGLayerContent*>(loader);

    std::set<int32_t> types;
    for (CQGLayerItemPos* item = content->GetStaticItems(); item; item = item->next)
        types.insert(item->type);
    for (CQGLayerItemPos* item = content->GetItems(); item; item = item->next)
        types.insert(item->type);
    // Groups, radio groups and particle emitters have their own accessors, so their types are
    // added by hand; emitters hang on a particle engine item.
    if (content->GetGroups())
        types.insert(LAYER_ITEM_GROUP);
    if (!content->GetRadioGroupRecords().empty())
        types.insert(LAYER_ITEM_RADIO_BUTTON_GROUP);
    for (CQGLayerItemPos* item = content->GetItems(); item; item = item->next)
        if (item->type == LAYER_ITEM_PARTICLE_ENGINE && static_cast<CQGLayerItemParticleEngine*>(item)->emitters)
            types.insert(LAYER_ITEM_PARTICLE_EMITTER);
    for (int32_t t = LAYER_ITEM_GROUP; t <= LAYER_ITEM_SCROLL_BAR; ++t) {
        // Packed images are left out of this check; they are counted through GetPackedCells below.
        if (t == LAYER_ITEM_PACKED_IMAGE)
            continue;
        EXPECT_EQ(types.count(t), 1u) << "record type " << t;
    }

    std::set<int32_t> tags;
    for (const auto& [id, value] : content->GetConstants())
        tags.insert(value->type);
    // The set holds each type once, however many constants share it, so the count is 1 or 0.
    for (int32_t t = LAYER_CONSTANT_INT; t <= LAYER_CONSTANT_ANIMATION_SEQUENCE; ++t)
        EXPECT_EQ(tags.count(t), 1u) << "constant type " << t;
    EXPECT_EQ(content->GetPackedCells().size(), 2u);
    EXPECT_EQ(content->GetConstantInt(GetResourceId("INT_ENGINE_TEST_INCLUDED"), false), 1);
    // Fonts and the font file reached the media side.
    EXPECT_EQ(media.fonts.count(GetResourceId("FONT_ENGINE_TEST")), 1u);
    EXPECT_EQ(media.bitmapFonts.count(GetResourceId("FONT_ENGINE_TEST_BITMAP")), 1u);
    EXPECT_EQ(media.streams.count(GetResourceId("MUSIC_ENGINE_TEST")), 1u);
    // The nested effect found the global sequence.
    for (CQGLayerItemPos* item = content->GetItems(); item; item = item->next)
        if (item->id == GetResourceId("ANIEFFECT_ENGINE_TEST_FOLLOW")) {
            auto* effect = static_cast<CQGLayerItemAnimationEffect*>(item);
            // Stops here if there are no keyframes, as the next line reads through the pointer.
            ASSERT_TRUE(effect->keyframes);
            EXPECT_EQ(effect->keyframes->size(), 3u);
            EXPECT_TRUE(effect->loop);
            EXPECT_EQ(effect->text, "Hello");
        }
}

} // namespace
