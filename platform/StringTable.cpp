/*
 * Keeps a pointer to the caller's table and scans it from the start, so the first entry with the
 * id and a non-null text wins.
 */
#include "platform/StringTable.h"

#include <cstring>

namespace qg::platform {
namespace {
const StringTableEntry* g_entries = nullptr;
size_t g_count = 0;
}

void SetStringTable(const StringTableEntry* entries, size_t count)
{
    g_entries = entries;
    g_count = count;
}

int LoadString(unsigned id, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    for (size_t i = 0; i < g_count; ++i) {
        if (g_entries[i].id != id || g_entries[i].text == nullptr)
            continue;
        size_t n = std::strlen(g_entries[i].text);
        // Room is kept for the NUL: size 4 cuts "Hello" to "Hel" and returns 3.
        if (n > static_cast<size_t>(size - 1))
            n = static_cast<size_t>(size - 1);
        std::memcpy(buffer, g_entries[i].text, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    return 0;
}

} // namespace qg::platform
