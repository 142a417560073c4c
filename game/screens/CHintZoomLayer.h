#pragma once
// STAND-IN for the hint zoom (the screen zooming towards a point, with an optional ring and
// caption), until the hint issue builds it: it keeps what it was asked to show and ends at its
// next frame, or when stopped, telling the screen (527, 0, 0, the zoom's code) as the real zoom
// does when it ends. Zooms with code -1 (the exits' zoom into a scene) end silently. The real
// layer replaces this file pair.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

// The screen's notification that a hint zoom ended; the second argument is the zoom's code.
inline constexpr int MSG_HINT_ZOOM_ENDED = 527;

class CHintZoomLayer : public CQGLayer {
public:
    CHintZoomLayer() = default;

    void OnActivate() override { RegisterForUpdates(); }
    bool OnUpdate() override;

    void ShowZoom(bool captureClicks, const char* text, int32_t code, float scaleX, float scaleY, bool ring,
                  int focusX, int focusY);
    // Ends a running zoom (reporting its end); nothing when none runs.
    void StopZoom();
    bool IsZooming() const { return m_zooming; }

    bool m_zooming = false;
    bool m_captureClicks = false;
    CQGString m_text;
    int32_t m_code = -1;
    float m_scale = 1.0f;
    bool m_ring = false;
    QGPoint m_focus{};
    int m_stops = 0; // zooms stopped before their end, for tests
};
