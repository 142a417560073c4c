#pragma once
// The hint zoom: the whole screen zooms in about a point (through the engine's view transform),
// a ring marks the point, everything around the ring darkens and a caption shows below or above
// it. A click (when the zoom takes clicks) or StopZoom zooms out again, and the screen then hears
// that the zoom ended (527, 0, 0, the zoom's end code) unless the code is -1. The layer has no
// file; its owner makes it the topmost layer of its screen.
#include <cstdint>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGString.h"
#include "engine/base/CQGVector2.h"
#include "engine/layers/CQGLayer.h"

class CQGImageText;

// The screen's notification that a hint zoom ended; the second argument is the zoom's code.
inline constexpr int MSG_HINT_ZOOM_ENDED = 527;
// The global string added as the caption's last line of a zoom with a ring ("Click to continue").
inline constexpr const char* kHintZoomContinueKey = "STR_HINT_ZOOM_CONTINUE";
// The ids of the zoom's two effects.
inline constexpr int kHintZoomEffectId = 527;
inline constexpr int kHintZoomRingId = 528;

// The ring picture, drawn centred on the focus, with the screen around its box darkened at the
// ring's alpha.
class CHintZoomRing : public CQGAnimationEffect {
public:
    CHintZoomRing() : CQGAnimationEffect(true) {}
    void DrawCustom(const CQGMatrix& transform, int alpha) override;
};

class CHintZoomLayer : public CQGLayer {
public:
    CHintZoomLayer();
    // The view transform is cleared when the layer goes, so the next screen is not drawn zoomed.
    void OnDestroy() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void DrawAfterChildren() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnUpdate() override;

    // Starts the zoom towards the focus (screen point); returns the caption's anchor y.
    int ShowZoom(bool captureClicks, const char* text, int32_t endCode, float scaleX, float scaleY, bool noRing,
                 int focusX, int focusY);
    // Starts closing a zoom that is open or opening; nothing at any other time.
    void StopZoom();
    // Open or opening.
    bool IsZooming() const;
    // Started and not yet closing, from its very first frame on (when IsZooming may not tell yet).
    bool HoldsTheView() const;

    // The offset of one axis: the focus moves toward the centre as far as the zoomed picture
    // still covers the screen.
    static int ClampOffset(int centre, int focus, int extent, float scale);
    // Where a caption of half the width is centred: under the focus, kept 10 pixels inside.
    static int CaptionAnchorX(int focusX, int halfWidth);

    bool m_noRing = false;
    bool m_captureClicks = false;
    bool m_passClicks = false;
    bool m_active = false;
    CQGAnimationEffect* m_zoomEffect = nullptr; // in this layer's processors
    CHintZoomRing* m_ring = nullptr;            // in this layer's processors
    CQGString m_caption;
    CQGImageText* m_captionFont = nullptr;
    CQGMatrix m_captionMatrix;
    int32_t m_captionAlpha = 0;
    CQGVector2 m_captionAnchor;
    CQGVector2 m_captionOffset;
    int32_t m_captionAlign = 0;
    int32_t m_endCode = -1;
    int m_offsetX = 0;
    int m_offsetY = 0;

private:
    void UpdateZoomTransform();
    bool PlaysZoomIn() const;

    // The poses of the four fades, filled in before each zoom; the effects play copies.
    std::vector<CQGKeyframe> m_zoomIn = std::vector<CQGKeyframe>(2);
    std::vector<CQGKeyframe> m_zoomOut = std::vector<CQGKeyframe>(2);
    std::vector<CQGKeyframe> m_ringIn = std::vector<CQGKeyframe>(2);
    std::vector<CQGKeyframe> m_ringOut = std::vector<CQGKeyframe>(2);
    // The table of the latest zoom in, so that the zoom's state is told by what it plays.
    CQGKeyframeTable m_zoomInPlayed;
    bool m_transformSet = false;
};
