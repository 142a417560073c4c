/*
 * Finds resource bytes by type text and id in a table it points to but does not own, scanning from
 * the front.
 */
#include "platform/ResourceTable.h"

#include <cstring>

namespace qg::platform {
namespace {
const ResourceEntry* g_entries = nullptr;
size_t g_count = 0;
}

void SetResourceTable(const ResourceEntry* entries, size_t count)
{
    g_entries = entries;
    g_count = count;
}

bool FindResourceData(ResourceModule, const char* type, unsigned id, const uint8_t*& data, size_t& size)
{
    if (type == nullptr)
        return false;
    for (size_t i = 0; i < g_count; ++i) {
        const ResourceEntry& e = g_entries[i];
        if (e.id != id || e.type == nullptr || std::strcmp(e.type, type) != 0)
            continue;
        // A match without bytes ends the search: later duplicates are not tried, and data and size
        // stay unchanged.
        if (e.data == nullptr || e.size == 0)
            return false;
        data = e.data;
        size = e.size;
        return true;
    }
    return false;
}

} // namespace qg::platform
