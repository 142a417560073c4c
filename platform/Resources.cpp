/*
 * Serves resource bytes from an installed table, and the program's version from build constants
 * unless the backend supplies another.
 */
#include "platform/Resources.h"

#include "platform/backend/Backend.h"

namespace qg::platform {
namespace {
// The program's version, the build's one version number (the project's).
constexpr uint16_t kVersion[4] = {QG_VERSION_MAJOR, QG_VERSION_MINOR, QG_VERSION_PATCH, QG_VERSION_TWEAK};
const ResourceEntry* g_entries = nullptr;
size_t g_count = 0;
} // namespace

void SetResourceTable(const ResourceEntry* entries, size_t count)
{
    g_entries = entries;
    // A null table counts as empty whatever count says, so the search does not touch it.
    g_count = entries == nullptr ? 0 : count;
}

std::span<const uint8_t> FindResource(ResourceType type, int id)
{
    // Entries with null data are passed over, so a later one with the same type and id can still
    // match.
    for (size_t i = 0; i < g_count; ++i)
        if (g_entries[i].type == type && g_entries[i].id == id && g_entries[i].data != nullptr)
            return {g_entries[i].data, g_entries[i].size};
    return {};
}

bool GetFileVersion(uint16_t (&parts)[4])
{
    std::optional<std::array<uint16_t, 4>> faked;
    if (backend::Current() != nullptr)
        faked = backend::Current()->FileVersion();
    for (int i = 0; i < 4; ++i)
        parts[i] = faked ? (*faked)[static_cast<size_t>(i)] : kVersion[i];
    return true;
}

} // namespace qg::platform
