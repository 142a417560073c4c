/*
 * Copies the identifier rows into a map the caller supplies; a repeated name keeps its last id.
 */
#include "game/content/ResourceIdTable.h"

#include "engine/base/ResourceNameRegistry.h"

void FillResourceIdTable(std::map<CQGString, int32_t>& table)
{
    for (size_t i = 0; i < ResourceIdTableSize; ++i)
        table[CQGString(ResourceIdTable[i].name)] = ResourceIdTable[i].id;
}

void InstallResourceIdTable()
{
    SetResourceIdTableFill(FillResourceIdTable);
}
