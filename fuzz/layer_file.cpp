// Reads arbitrary bytes as a layer file. The input is cut at NUL bytes: the first part is the
// document, part n is what "Include" of any file named "<n>.xml" reads, served from memory.
// Lookups and the record lists are walked afterwards.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGFontDescription.h"
#include "fuzz/driver/DocumentParts.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayerContent.h"

namespace {

struct NullMedia : CQGResourceMedia {
    bool CreateImage(int32_t, const uint8_t*, size_t, int32_t, int32_t) override { return true; }
    bool MergeAlphaImage(int32_t, const uint8_t*, size_t, int32_t) override { return true; }
    void RemoveImage(int32_t) override {}
    int32_t GetImageFileType(const char*) override { return 0; }
    bool HasFont(int32_t) override { return false; }
    bool AddTrueTypeFont(const CQGFontDescription&, int32_t) override { return true; }
    bool AddBitmapFont(const char*, int32_t) override { return true; }
    void* InstallFontData(const uint8_t*, size_t) override { return nullptr; }
    void RemoveFontData(void*) override {}
    bool LoadStream(int32_t, const char*, uint32_t, uint32_t, bool) override { return true; }
    void LoadGlobalLayerContent(const char*) override {}
    void LoadGlobalStrings(const char*) override {}
    void FreeGlobalContent() override {}
};

size_t Walk(const CQGLayerContent& content)
{
    size_t n = 0;
    for (CQGLayerItemPos* item = content.GetStaticItems(); item; item = item->next)
        n += static_cast<size_t>(item->type);
    for (CQGLayerItemPos* item = content.GetItems(); item; item = item->next) {
        n += static_cast<size_t>(item->type);
        if (item->type == LAYER_ITEM_ANIMATION_EFFECT) {
            auto* effect = static_cast<CQGLayerItemAnimationEffect*>(item);
            for (int32_t i = 0; i < effect->keyframeCount; ++i)
                n += static_cast<size_t>(effect->keyframes[i].duration & 1);
        }
        if (item->type == LAYER_ITEM_PARTICLE_ENGINE)
            for (auto* e = static_cast<CQGLayerItemParticleEngine*>(item)->emitters; e; e = e->next)
                n += GetEmissionPeriod(e->emitRate) + static_cast<size_t>(e->tileCount / e->tileColumns);
        if (item->type == LAYER_ITEM_RADIO_BUTTON) {
            auto* group = static_cast<CQGLayerItemRadioButton*>(item)->group;
            n += group ? static_cast<size_t>(group->selectedId & 1) : 0;
        }
    }
    for (const auto& [id, value] : content.GetConstants()) {
        n += static_cast<size_t>(content.GetConstantInt(id, true) & 1);
        if (const char* text = content.GetConstantString(id, false))
            n += std::strlen(text);
        if (auto* map = content.GetConstantCollectionAs<CQGLayerConstantStringMap>(false, id))
            n += map->entries.size();
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SplitDocumentParts(data, size);
    SetProgramFolder("/nonexistent-layer-fuzz");
    ResetResourceNameRegistry();
    InstallLayerContentFactory();
    SetLayerIncludeReader(ServeDocumentPart);
    NullMedia media;
    {
        CQGResourceManager manager(nullptr, nullptr);
        manager.SetMedia(&media);
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(DocumentParts()[0].c_str()));
        if (loader && loader->GetName() == "Layer") {
            volatile size_t sink = Walk(*static_cast<CQGLayerContent*>(loader.get()));
            (void)sink;
        }
        FreeGlobalContent();
    }
    SetLayerIncludeReader(nullptr);
    return 0;
}
