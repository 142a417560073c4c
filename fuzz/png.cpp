// The PNG decoder on arbitrary bytes: the chunk walk, inflate and every row converter.
#include "engine/display/PngDecoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PngDecoder png;
    if (!png.Open(data, size))
        return 0;
    // Keep each run small; the decoder's own limits are far above what fuzzing can allocate.
    if (png.InflatedSize() > (size_t{16} << 20))
        return 0;
    if (!png.Decode())
        return 0;
    // The widest output of any converter: 8 bytes a pixel, or two for each row byte.
    const size_t stride = std::max<size_t>(size_t{png.width} * 8, png.RowBytes() * 2);
    std::vector<uint8_t> target(stride * png.height);
    for (uint32_t converter : {0u, 1u, 4u, 6u, 9u, 11u, 12u, 14u, 15u})
        png.ConvertRows(target.data(), converter, static_cast<ptrdiff_t>(stride));
    return 0;
}
