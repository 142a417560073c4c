/*
 * Serialises a VqanFile into one byte vector in a single forward pass: a 12-byte header, then each
 * track's parts followed by its keys. The Put helpers only append, so the order of the calls is
 * the file layout. Lists go out behind their count.
 */
#include "VqanWriter.h"

#include <bit>

namespace qg::tools {
namespace {

void Put16(std::vector<uint8_t>& out, int value)
{
    // High byte first, low 16 bits only: -1 becomes FF FF.
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    // Shifts need an integer, so the float's bits are copied unchanged: 1.0f goes out as 3F 80 00
    // 00.
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

void PutMatrix(std::vector<uint8_t>& out, const VqanMatrix& m)
{
    for (float v : m)
        PutFloat(out, v);
}

} // namespace

std::vector<uint8_t> WriteVqan(const VqanFile& file)
{
    std::vector<uint8_t> out{'V', 'Q', 'A', 'N'};
    Put16(out, file.lastFrame);
    Put16(out, file.framesPerSecond);
    Put16(out, static_cast<int>(file.tracks.size()));
    Put16(out, file.imageSlotCount);
    for (const VqanTrack& track : file.tracks) {
        Put16(out, static_cast<int>(track.parts.size()));
        // The count just written tells a reader which form follows.
        if (track.parts.size() == 1) {
            Put16(out, track.parts[0].imageSlot);
        } else {
            for (const VqanPart& part : track.parts) {
                Put16(out, part.imageSlot);
                PutMatrix(out, part.matrix);
            }
        }
        Put16(out, static_cast<int>(track.keys.size()));
        for (const VqanKey& key : track.keys) {
            out.push_back(key.interpolate);
            out.push_back(key.duration);
            out.push_back(key.alpha);
            PutMatrix(out, key.matrix);
        }
    }
    return out;
}

} // namespace qg::tools
