// Animation files: the reader, then every pose a reader's tracks can take and the slot mapping.
#include "engine/animation/CQGAnimationFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

volatile int g_sink;

namespace {

// A short file reads zeros past its end (a test holds that), so a few bytes may declare tens of
// thousands of empty tracks, or of parts and keys for the track the data ends in. Building them
// is merely slow, so inputs whose counts run far past their bytes are left out.
bool DeclaresMoreThanItHolds(const uint8_t* data, size_t size)
{
    constexpr size_t kMissingAllowed = 64;
    if (size < 12)
        return false;
    auto count = [&](size_t at) { return at + 2 <= size ? int(int16_t(data[at] << 8 | data[at + 1])) : 0; };
    // Whether n items of the given size from at run more than kMissingAllowed past the end.
    auto runsFar = [&](size_t at, int n, size_t bytes) {
        const size_t held = at < size ? (size - at) / bytes : 0;
        return n > 0 && size_t(n) > held + kMissingAllowed;
    };
    const int tracks = count(8);
    if (runsFar(12, tracks, 4))
        return true;
    size_t at = 12;
    for (int t = 0; t < tracks && at < size; ++t) {
        const int parts = count(at);
        at += 2;
        const size_t partBytes = parts > 1 ? 2 + 24 : 2;
        if (parts < 0 || runsFar(at, parts, partBytes))
            return parts > 0;
        at += size_t(parts) * partBytes;
        const int keys = count(at);
        at += 2;
        if (keys < 0 || runsFar(at, keys, 27))
            return keys > 0;
        at += size_t(keys) * 27;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaresMoreThanItHolds(data, size))
        return 0;
    CQGAnimationFile file;
    if (!file.Read(data, size))
        return 0;
    std::vector<int32_t> ids(static_cast<size_t>(file.m_imageSlotCount));
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<int32_t>(i) + 1;
    file.SetImageIds(ids.data(), static_cast<int>(ids.size()));
    int sum = 0;
    for (CQGAnimationTrack& track : file.m_tracks) {
        for (int frame = 0; frame < 64; ++frame) {
            CQGAnimationFile::PoseTrack(frame, track);
            sum += track.poseAlpha;
        }
        for (const CQGAnimationPart& part : track.parts)
            sum += part.imageId;
    }
    g_sink = sum;
    return 0;
}
