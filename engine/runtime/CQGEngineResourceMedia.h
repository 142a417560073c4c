#pragma once
// The engine's side of the resource manager's media: images decoded into the display's image
// registry, fonts made in its font registry, font files handed to the platform's font engine,
// music streams opened by the sound controller (from the host path of the engine path). The global layer content and string tables
// belong to the layer files' code, which plugs itself in through the three hooks; an unset
// hook does nothing. Owned by the engine core; outlives its resource manager.
#include "engine/base/CQGResourceManager.h"

#include <functional>
#include <memory>
#include <vector>

class CQGDisplay;
class CQGSoundController;

class CQGEngineResourceMedia final : public CQGResourceMedia {
public:
    // Either may be null (a tool or test without sound); what needs it then fails.
    CQGEngineResourceMedia(CQGDisplay* display, CQGSoundController* sound);
    ~CQGEngineResourceMedia() override;

    bool CreateImage(int32_t id, const uint8_t* data, size_t size, int32_t type, int32_t transparentColor) override;
    bool MergeAlphaImage(int32_t id, const uint8_t* data, size_t size, int32_t type) override;
    void RemoveImage(int32_t id) override;
    int32_t GetImageFileType(const char* path) override;
    bool HasFont(int32_t id) override;
    bool AddTrueTypeFont(const CQGFontDescription& description, int32_t id) override;
    bool AddBitmapFont(const char* descriptorPath, int32_t id) override;
    // The font engine keeps the faces for the rest of the run; the handle only marks the file
    // as installed, and RemoveFontData forgets it.
    void* InstallFontData(const uint8_t* data, size_t size) override;
    void RemoveFontData(void* handle) override;
    bool LoadStream(int32_t id, const char* path, uint32_t offset, uint32_t size, bool loop) override;
    void LoadGlobalLayerContent(const char* path) override;
    void LoadGlobalStrings(const char* path) override;
    void FreeGlobalContent() override;

    // The global content hooks (full paths).
    std::function<void(const char* path)> loadGlobalLayerContent;
    std::function<void(const char* path)> loadGlobalStrings;
    std::function<void()> freeGlobalContent;

private:
    struct InstalledFontFile {
        int faces = 0;
    };

    CQGDisplay* m_display;
    CQGSoundController* m_sound;
    std::vector<std::unique_ptr<InstalledFontFile>> m_fontFiles;
};
