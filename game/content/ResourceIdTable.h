#pragma once
// The game's identifier table: every name that code knows by number, with its fixed id. The
// constants themselves (BTN_CONTINUE = 301, ...) come from the generated "game/content/ResourceIds.h".
#include "engine/base/CQGString.h"
#include "game/content/ResourceIds.h"

#include <cstdint>
#include <map>

// Enters every row of the table into table.
void FillResourceIdTable(std::map<CQGString, int32_t>& table);

// Hands FillResourceIdTable to the engine's name registry; call before the engine starts.
void InstallResourceIdTable();
