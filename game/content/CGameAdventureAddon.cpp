/*
 * Holds one installed factory pointer and forwards puzzle creation to it, answering null for a
 * null or empty type.
 */
#include "game/content/CGameAdventureAddon.h"

namespace {
AdventureAddonFactory g_addonFactory = nullptr;
}

void SetAdventureAddonFactory(AdventureAddonFactory factory) { g_addonFactory = factory; }

std::unique_ptr<CGameAdventureAddon> CreateAdventureAddon(const char* type)
{
    if (!g_addonFactory || !type || !*type)
        return nullptr;
    return g_addonFactory(type);
}
