#pragma once
// The one place through which the engine and the game read content files: whole files from the
// first archive ("Resources.vqr") or else from the disk, music streams from the second, movies
// in place from the third; parsed layer files cached by path; images registered with the display
// under resource ids (at once or on first use, with use counts); font files installed.
#include "engine/base/CQGFontDescription.h"
#include "engine/base/CQGResourceArchive.h"
#include "engine/base/CQGString.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CQGDisplay;
class CQGSoundController;
class CQGXMLBase;

// A delayed image: loaded when its first user acquires it, removed when the last one lets go.
struct CQGDelayedImage {
    CQGString path; // full path of the image file
    bool loadAlpha = false;
    int32_t transparentColor = -1; // -1 for none
    int32_t useCount = 0;
};

// A layer content's entry for an image it registered with a delayed load mode.
struct CQGContentImage {
    int32_t loadMode = 0;  // 1 "auto": acquired when a layer of the content is built; 2 "manual"
    bool acquired = false; // this content holds a count on the image
};
using CQGContentImageMap = std::map<int32_t, CQGContentImage>;

// Load modes of RegisterImage.
constexpr int32_t kImageLoadNow = 0;
constexpr int32_t kImageLoadAuto = 1;
constexpr int32_t kImageLoadManual = 2;

// What the manager needs of the display, the image decoders, the font system, the sound
// controller and the global content, which all live above the engine's base. The engine core
// installs one implementation over its display and sound controller; tests install fakes.
class CQGResourceMedia {
public:
    virtual ~CQGResourceMedia() = default;
    // Decodes image file bytes (type from GetImageFileType) into a new display image under id
    // with the colour key (-1 none); false when no image was made.
    virtual bool CreateImage(int32_t id, const uint8_t* data, size_t size, int32_t type, int32_t transparentColor) = 0;
    // Decodes the alpha companion's bytes and merges its alpha into the image of id; false when
    // the companion does not decode.
    virtual bool MergeAlphaImage(int32_t id, const uint8_t* data, size_t size, int32_t type) = 0;
    virtual void RemoveImage(int32_t id) = 0;
    // The image file type of a path by its extension (0 unknown).
    virtual int32_t GetImageFileType(const char* path) = 0;
    virtual bool HasFont(int32_t id) = 0;
    virtual bool AddTrueTypeFont(const CQGFontDescription& description, int32_t id) = 0;
    virtual bool AddBitmapFont(const char* descriptorPath, int32_t id) = 0;
    // Installs font file bytes for the process (the bytes are copied); null on failure.
    virtual void* InstallFontData(const uint8_t* data, size_t size) = 0;
    virtual void RemoveFontData(void* handle) = 0;
    // Opens a music stream of a file, or of size bytes at offset inside it (0, 0: the whole file).
    virtual bool LoadStream(int32_t id, const char* path, uint32_t offset, uint32_t size, bool loop) = 0;
    // The global layer content and string tables (loaded by LoadGlobalXmlFiles, freed last).
    virtual void LoadGlobalLayerContent(const char* path) = 0;
    virtual void LoadGlobalStrings(const char* path) = 0;
    virtual void FreeGlobalContent() = 0;
};

class CQGResourceManager {
public:
    // The first manager made becomes the engine's (GetEngineManager) until it is destroyed.
    CQGResourceManager(CQGSoundController* soundController, CQGDisplay* display);
    virtual ~CQGResourceManager();
    CQGResourceManager(const CQGResourceManager&) = delete;
    CQGResourceManager& operator=(const CQGResourceManager&) = delete;

    // The manager that loaders and text files read through; null before the engine made one.
    static CQGResourceManager* GetEngineManager();

    void SetMedia(CQGResourceMedia* media) { m_media = media; }
    CQGResourceMedia* GetMedia() const { return m_media; }
    CQGSoundController* GetSoundController() const { return m_soundController; }
    CQGDisplay* GetDisplay() const { return m_display; }

    // Opens an archive and reads its directory into directory; returns the open file, or
    // kInvalidContentFile (directory empty) when the archive is missing or damaged.
    int ReadArchiveDirectory(CQGArchiveDirectory& directory, const char* archivePath);
    // Start-up: the three archives of the program folder, in this order.
    void OpenFirstArchive(const char* archivePath);
    void OpenSecondArchive(const char* archivePath);
    void OpenThirdArchive(const char* archivePath);

    // Reads a whole file (archive entry first, then the disk) into a new buffer holding its bytes
    // and two 0 bytes; count gets the size (0 on failure). Free the buffer with FreeBuffer.
    uint8_t* ReadFile(const char* path, uint32_t* count = nullptr);
    static void FreeBuffer(void* buffer);

    // The third archive's open file and the entry's data offset, or -1 when the path is not in it.
    // The file is borrowed: read it at explicit offsets and never close it.
    int FindInThirdArchive(const char* path, uint32_t& offset);

    bool LoadMusic(const char* name, const char* path, bool loop);

    // The parsed layer file (path relative to the program folder), cached by the exact path.
    CQGXMLBase* GetLayerContent(const char* path);

    int32_t RegisterImage(const char* path, const char* name, bool loadAlpha, int32_t transparentColor,
                          int32_t loadMode);
    void LoadImage(const char* path, int32_t id, bool loadAlpha, int32_t transparentColor);
    CQGDelayedImage* FindDelayedImage(int32_t id);

    // Use counts of delayed images; images is the layer content's map (null for no content).
    void AcquireImage(CQGContentImageMap* images, int32_t id);
    void LoadContentImages(CQGContentImageMap* images);
    void ReleaseContentImages(CQGContentImageMap* images);
    // The same for any content type with GetDelayedImages() (the layer content).
    template <class Content>
    void AcquireImage(Content* content, int32_t id) { AcquireImage(content ? &content->GetDelayedImages() : nullptr, id); }
    template <class Content>
    void LoadContentImages(Content* content) { LoadContentImages(content ? &content->GetDelayedImages() : nullptr); }
    template <class Content>
    void ReleaseContentImages(Content* content) { ReleaseContentImages(content ? &content->GetDelayedImages() : nullptr); }

    bool LoadFontFile(const char* name, const char* path);
    bool CreateFont(const char* name, const CQGFontDescription& description);
    bool CreateBitmapFont(const char* name, const char* imagePath, const char* descriptorPath, bool loadAlpha,
                          int32_t transparentColor);

    // "Data\GlobalStory.xml", then "Data\GlobalStrings.xml" and "Data\GlobalItems.xml".
    void LoadGlobalXmlFiles();

private:
    std::string KeyOf(const char* path) const;

    CQGDisplay* m_display;
    CQGSoundController* m_soundController;
    CQGResourceMedia* m_media = nullptr;
    std::map<CQGString, CQGXMLBase*> m_layerContents;
    std::map<CQGString, int32_t> m_imagePaths;
    int m_firstArchive;
    CQGArchiveDirectory m_firstDirectory;
    CQGArchiveDirectory m_secondDirectory;
    CQGString m_secondArchivePath;
    CQGArchiveDirectory m_thirdDirectory;
    int m_thirdArchive;
    std::map<int32_t, CQGDelayedImage> m_delayedImages;
    std::map<int32_t, void*> m_installedFonts;
};
