/*
 * Joins the game's file needs to the engine's resource manager, the name registry and the
 * platform's file functions.
 */
#include "game/content/GameFiles.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CSaveFolder.h"
#include "platform/File.h"

#include <string>

CQGString GetSaveFolder() { return GameSaveFolder().GetFolder(); }

CQGString GetIdName(int32_t id) { return GetResourceName(id); }

bool LoadResourceFile(const char* path, std::vector<uint8_t>& data)
{
    // Clearing first means a failed read leaves no bytes from an earlier file.
    data.clear();
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return qg::platform::ReadWholeFile(path ? path : "", data);
    uint32_t count = 0;
    uint8_t* buffer = manager->ReadFile(path, &count);
    if (buffer == nullptr)
        return false;
    // The bytes are copied out before the manager's buffer is released, so data never points into
    // freed memory.
    data.assign(buffer, buffer + count);
    CQGResourceManager::FreeBuffer(buffer);
    return true;
}

void DeleteMatchingFiles(const char* pattern, const char* folder)
{
    const std::string base = folder ? folder : "";
    // Folder and name are joined without a separator.
    for (const std::string& name : qg::platform::FindFiles(base, pattern ? pattern : ""))
        qg::platform::DeleteFile(base + name);
}
