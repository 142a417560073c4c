#include "platform/Resources.h"

namespace qg::platform {
namespace {
const ResourceEntry* g_entries = nullptr;
size_t g_count = 0;
} // namespace

void SetResourceTable(const ResourceEntry* entries, size_t count)
{
    g_entries = entries;
    g_count = entries == nullptr ? 0 : count;
}

std::span<const uint8_t> FindResource(ResourceType type, int id)
{
    for (size_t i = 0; i < g_count; ++i)
        if (g_entries[i].type == type && g_entries[i].id == id && g_entries[i].data != nullptr)
            return {g_entries[i].data, g_entries[i].size};
    return {};
}

} // namespace qg::platform
