/*
 * Holds one current layer content and one merged string table in file-level pointers. Both loaders
 * read through ReadLoader, then check the root's name before casting it to the matching class.
 * Replaced contents are parked in a list instead of being freed, so pointers into them stay good
 * until FreeGlobalContent. Display texts are looked up in the table first and in the element's own
 * attribute second.
 */
#include "engine/layers/CQGGlobalContent.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGStringMap.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/base/ResourceNameRegistry.h"

namespace {

CQGLayerContent* g_globalContent = nullptr;
std::vector<CQGLayerContent*> g_replacedContents;
std::map<CQGString, CQGStringMapEntry*>* g_globalStrings = nullptr;

// The loader the file's root makes, or null.
CQGXMLBase* ReadLoader(const char* path)
{
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr || path == nullptr)
        return nullptr;
    // The buffer is needed just for the parse and is given back before returning; the loader then
    // belongs to the caller.
    uint8_t* buffer = manager->ReadFile(path);
    if (buffer == nullptr)
        return nullptr;
    CQGXMLBase* loader = CQGXMLBase::CreateFromXml(reinterpret_cast<const char*>(buffer));
    CQGResourceManager::FreeBuffer(buffer);
    return loader;
}

} // namespace

CQGLayerContent* GetGlobalContent() { return g_globalContent; }

bool LoadGlobalLayerContent(const char* path)
{
    CQGXMLBase* loader = ReadLoader(path);
    if (loader == nullptr)
        return false;
    // The name is what makes the cast below valid, so a wrong root is deleted before the held
    // content is touched.
    if (loader->GetName() != "Layer") {
        delete loader;
        return false;
    }
    if (g_globalContent != nullptr)
        g_replacedContents.push_back(g_globalContent);
    g_globalContent = static_cast<CQGLayerContent*>(loader);
    return true;
}

bool LoadGlobalStrings(const char* path)
{
    std::unique_ptr<CQGXMLBase> loader(ReadLoader(path));
    if (!loader || loader->GetName() != "Strings")
        return false;
    if (g_globalStrings == nullptr)
        g_globalStrings = new std::map<CQGString, CQGStringMapEntry*>;
    // TakeEntries hands the entries over, so each one must end up in the table or be deleted here;
    // the map itself never frees them.
    for (auto& [key, entry] : static_cast<CQGStringMap*>(loader.get())->TakeEntries()) {
        if (!g_globalStrings->emplace(key, entry).second)
            delete entry;
    }
    return true;
}

void FreeGlobalContent()
{
    delete g_globalContent;
    g_globalContent = nullptr;
    for (CQGLayerContent* content : g_replacedContents)
        delete content;
    g_replacedContents.clear();
    if (g_globalStrings != nullptr) {
        for (auto& [key, entry] : *g_globalStrings)
            delete entry;
        delete g_globalStrings;
        g_globalStrings = nullptr;
    }
}

const char* GetHardwareConfirmText()
{
    return g_globalContent ? g_globalContent->GetConstantString(IDS_3DHARDWARE_CONFIRM, false) : nullptr;
}

const CQGStringMapEntry* FindGlobalString(const char* key)
{
    if (g_globalStrings == nullptr || key == nullptr)
        return nullptr;
    auto it = g_globalStrings->find(CQGString(key));
    return it != g_globalStrings->end() ? it->second : nullptr;
}

// An id that is absent, empty or unknown to the table falls through to the literal attribute. The
// returned pointer is borrowed: a table text dies with FreeGlobalContent.
const char* ReadDisplayText(const CQGXMLElement& element, int32_t* x, int32_t* y, const char* literalName,
                            const char* idName)
{
    const char* key = element.GetAttribute(idName ? idName : "DisplayID");
    if (key != nullptr && *key != '\0') {
        if (const CQGStringMapEntry* entry = FindGlobalString(key)) {
            if (x != nullptr)
                *x = entry->x;
            if (y != nullptr)
                *y = entry->y;
            return entry->text.c_str();
        }
    }
    return element.GetAttribute(literalName ? literalName : "Display");
}
