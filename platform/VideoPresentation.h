#pragma once
// What a video device that keeps its frames tells of its presents, beside VideoDevice: a device
// that shows only what changed since the last present offers it. Kept out of VideoDevice.h so
// that the whole engine does not depend on it.
#include <cstdint>

#include "platform/VideoDevice.h"

namespace qg::platform {

// Pictures shown, presents that found the picture as last shown and showed nothing, and how
// much of the target the last shown picture drew (or uploaded) again.
struct VideoPresentStats {
    int shown = 0;
    int unchanged = 0;
    VideoRect lastRedrawn{};
    int64_t lastRedrawnPixels = 0;
};

class VideoPresentation {
public:
    // The next present shows the whole picture, changed or not (the window was uncovered).
    virtual void ShowWholeNext() = 0;
    virtual VideoPresentStats PresentStats() const = 0;
    // What the output shows, as 0xAARRGGBB, for tests; false where the backend cannot read it
    // (a real window).
    virtual bool ReadShown(const VideoRect& rect, uint32_t* argb, int pitch) = 0;

protected:
    ~VideoPresentation() = default;
};

// The device's presentation controls; null for a device without them (or no device).
inline VideoPresentation* PresentationOf(VideoDevice* device)
{
    return dynamic_cast<VideoPresentation*>(device);
}

} // namespace qg::platform
