/*
 * Gives a repeated name its first id again; ids live only in memory.
 */
#include "engine/condition/PendingNameRegistry.h"

#include <map>
#include <string>

int32_t GetResourceId(const char* name)
{
    if (!name || !*name)
        return -1;
    static std::map<std::string, int32_t> ids;
    return ids.emplace(name, int32_t(65536 + ids.size())).first->second;
}
