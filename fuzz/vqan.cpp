// Animation files: the reader, then every pose a reader's tracks can take and the slot mapping.
#include "engine/animation/CQGAnimationFile.h"

#include <cstdint>
#include <vector>

volatile int g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A short file reads zeros past its end, so a few bytes may declare tens of thousands of
    // empty tracks (a test holds that); building them is merely slow, so such inputs are left out.
    if (size >= 10 && size_t(data[8] << 8 | data[9]) > size)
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
