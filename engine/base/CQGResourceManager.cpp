/*
 * Turns content paths into bytes, parsed layer files, images, fonts and music streams. Opening an
 * archive fills an in-memory map from name to location; ReadFile consults the first map, then the
 * disk, and the layer, image and font loaders are built on it, while music and the third archive
 * hand out offsets for reading in place. Decoding and installing go through the media object, so
 * SetMedia has to come before any of that work. A delayed image starts as a record and is loaded
 * and removed as its use count leaves and returns to zero.
 */
#include "engine/base/CQGResourceManager.h"

#include "platform/Paths.h"

#include "engine/base/CQGXMLBase.h"
#include "engine/base/ConditionAttribute.h"
#include "engine/base/ContentFile.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "platform/Paths.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

CQGResourceManager* g_engineManager = nullptr;

uint8_t* NewFileBuffer(uint32_t size)
{
    // Widening to size_t before adding 2 keeps a size near UINT32_MAX from wrapping to a tiny
    // allocation on a 64-bit build. A 5-byte file gets 7 bytes, with zeros at indexes 5 and 6, so
    // text can be parsed as a C string without its size. Exhausted memory gives null, not an
    // exception.
    auto* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 2];
    if (buffer != nullptr) {
        buffer[size] = 0;
        buffer[size + 1] = 0;
    }
    return buffer;
}

} // namespace

CQGResourceManager::CQGResourceManager(CQGSoundController* soundController, CQGDisplay* display)
    : m_display(display), m_soundController(soundController), m_firstArchive(kInvalidContentFile),
      m_thirdArchive(kInvalidContentFile)
{
    // A manager made while another holds this pointer leaves it alone, and does not inherit it
    // when the other is destroyed; the next one constructed does.
    if (g_engineManager == nullptr)
        g_engineManager = this;
}

CQGResourceManager::~CQGResourceManager()
{
    // The cache owns its loaders, so pointers handed out by GetLayerContent end with the manager.
    for (auto& [path, loader] : m_layerContents)
        delete loader;
    m_layerContents.clear();
    DestroyConditionCompiler();
    m_firstDirectory.clear();
    m_delayedImages.clear();
    // The media object is used here but not owned: it must still be alive when the manager is
    // destroyed, or have been reset to null through SetMedia.
    for (auto& [id, handle] : m_installedFonts)
        if (m_media != nullptr)
            m_media->RemoveFontData(handle);
    m_installedFonts.clear();
    m_imagePaths.clear();
    if (m_media != nullptr)
        m_media->FreeGlobalContent();
    // The second archive has no handle to close, since OpenSecondArchive closes its file right
    // after reading the directory.
    CloseContentFile(m_firstArchive);
    CloseContentFile(m_thirdArchive);
    if (g_engineManager == this)
        g_engineManager = nullptr;
}

CQGResourceManager* CQGResourceManager::GetEngineManager()
{
    return g_engineManager;
}

std::string CQGResourceManager::KeyOf(const char* path) const
{
    // A backslash and the path below the program folder ("\DATA\FOO.XML"), whichever separator
    // the folder ends with.
    const size_t skip = static_cast<size_t>(GetProgramFolder().GetLength());
    // The prefix is cut by length and not compared, so callers must pass full paths. With the
    // folder "C:\Game\" (8 characters), "C:\Game\Data/Foo.xml" leaves "Data/Foo.xml" and becomes
    // "\DATA\FOO.XML".
    const size_t length = std::strlen(path);
    // The empty key matches nothing, because empty names are left out of the directory maps; the
    // lookup misses and the caller goes on to its fallback.
    if (skip == 0 || length < skip)
        return std::string();
    std::string key = "\\";
    key.append(path + skip, length - skip);
    for (char& c : key)
        if (c == '/')
            c = '\\';
    return ArchiveKey(key);
}

int CQGResourceManager::ReadArchiveDirectory(CQGArchiveDirectory& directory, const char* archivePath)
{
    // Cleared before anything can fail, so each failing exit leaves an empty map and later lookups
    // simply miss.
    directory.clear();
    const int file = OpenContentFile(archivePath);
    if (file == kInvalidContentFile)
        return kInvalidContentFile; // an absent archive is normal: everything comes from the disk
    uint8_t head[4];
    const int64_t fileSize = GetContentFileSize(file);
    std::string error;
    std::vector<uint8_t> bytes;
    std::vector<CQGArchiveEntry> entries;
    if (fileSize < 4 || !ReadContentFileAt(file, 0, head, 4)) {
        error = "shorter than its header";
    } else {
        // Assembled byte by byte, so the result does not depend on the machine's byte order: 10 02
        // 00 00 (hex) gives 0x210, or 528.
        const uint32_t offset = static_cast<uint32_t>(head[0]) | static_cast<uint32_t>(head[1]) << 8 |
                                static_cast<uint32_t>(head[2]) << 16 | static_cast<uint32_t>(head[3]) << 24;
        // Both bounds are tested before offset is subtracted from the file size, which could
        // otherwise wrap. An offset equal to the file size passes and means a directory of zero
        // bytes.
        if (offset < 4 || offset > static_cast<uint64_t>(fileSize)) {
            error = "directory offset " + std::to_string(offset) + " lies outside the file";
        } else if (static_cast<uint64_t>(fileSize) - offset > kMaxArchiveDirectorySize) {
            error = "directory of " + std::to_string(fileSize - offset) + " bytes is too large";
        } else {
            bytes.resize(static_cast<size_t>(fileSize - offset));
            if (!ReadContentFileAt(file, offset, bytes.data(), bytes.size()))
                error = "directory cannot be read";
            else
                ParseArchiveDirectory(bytes.data(), bytes.size(), offset, static_cast<uint64_t>(fileSize), entries,
                                      &error);
        }
    }
    // The message alone marks failure: the result of ParseArchiveDirectory is not read, so that
    // function must leave a message whenever it refuses a directory.
    if (!error.empty()) {
        std::fprintf(stderr, "Resource archive %s is damaged and is not used: %s\n",
                     qg::platform::ToNativePath(archivePath).c_str(), error.c_str());
        CloseContentFile(file);
        return kInvalidContentFile;
    }
    directory = MakeArchiveDirectory(entries);
    return file;
}

void CQGResourceManager::OpenFirstArchive(const char* archivePath)
{
    // Closing first allows an archive to be opened again in place of an earlier one; on the first
    // call the handle is still kInvalidContentFile.
    CloseContentFile(m_firstArchive);
    m_firstArchive = ReadArchiveDirectory(m_firstDirectory, archivePath);
}

// Keeps the directory and the path but not the file, because LoadStream is given the path and
// opens the data itself. When the archive is absent the path is still stored, but the map is empty
// and music falls through to the disk.
void CQGResourceManager::OpenSecondArchive(const char* archivePath)
{
    m_secondArchivePath = archivePath;
    CloseContentFile(ReadArchiveDirectory(m_secondDirectory, archivePath));
}

// The file stays open because FindInThirdArchive lends it out; calling this again ends handles
// borrowed earlier.
void CQGResourceManager::OpenThirdArchive(const char* archivePath)
{
    CloseContentFile(m_thirdArchive);
    m_thirdArchive = ReadArchiveDirectory(m_thirdDirectory, archivePath);
}

// Test the returned pointer for failure, not count, since 0 is also the size of an empty file.
uint8_t* CQGResourceManager::ReadFile(const char* path, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (path == nullptr)
        return nullptr;
    if (m_firstArchive != kInvalidContentFile) {
        auto it = m_firstDirectory.find(KeyOf(path));
        if (it != m_firstDirectory.end()) {
            const CQGArchiveLocation& entry = it->second;
            // A path listed in the archive is settled here: if the allocation or the read fails
            // the result is null, and a copy on the disk is not tried.
            uint8_t* buffer = NewFileBuffer(entry.size);
            if (buffer == nullptr)
                return nullptr;
            if (!ReadContentFileAt(m_firstArchive, entry.offset, buffer, entry.size)) {
                delete[] buffer;
                return nullptr;
            }
            // Decided by the entry's own name, so the caller's spelling of the extension does
            // not matter.
            if (entry.text)
                ScrambleArchiveBytes(buffer, entry.size);
            if (count != nullptr)
                *count = entry.size;
            return buffer;
        }
    }
    const int file = OpenContentFile(path);
    if (file == kInvalidContentFile)
        return nullptr;
    const int64_t size = GetContentFileSize(file);
    uint8_t* buffer = nullptr;
    // The upper bound leaves room for the two zero bytes, so the largest size accepted is
    // 4294967293. A size outside the range leaves buffer null, and control still runs on to close
    // the file.
    if (size >= 0 && size <= static_cast<int64_t>(UINT32_MAX) - 2)
        buffer = NewFileBuffer(static_cast<uint32_t>(size));
    if (buffer != nullptr && !ReadContentFileAt(file, 0, buffer, static_cast<size_t>(size))) {
        delete[] buffer;
        buffer = nullptr;
    }
    CloseContentFile(file);
    if (buffer != nullptr && count != nullptr)
        *count = static_cast<uint32_t>(size);
    return buffer;
}

// Matches the new[] in NewFileBuffer. Null is accepted, which LoadImage relies on after a failed
// read.
void CQGResourceManager::FreeBuffer(void* buffer)
{
    delete[] static_cast<uint8_t*>(buffer);
}

int CQGResourceManager::FindInThirdArchive(const char* path, uint32_t& offset)
{
    if (m_thirdArchive == kInvalidContentFile || path == nullptr)
        return -1;
    auto it = m_thirdDirectory.find(KeyOf(path));
    if (it == m_thirdDirectory.end())
        return -1;
    // Written on success alone; when -1 is returned the caller's offset keeps its old value.
    offset = it->second.offset;
    return m_thirdArchive;
}

// The name must already have a resource id; unlike RegisterImage, this does not take a fresh one.
bool CQGResourceManager::LoadMusic(const char* name, const char* path, bool loop)
{
    const int32_t id = GetResourceId(name);
    if (id == kNoResourceId || m_media == nullptr || path == nullptr)
        return false;
    if (!m_secondArchivePath.IsEmpty()) {
        auto it = m_secondDirectory.find(KeyOf(path));
        // An entry's offset is at least 4, as parsing refuses less, so it cannot be confused with
        // the 0, 0 pair below that means the whole file.
        if (it != m_secondDirectory.end())
            return m_media->LoadStream(id, m_secondArchivePath.c_str(), it->second.offset, it->second.size, loop);
    }
    return m_media->LoadStream(id, path, 0, 0, loop);
}

CQGXMLBase* CQGResourceManager::GetLayerContent(const char* path)
{
    if (path == nullptr)
        return nullptr;
    // The key is the text as given, so "Data\A.xml" and "data\a.xml" are parsed into two separate
    // loaders even though the archive lookup ignores case.
    auto it = m_layerContents.find(CQGString(path));
    if (it != m_layerContents.end())
        return it->second;
    const CQGString full = CQGString::ConcatText(GetProgramFolder(), path);
    uint8_t* buffer = ReadFile(full.c_str());
    if (buffer == nullptr)
        return nullptr;
    CQGXMLBase* loader = CQGXMLBase::CreateFromXml(reinterpret_cast<const char*>(buffer));
    // The text goes away as soon as parsing returns, so the loader has to stand without it.
    FreeBuffer(buffer);
    // A failed read or parse is not remembered, so the next call tries again.
    if (loader != nullptr)
        m_layerContents.emplace(CQGString(path), loader);
    return loader;
}

int32_t CQGResourceManager::RegisterImage(const char* path, const char* name, bool loadAlpha,
                                          int32_t transparentColor, int32_t loadMode)
{
    if (path == nullptr)
        path = "";
    const size_t skip = static_cast<size_t>(GetProgramFolder().GetLength());
    const CQGString key(std::strlen(path) >= skip ? path + skip : path);
    // Just the images loaded at once are entered in this map. A path found here returns its first
    // id, and the name, alpha and colour of the new call are not looked at.
    auto known = m_imagePaths.find(key);
    if (known != m_imagePaths.end())
        return known->second;
    int32_t id = GetResourceId(name);
    // An image whose name has no id still gets a fresh one, which the caller must keep, as it is
    // the way to reach the image.
    if (id == kNoResourceId)
        id = TakeFreshResourceId();
    if (loadMode == kImageLoadNow) {
        LoadImage(path, id, loadAlpha, transparentColor);
        m_imagePaths.emplace(key, id);
        return id;
    }
    // The first registration under an id wins. Replacing the record would reset a use count that
    // contents may already hold.
    if (m_delayedImages.find(id) == m_delayedImages.end())
        m_delayedImages.emplace(id, CQGDelayedImage{CQGString(path), loadAlpha, transparentColor, 0});
    return id;
}

void CQGResourceManager::LoadImage(const char* path, int32_t id, bool loadAlpha, int32_t transparentColor)
{
    if (m_media == nullptr || path == nullptr)
        return;
    uint32_t size = 0;
    uint8_t* data = ReadFile(path, &size);
    bool made = false;
    if (data != nullptr)
        made = m_media->CreateImage(id, data, size, m_media->GetImageFileType(path), transparentColor);
    // The decoder's input is freed whether or not an image was made, so CreateImage must not keep
    // the pointer.
    FreeBuffer(data);
    if (!loadAlpha || !made)
        return;
    // Drive and folder, then "_", the file name without its extension, and ".png".
    const char* slash = std::strrchr(path, '\\');
    // Paths may mix both separators, so the later of the two last ones ends the folder part.
    if (const char* s = std::strrchr(path, '/'); s != nullptr && (slash == nullptr || s > slash))
        slash = s;
    const char* file = slash ? slash + 1 : path;
    // A drive without a folder, as in "C:Foo.jpg", has no slash; the name then starts after the
    // colon.
    if (slash == nullptr && path[0] != '\0' && path[1] == ':')
        file = path + 2;
    // Searched from the file name on, so a dot in a folder name does not count. "a.b.jpg" loses
    // its last extension and gives "_a.b.png".
    const char* dot = std::strrchr(file, '.');
    const size_t nameLength = dot ? static_cast<size_t>(dot - file) : std::strlen(file);
    // Two pointers make a range here: the characters from path up to file. "C:\Game\Data\Foo.jpg"
    // thus becomes "C:\Game\Data\_Foo.png".
    std::string companion(path, file);
    companion += '_';
    companion.append(file, nameLength);
    companion += ".png";
    data = ReadFile(companion.c_str(), &size);
    // A missing companion is no error; the image stays as CreateImage made it.
    if (data != nullptr)
        m_media->MergeAlphaImage(id, data, size, m_media->GetImageFileType(companion.c_str()));
    FreeBuffer(data);
}

// Null for an id without a record, such as an image loaded at once. The pointer stays valid while
// other images are registered, because map nodes do not move.
CQGDelayedImage* CQGResourceManager::FindDelayedImage(int32_t id)
{
    auto it = m_delayedImages.find(id);
    return it != m_delayedImages.end() ? &it->second : nullptr;
}

void CQGResourceManager::AcquireImage(CQGContentImageMap* images, int32_t id)
{
    CQGDelayedImage* record = FindDelayedImage(id);
    if (record == nullptr)
        return;
    // The first user loads and later ones just count: 0 loads and becomes 1, then 1 becomes 2
    // without a load. LoadImage reports no result, so the count rises even if no image was made,
    // and the release still balances.
    if (record->useCount == 0)
        LoadImage(record->path.c_str(), id, record->loadAlpha, record->transparentColor);
    ++record->useCount;
    if (images != nullptr) {
        auto it = images->find(id);
        if (it != images->end())
            it->second.acquired = true;
    }
}

void CQGResourceManager::LoadContentImages(CQGContentImageMap* images)
{
    if (images == nullptr)
        return;
    for (auto& [id, entry] : *images) {
        // Manual entries are left for AcquireImage, which does not look at the load mode.
        if (entry.loadMode != kImageLoadAuto)
            continue;
        entry.acquired = true;
        CQGDelayedImage* record = FindDelayedImage(id);
        if (record == nullptr)
            continue;
        if (record->useCount == 0)
            LoadImage(record->path.c_str(), id, record->loadAlpha, record->transparentColor);
        ++record->useCount;
    }
}

void CQGResourceManager::ReleaseContentImages(CQGContentImageMap* images)
{
    if (images == nullptr)
        return;
    for (auto& [id, entry] : *images) {
        if (!entry.acquired)
            continue;
        // Cleared before the count is touched, so a second release of the same map gives nothing
        // back twice.
        entry.acquired = false;
        CQGDelayedImage* record = FindDelayedImage(id);
        if (record == nullptr || record->useCount <= 0)
            continue;
        // From 2 to 1 the image stays for its other user; from 1 to 0 it is removed. The record
        // remains, so a later acquire loads the image again from its path.
        if (--record->useCount == 0 && m_media != nullptr)
            m_media->RemoveImage(id);
    }
}

bool CQGResourceManager::LoadFontFile(const char* name, const char* path)
{
    const int32_t id = GetResourceId(name);
    if (id == kNoResourceId)
        return false;
    // Fonts are known by id, not by path: a second file under the same name returns true without
    // being read.
    if (m_installedFonts.find(id) != m_installedFonts.end())
        return true;
    if (m_media == nullptr)
        return false;
    uint32_t size = 0;
    uint8_t* data = ReadFile(path, &size);
    if (data == nullptr)
        return false;
    void* handle = m_media->InstallFontData(data, size);
    FreeBuffer(data);
    if (handle == nullptr)
        return false;
    // The handle is kept so that the destructor can remove the font again.
    m_installedFonts.emplace(id, handle);
    return true;
}

bool CQGResourceManager::CreateFont(const char* name, const CQGFontDescription& description)
{
    const int32_t id = GetResourceId(name);
    if (id == kNoResourceId || m_media == nullptr)
        return false;
    // An existing font under this id counts as success, and the new description is ignored.
    if (m_media->HasFont(id))
        return true;
    return m_media->AddTrueTypeFont(description, id);
}

bool CQGResourceManager::CreateBitmapFont(const char* name, const char* imagePath, const char* descriptorPath,
                                          bool loadAlpha, int32_t transparentColor)
{
    const int32_t id = GetResourceId(name);
    if (id == kNoResourceId || m_media == nullptr)
        return false;
    if (m_media->HasFont(id))
        return true;
    // The image goes in before the descriptor, under the font's own name and at once; a delayed
    // mode would store a record and load nothing before AddBitmapFont runs.
    RegisterImage(imagePath, name, loadAlpha, transparentColor, kImageLoadNow);
    return m_media->AddBitmapFont(descriptorPath, id);
}

void CQGResourceManager::LoadGlobalXmlFiles()
{
    if (m_media == nullptr)
        return;
    // The file names below start without a separator, so the folder text has to end with one.
    const CQGString& folder = GetProgramFolder();
    m_media->LoadGlobalLayerContent(CQGString::ConcatText(folder, "Data\\GlobalStory.xml").c_str());
    m_media->LoadGlobalStrings(CQGString::ConcatText(folder, "Data\\GlobalStrings.xml").c_str());
    m_media->LoadGlobalStrings(CQGString::ConcatText(folder, "Data\\GlobalItems.xml").c_str());
}
