#pragma once
// A text table (root element "Strings"): "Text" elements with an "ID", their text and an x, y
// position, read into a map by ID. Nested "Strings" elements are read too.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"

#include <cstdint>
#include <map>

struct CQGStringMapEntry {
    CQGString text;
    int32_t x = 0;
    int32_t y = 0;
};

class CQGStringMap : public CQGXMLBase {
public:
    CQGStringMap();
    // Deletes the entries that nobody took over.
    ~CQGStringMap() override;

    // Always true.
    bool Load(const CQGXMLElement& element) override;

    // ID (compared byte for byte) -> entry; the map owns the entries it still holds.
    const std::map<CQGString, CQGStringMapEntry*>& GetEntries() const { return m_entries; }
    // Hands every entry over to the caller, who frees them; the map is left empty.
    std::map<CQGString, CQGStringMapEntry*> TakeEntries();

private:
    std::map<CQGString, CQGStringMapEntry*> m_entries;
};
