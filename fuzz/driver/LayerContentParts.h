/*
 * Gives layer-file targets a media to load against without building pictures, fonts or streams,
 * and a way to read back what was loaded. The media answers with fixed values and keeps no state.
 * The walk follows the content's linked lists and constants and folds what it reads into one
 * number, so the reads have a result a caller can use.
 */
#pragma once
// What the layer-file targets share: a resource media that makes nothing, and a walk over every
// record list, lookup and constant of a read layer content.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/CQGFontDescription.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/layers/CQGLayerContent.h"

namespace fuzz_layer {

// Creating and loading calls report success although nothing is kept, while HasFont says no and
// InstallFontData hands out a null handle, so there is nothing for the remove calls to free.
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

// The total has no meaning of its own and may wrap. The content is only read and stays the
// caller's.
inline size_t Walk(const CQGLayerContent& content)
{
    size_t n = 0;
    for (CQGLayerItemPos* item = content.GetStaticItems(); item; item = item->next)
        n += static_cast<size_t>(item->type);
    for (CQGLayerItemPos* item = content.GetItems(); item; item = item->next) {
        n += static_cast<size_t>(item->type);
        // The type decides which record the item really is, so the downcast is valid only after
        // this test.
        if (item->type == LAYER_ITEM_ANIMATION_EFFECT) {
            auto* effect = static_cast<CQGLayerItemAnimationEffect*>(item);
            // An effect may have no keyframe list. Only the low bit of a duration is added: 250
            // adds 0, 251 adds 1.
            if (effect->keyframes)
                for (const CQGKeyframe& key : *effect->keyframes)
                    n += static_cast<size_t>(key.duration & 1);
        }
        // The division relies on the reader leaving no emitter with zero tileColumns.
        if (item->type == LAYER_ITEM_PARTICLE_ENGINE)
            for (auto* e = static_cast<CQGLayerItemParticleEngine*>(item)->emitters; e; e = e->next)
                n += GetEmissionPeriod(e->emitRate) + static_cast<size_t>(e->tileCount / e->tileColumns);
        if (item->type == LAYER_ITEM_RADIO_BUTTON) {
            // A button without a group adds nothing.
            auto* group = static_cast<CQGLayerItemRadioButton*>(item)->group;
            n += group ? static_cast<size_t>(group->selectedId & 1) : 0;
        }
    }
    // Each id is asked for as a number, a string and a string map whatever kind it holds, so the
    // lookups also meet ids of another kind; a null string or map is skipped.
    for (const auto& [id, value] : content.GetConstants()) {
        n += static_cast<size_t>(content.GetConstantInt(id, true) & 1);
        if (const char* text = content.GetConstantString(id, false))
            n += std::strlen(text);
        if (auto* map = content.GetConstantCollectionAs<CQGLayerConstantStringMap>(false, id))
            n += map->entries.size();
    }
    return n;
}

} // namespace fuzz_layer
