#include "game/content/GameFiles.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGSerializable.h"
#include "engine/base/CQGStream.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/runtime/CQGAppNames.h"
#include "platform/File.h"

#include <cstdio>
#include <string>

CQGString GetSaveFolder() { return GetSharedFolder(); }

CQGString GetIdName(int32_t id) { return GetResourceName(id); }

bool LoadResourceFile(const char* path, std::vector<uint8_t>& data)
{
    data.clear();
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr)
        return qg::platform::ReadWholeFile(path ? path : "", data);
    uint32_t count = 0;
    uint8_t* buffer = manager->ReadFile(path, &count);
    if (buffer == nullptr)
        return false;
    data.assign(buffer, buffer + count);
    CQGResourceManager::FreeBuffer(buffer);
    return true;
}

void DeleteMatchingFiles(const char* pattern, const char* folder)
{
    const std::string base = folder ? folder : "";
    for (const std::string& name : qg::platform::FindFiles(base, pattern ? pattern : ""))
        qg::platform::DeleteFile(base + name);
}

bool SaveSerialized(CQGSerializable& object, const CQGString& path, const char* what,
                    const QGFileCipherKey* cipher)
{
    CQGStream stream;
    if (cipher != nullptr)
        stream.SetCipher(*cipher);
    if (!stream.OpenWrite(path.c_str())) {
        std::fprintf(stderr, "%s: cannot create %s\n", what, path.c_str());
        return false;
    }
    object.Serialize(stream);
    if (stream.Close() != 0) {
        std::fprintf(stderr, "%s: cannot write %s; the old file is kept\n", what, path.c_str());
        return false;
    }
    return true;
}
