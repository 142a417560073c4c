/*
 * Keeps names and ids in two maps, with a counter for names not yet known. On a miss GetResourceId
 * takes a fresh id and enters it through SetResourceId, which the start-up fill uses too. All
 * functions share one registry object, without locking.
 */
#include "engine/base/ResourceNameRegistry.h"

#include <string>
#include <string_view>

namespace {

struct Registry {
    std::map<std::string, int32_t, std::less<>> idsByName;
    std::map<int32_t, CQGString> namesById;
    int32_t lastFreshId = kFirstFreshResourceId - 1;
    CQGResourceIdTableFill tableFill = nullptr;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

int32_t GetResourceId(const char* name)
{
    if (name == nullptr || *name == '\0')
        return kNoResourceId;
    Registry& r = TheRegistry();
    auto it = r.idsByName.find(std::string_view(name));
    if (it != r.idsByName.end())
        return it->second;
    const int32_t id = TakeFreshResourceId();
    SetResourceId(id, name);
    return id;
}

int32_t FindResourceId(const char* name)
{
    if (name == nullptr || *name == '\0')
        return kNoResourceId;
    const Registry& r = TheRegistry();
    auto it = r.idsByName.find(std::string_view(name));
    return it != r.idsByName.end() ? it->second : kNoResourceId;
}

void SetResourceId(int32_t id, const char* name)
{
    Registry& r = TheRegistry();
    const CQGString key(name);
    auto [it, inserted] = r.idsByName.try_emplace(std::string(key.c_str()), id);
    // Only a reverse entry that still carries this name is dropped. With A and then B entered as
    // 5, id 5 answers B; moving A to 7 must leave that alone.
    if (!inserted && it->second != id) {
        auto old = r.namesById.find(it->second);
        if (old != r.namesById.end() && old->second == key)
            r.namesById.erase(old);
        it->second = id;
    }
    r.namesById[id] = key;
}

CQGString GetResourceName(int32_t id)
{
    Registry& r = TheRegistry();
    auto it = r.namesById.find(id);
    return it != r.namesById.end() ? it->second : CQGString();
}

int32_t TakeFreshResourceId()
{
    // The maps are not consulted, so uniqueness rests on fixed ids staying below 65536.
    return ++TheRegistry().lastFreshId;
}

void SetResourceIdTableFill(CQGResourceIdTableFill fill)
{
    TheRegistry().tableFill = fill;
}

void FillResourceNameRegistry()
{
    Registry& r = TheRegistry();
    std::map<CQGString, int32_t> table;
    if (r.tableFill != nullptr)
        r.tableFill(table);
    // Where table names share an id, the last in order is the one GetResourceName returns.
    for (const auto& [name, id] : table)
        SetResourceId(id, name);
    SetResourceId(IDR_WAVE_BUTTON_CLICK, "IDR_WAVE_BUTTON_CLICK");
    SetResourceId(IDS_3DHARDWARE_CONFIRM, "IDS_3DHARDWARE_CONFIRM");
}

void ResetResourceNameRegistry()
{
    Registry& r = TheRegistry();
    r.idsByName.clear();
    r.namesById.clear();
    // The installed table fill is kept, so FillResourceNameRegistry can run again.
    r.lastFreshId = kFirstFreshResourceId - 1;
}
