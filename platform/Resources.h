#pragma once
// The executable's compiled-in binary resources (icon, PNG, TXT, WAVE) by type and id, in place
// of FindResource/LoadResource. The build generates the table from game/resources/ into the
// executable, which installs it at start (InstallEmbeddedResources); tests install their own.
// The texts of the string table live in StringTable.h.
#include <cstddef>
#include <cstdint>
#include <span>

namespace qg::platform {

// Bitmap (a BMP without its 14-byte file header), Jpg and Tga are the other picture types an
// image may be loaded from; the game's own table holds none of them.
enum class ResourceType { Icon, Png, Txt, Wave, Bitmap, Jpg, Tga };

struct ResourceEntry {
    ResourceType type;
    int id;
    const uint8_t* data;
    size_t size;
};

// Installs the table FindResource reads. The entries must outlive every call.
void SetResourceTable(const ResourceEntry* entries, size_t count);

// The bytes of a resource; an empty span when the table lacks it.
std::span<const uint8_t> FindResource(ResourceType type, int id);

// The four parts of the program's version (its version resource); false when it has none.
bool GetFileVersion(uint16_t (&parts)[4]);

// Installs the generated string table and resource table. Defined only by the generated source
// linked into the executable.
void InstallEmbeddedResources();

} // namespace qg::platform
