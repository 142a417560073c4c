#pragma once
// The executable's binary resources (pictures, metrics texts, sounds) by type and id, as the
// resource section of a Windows program holds them. FindResource, LoadResource and
// LockResource collapse into one lookup over a table the executable installs at start.
#include <cstddef>
#include <cstdint>

namespace qg::platform {

// The type of bitmap resources (RT_BITMAP): a BMP file without its 14-byte file header.
inline constexpr const char* kResourceTypeBitmap = "#2";

struct ResourceEntry {
    const char* type; // kResourceTypeBitmap or a named type such as "PNG"; compared exactly
    unsigned id;
    const uint8_t* data;
    size_t size;
};

// Which table a lookup reads; null is the executable's own.
using ResourceModule = const void*;

// Installs the table that FindResourceData reads. The entries and their bytes must outlive
// every lookup; the executable installs its generated table at start, tests their own.
void SetResourceTable(const ResourceEntry* entries, size_t count);

// The bytes of the resource (type, id); false when the table lacks it or it has no bytes.
bool FindResourceData(ResourceModule module, const char* type, unsigned id, const uint8_t*& data, size_t& size);

} // namespace qg::platform
