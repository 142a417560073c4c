/*
 * Sets up what a test needs to read layer files without real graphics or sound output. The manager
 * hands images, fonts and streams to RecordingMedia, which notes them by id, while fonts that
 * layer files name are looked up in the display. Name ids and global content outlive a single
 * test, so SetUp and TearDown reset them.
 */
#pragma once
// A program folder, a resource manager over a media fake that records what reaches it, and
// its display holding the fonts layer files name by id, for reading layer files.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGFontDescription.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/Audio.h"
#include "tests/engine/base/TempProgramFolder.h"

// Accepts whatever it is given and reports success, so loading goes on. What a test may want to
// check is kept in the maps and the list at the end; the other calls leave no trace.
struct RecordingMedia : CQGResourceMedia {
    bool CreateImage(int32_t id, const uint8_t*, size_t, int32_t, int32_t) override
    {
        images.push_back(id);
        return true;
    }
    bool MergeAlphaImage(int32_t, const uint8_t*, size_t, int32_t) override { return true; }
    void RemoveImage(int32_t) override {}
    int32_t GetImageFileType(const char*) override { return 1; }
    // Looks only at TrueType fonts added here; bitmap fonts and fonts registered with the display
    // don't count.
    bool HasFont(int32_t id) override { return fonts.count(id) != 0; }
    bool AddTrueTypeFont(const CQGFontDescription& description, int32_t id) override
    {
        fonts[id] = description;
        return true;
    }
    bool AddBitmapFont(const char* descriptorPath, int32_t id) override
    {
        bitmapFonts[id] = descriptorPath;
        return true;
    }
    // Any pointer that is not null serves as the handle, since RemoveFontData never uses it.
    void* InstallFontData(const uint8_t*, size_t) override { return this; }
    void RemoveFontData(void*) override {}
    bool LoadStream(int32_t id, const char* path, uint32_t, uint32_t, bool loop) override
    {
        // The loop flag is kept as a suffix of the path, so one string comparison covers both.
        streams[id] = std::string(path) + (loop ? " loop" : "");
        return true;
    }
    // The global files are not loaded through the media here; a test that needs them calls the
    // loading functions itself.
    void LoadGlobalLayerContent(const char*) override {}
    void LoadGlobalStrings(const char*) override {}
    void FreeGlobalContent() override {}

    std::vector<int32_t> images;
    std::map<int32_t, CQGFontDescription> fonts;
    std::map<int32_t, std::string> bitmapFonts;
    std::map<int32_t, std::string> streams;
};

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetResourceNameRegistry();
        InstallLayerContentFactory();
        manager.SetMedia(&media);
    }
    void TearDown() override
    {
        FreeGlobalContent();
        SetLayerIncludeReader(nullptr);
        ResetResourceNameRegistry();
    }

    // A font the display holds under the name's id.
    CQGImageText* AddFont(const char* name)
    {
        // The id comes from the name, so name must be spelled as in the layer file. The display
        // owns the font and the caller gets a plain pointer.
        return display.RegisterFont(GetResourceId(name), std::make_unique<CQGImageText>());
    }

    // The content of a document given as its root element.
    std::unique_ptr<CQGLayerContent> Read(const std::string& xml)
    {
        // A parse error fails the test but doesn't stop it, and the content is returned even if
        // Load fails; loaded tells which it was.
        auto content = std::make_unique<CQGLayerContent>();
        CQGXMLParseResult result;
        CQGXMLElement root = CQGXMLElement::ParseDocument(xml.c_str(), &result);
        EXPECT_EQ(result.error, 0) << xml;
        loaded = content->Load(root);
        return content;
    }

    static std::vector<CQGLayerItemPos*> Items(const CQGLayerContent& content)
    {
        std::vector<CQGLayerItemPos*> items;
        for (CQGLayerItemPos* item = content.GetItems(); item; item = item->next)
            items.push_back(item);
        return items;
    }
    static std::vector<CQGLayerItemStock*> Statics(const CQGLayerContent& content)
    {
        std::vector<CQGLayerItemStock*> items;
        // The cast is unchecked and relies on static items being stock items.
        for (CQGLayerItemPos* item = content.GetStaticItems(); item; item = item->next)
            items.push_back(static_cast<CQGLayerItemStock*>(item));
        return items;
    }

    // A headless sound device, so that samples reach the controller's file reader.
    struct HeadlessMixer {
        // Initialised in the constructor, so the mixer is ready when the sound controller,
        // declared after it, is built on it.
        HeadlessMixer() { mixer.Init(qg::platform::MakeHeadlessAudioOutput()); }
        qg::platform::AudioMixer mixer;
    };

    TempProgramFolder folder;
    RecordingMedia media;
    HeadlessMixer audio;
    CQGSoundController sound{audio.mixer};
    // The manager's display: the fonts layer files name by id.
    CQGDisplay display;
    // Declared after the sound controller and the display because it holds pointers to both;
    // members are destroyed in reverse order, so the manager goes first.
    CQGResourceManager manager{&sound, &display};
    bool loaded = false;
};
