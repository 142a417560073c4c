/*
 * Fills a map from item id to picture and display text out of an Inventory root, and looks entries
 * up by that id.
 */
#include "game/content/CXMLInventory.h"

#include "engine/base/ResourceNameRegistry.h"
#include "game/content/ContentInclude.h"

CXMLInventory::CXMLInventory() : CQGXMLBase("Inventory") {}

CXMLInventory::~CXMLInventory() = default;

bool CXMLInventory::Load(const CQGXMLElement& root)
{
    if (!IsElementNamed(root, "Inventory"))
        return true;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CQGXMLElement element = root.GetChild(i);
        if (!IsElementNamed(element, "Item"))
            continue;
        const int32_t id = GetResourceId(element.GetAttribute("ID"));
        // An ID that resolves to -1 is dropped, so Find(-1) gives null.
        if (id == -1)
            continue;
        CInventoryItemInfo info;
        const char* display = element.GetAttribute("Display");
        info.display = display != nullptr ? display : "";
        info.imageId = GetResourceId(element.GetAttribute("ImageID"));
        m_items[id] = info;
    }
    return true;
}

const CInventoryItemInfo* CXMLInventory::Find(int32_t item) const
{
    auto it = m_items.find(item);
    // Points into the map, which keeps ownership; a later Load with the same id overwrites the
    // entry in place.
    return it == m_items.end() ? nullptr : &it->second;
}
