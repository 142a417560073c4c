// Reads arbitrary bytes as a resource archive's directory; every entry it accepts must lie inside
// the data part of the archive.
#include "engine/base/CQGResourceArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // The bytes form a little-endian number, so 10 00 00 00 gives 16. Widening them before the
    // shift keeps a top byte of 0x80 or more out of a signed int's sign bit.
    const uint32_t directory = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                               static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    // A declared offset may lie past the end: 100 in a 20-byte input gives 20 here, leaving the
    // parser zero directory bytes while it still sees the declared 100.
    const size_t at = std::min<size_t>(directory, size);
    std::vector<CQGArchiveEntry> entries;
    if (!ParseArchiveDirectory(data + at, size - at, directory, size, entries, nullptr))
        return 0;
    for (const auto& [key, location] : MakeArchiveDirectory(entries)) {
        // Offsets below 4 would overlap the directory offset itself. The sum is made in 64 bits,
        // so 0xFFFFFFF0 + 0x20 cannot wrap to 0x10 and pass.
        if (key.size() > kMaxArchiveNameLength || location.offset < 4 ||
            static_cast<uint64_t>(location.offset) + location.size > directory)
            std::abort();
        // Scrambling writes in place and the input is const, so it works on a copy.
        std::vector<uint8_t> bytes(data + location.offset, data + location.offset + location.size);
        if (location.text)
            ScrambleArchiveBytes(bytes.data(), bytes.size());
    }
    return 0;
}
