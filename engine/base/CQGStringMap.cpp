/*
 * Builds a table of texts with x and y values, keyed by ID, from XML. Load walks nested "Strings"
 * elements recursively into one flat map and skips other elements and texts without an ID. The map
 * owns its entries until TakeEntries hands them over.
 */
#include "engine/base/CQGStringMap.h"

#include "engine/base/XMLAttributes.h"

#include <strings.h>

CQGStringMap::CQGStringMap() : CQGXMLBase("Strings") {}

CQGStringMap::~CQGStringMap()
{
    for (auto& [id, entry] : m_entries)
        delete entry;
}

std::map<CQGString, CQGStringMapEntry*> CQGStringMap::TakeEntries()
{
    std::map<CQGString, CQGStringMapEntry*> taken;
    // The swap leaves m_entries empty, so the destructor no longer deletes what the caller now
    // owns.
    taken.swap(m_entries);
    return taken;
}

bool CQGStringMap::Load(const CQGXMLElement& element)
{
    const char* name = element.GetName();
    if (name == nullptr)
        return true;
    if (strcasecmp(name, "Strings") == 0) {
        for (int i = 0; i < element.GetChildCount(); ++i)
            Load(element.GetChild(i));
        return true;
    }
    if (strcasecmp(name, "Text") != 0)
        return true;
    const char* id = element.GetAttribute("ID");
    if (id == nullptr || *id == '\0')
        return true;
    auto* entry = new CQGStringMapEntry;
    if (element.GetTextCount() > 0)
        entry->text = element.GetText(0);
    ReadIntAttribute(element, "x", entry->x);
    ReadIntAttribute(element, "y", entry->y);
    // A repeated ID replaces the earlier entry, which is freed rather than lost.
    CQGStringMapEntry*& slot = m_entries[CQGString(id)];
    delete slot;
    slot = entry;
    return true;
}
