#pragma once
// "Data\Adventures\Inventory.xml" (root Inventory): every inventory item with the picture the
// inventory bar shows for it and the text that names it.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"

#include <cstdint>
#include <map>

constexpr const char* kInventoryPath = "Data\\Adventures\\Inventory.xml";

struct CInventoryItemInfo {
    CQGString display;    // as written, never looked up
    int32_t imageId = -1; // -1 without an ImageID
};

class CXMLInventory : public CQGXMLBase {
public:
    CXMLInventory();
    ~CXMLInventory() override;

    // Reads the Item children; a later Item with the same ID replaces the earlier. Always true.
    bool Load(const CQGXMLElement& root) override;

    // The item's entry, or null.
    const CInventoryItemInfo* Find(int32_t item) const;
    const std::map<int32_t, CInventoryItemInfo>& GetItems() const { return m_items; }

private:
    std::map<int32_t, CInventoryItemInfo> m_items;
};
