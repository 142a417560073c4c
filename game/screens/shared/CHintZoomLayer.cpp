/*
 * Magnifies the whole view around a focus point and can darken everything outside a ring there,
 * with a caption. A hidden effect plays the keyframes; while m_active is set, OnUpdate copies its
 * pose into the host's view transform. ShowZoom starts the zoom in, which then holds until
 * StopZoom or a captured click plays the way back. OnNotify hears the end of either phase, and
 * after the zoom out it resets the view and reports the end code to the screen. OnCreate must come
 * before ShowZoom, since it makes both effects.
 */
#include "game/screens/shared/CHintZoomLayer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/CQGEaseType.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/base/CQGStringMap.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGScreen.h"
#include "game/content/ResourceIds.h"

namespace {

constexpr int kZoomMs = 500;
constexpr int kZoomAlpha = 200;
constexpr int kCaptionGap = 80;
constexpr int kCaptionLineSpacing = 20;

} // namespace

void CHintZoomRing::DrawCustom(const CQGMatrix& transform, int alpha)
{
    if (!GetLayer())
        return;
    GetLayer()->DrawImageById(IMG_HINT_ZOOM_RING, 0, 0, nullptr, &transform, alpha, nullptr);
    const int x = static_cast<int>(transform.tx());
    const int y = static_cast<int>(transform.ty());
    const int w = GetContentWidth();
    const int h = GetContentHeight();
    // Four rectangles darken the screen around the ring's picture: full-height strips left and
    // right, then the parts above and below between them. They do not overlap, so no area is
    // darkened twice.
    GetLayer()->FillRectAlpha(QGRect{0, 0, x, 768}, alpha, 0);
    GetLayer()->FillRectAlpha(QGRect{x + w, 0, 1024, 768}, alpha, 0);
    GetLayer()->FillRectAlpha(QGRect{x, 0, x + w, y}, alpha, 0);
    GetLayer()->FillRectAlpha(QGRect{x, y + h, x + w, 768}, alpha, 0);
}

CHintZoomLayer::CHintZoomLayer()
{
    // The caption goes over the ring's darkening, not under it.
    SetDrawAfterProcessors(true);
    // Each table fades in or out over 500 ms; the zoom tables also move and scale (ShowZoom).
    const auto fade = [](std::vector<CQGKeyframe>& table, int from, int to) {
        table[0].alpha = from;
        table[0].visible = from != 0;
        table[1].alpha = to;
        table[1].duration = kZoomMs;
        table[1].xEase = table[1].yEase = table[1].ease = EASE_QUAD_OUT;
    };
    fade(m_zoomIn, 0, kZoomAlpha);
    fade(m_zoomOut, kZoomAlpha, 0);
    fade(m_ringIn, 0, kZoomAlpha);
    fade(m_ringOut, kZoomAlpha, 0);
}

void CHintZoomLayer::OnCreate()
{
    if (GetHost() && GetHost()->GetDisplay())
        m_captionFont = GetHost()->GetDisplay()->GetFont(FONT_BEIGE_BOTTOM);

    // This effect is hidden and serves only as a source of movement: UpdateZoomTransform reads its
    // pose, and its keyframe events reach OnNotify.
    auto zoom = std::make_unique<CQGAnimationEffect>(true);
    zoom->SetId(kHintZoomEffectId);
    zoom->SetNotifyTarget(true, false);
    zoom->SetKeyframeEvents(true);
    zoom->SetRecordPose(true);
    zoom->SetHidden(true);
    m_zoomEffect = AddFrameProcessor(std::move(zoom), false);

    auto ring = std::make_unique<CHintZoomRing>();
    ring->SetId(kHintZoomRingId);
    ring->SetAlignment(ALIGN_CENTER);
    ring->SetPivotAtPosition(true);
    ring->SetImageId(IMG_HINT_ZOOM_RING, nullptr);
    m_ring = AddFrameProcessor(std::move(ring), false);
}

void CHintZoomLayer::OnDestroy()
{
    // The view transform is the host's, so a layer destroyed in mid-zoom has to take it back, or
    // the next screen would appear magnified.
    if (m_transformSet && GetHost())
        GetHost()->SetViewTransform(nullptr);
    m_transformSet = false;
}

void CHintZoomLayer::OnActivate()
{
    if (!GetHost())
        return;
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddMouseMoveLayer(this);
    RegisterForUpdates();
}

// Moves the focus towards the screen's centre only as far as the magnified picture still covers
// the screen. For centre 512, focus 800, extent 1024 and scale 1.5 the wish is -288, but the limit
// is -112, which puts the right edge exactly at 1024. At scale 1 the result is 0.
int CHintZoomLayer::ClampOffset(int centre, int focus, int extent, float scale)
{
    const float grow = scale - 1.0f;
    const int low = static_cast<int>(grow * static_cast<float>(focus - extent));
    const int high = static_cast<int>(grow * static_cast<float>(focus));
    const int offset = centre - focus;
    return std::max(low, std::min(offset, high));
}

// Keeps the centred caption 10 pixels inside the screen: with a half width of 200, a focus at 50
// gives 210 and one at 1000 gives 814. The left side is tested first, so a caption too wide for
// both keeps its left margin.
int CHintZoomLayer::CaptionAnchorX(int focusX, int halfWidth)
{
    if (focusX - halfWidth <= 9)
        return halfWidth + 10;
    if (focusX + halfWidth < 1015)
        return focusX;
    return 1014 - halfWidth;
}

// Returns the y of the caption's anchor, or focusY when there is no ring or the effects are
// missing.
int CHintZoomLayer::ShowZoom(bool captureClicks, const char* text, int32_t endCode, float scaleX, float scaleY,
                             bool noRing, int focusX, int focusY)
{
    m_noRing = noRing;
    m_captureClicks = captureClicks;
    m_active = true;
    m_caption = text ? text : "";
    // A ring holds the screen until a click: the caption's last line says so.
    const CQGStringMapEntry* more = noRing ? nullptr : FindGlobalString(kHintZoomContinueKey);
    if (more && !more->text.IsEmpty())
        m_caption = m_caption.IsEmpty() ? more->text : CQGString((std::string(m_caption.c_str()) + "\n" + more->text.c_str()).c_str());
    m_endCode = endCode;
    if (!m_zoomEffect || !m_ring)
        return focusY;
    for (CQGAnimationEffect* effect : {m_zoomEffect, static_cast<CQGAnimationEffect*>(m_ring)}) {
        effect->SetOffset(focusX, focusY);
    }
    m_offsetX = ClampOffset(512, focusX, 1024, scaleX);
    m_offsetY = ClampOffset(384, focusY, 768, scaleY);
    // The zoom out begins with the very pose at which the zoom in ends, so the view does not jump
    // between them.
    m_zoomIn[1].scaleX = m_zoomOut[0].scaleX = scaleX;
    m_zoomIn[1].scaleY = m_zoomOut[0].scaleY = scaleY;
    m_zoomIn[1].x = m_zoomOut[0].x = m_offsetX;
    m_zoomIn[1].y = m_zoomOut[0].y = m_offsetY;

    m_zoomInPlayed = MakeKeyframeTable(m_zoomIn);
    m_zoomEffect->SetKeyframes(m_zoomInPlayed);
    m_zoomEffect->Start();

    if (noRing)
        return focusY;
    m_ring->SetKeyframes(m_ringIn);
    m_ring->Start();

    const int half = m_captionFont ? m_captionFont->MeasureMaxLineWidth(m_caption.c_str()) / 2 : 0;
    const int anchorX = CaptionAnchorX(focusX, half);
    int anchorY = 0;
    // The caption hangs below the focus while there is room, and stands above it further down: a
    // focus at 500 gives an anchor of 580, one at 600 gives 520.
    if (focusY < 569) {
        m_captionAlign = ALIGN_TOP;
        anchorY = focusY + kCaptionGap;
    } else {
        m_captionAlign = ALIGN_BOTTOM;
        anchorY = focusY - kCaptionGap;
    }
    m_captionAnchor = CQGVector2(static_cast<float>(anchorX), static_cast<float>(anchorY));
    m_captionOffset = CQGVector2(static_cast<float>(anchorX - focusX), static_cast<float>(anchorY - focusY));
    return anchorY;
}

bool CHintZoomLayer::PlaysZoomIn() const
{
    // The table that the effect carries tells the phase: ShowZoom installs m_zoomInPlayed and
    // StopZoom replaces it with m_zoomOut. m_zoomInPlayed is set only after ShowZoom has found the
    // effect, so testing it first also guards the pointer.
    return m_zoomInPlayed && m_zoomEffect->GetKeyframes() == m_zoomInPlayed;
}

bool CHintZoomLayer::IsZooming() const
{
    return m_zoomEffect && m_zoomEffect->IsVisibleNow() && !m_zoomEffect->IsStopped() &&
           PlaysZoomIn();
}

bool CHintZoomLayer::HoldsTheView() const
{
    // Unlike IsZooming, this does not ask whether the effect is visible at the moment.
    return m_zoomEffect && !m_zoomEffect->IsStopped() && PlaysZoomIn();
}

void CHintZoomLayer::StopZoom()
{
    // Once the way back is playing, IsZooming is false, so further clicks do not restart it.
    if (!IsZooming())
        return;
    // OnNotify cleared this at the end of the zoom in; without it OnUpdate would leave the view
    // magnified.
    m_active = true;
    m_zoomEffect->SetKeyframes(m_zoomOut);
    m_zoomEffect->Start();
    if (!m_noRing && m_ring) {
        m_ring->SetKeyframes(m_ringOut);
        m_ring->Start();
    }
    SetOwnDrawnRect(QGRect{});
}

void CHintZoomLayer::UpdateZoomTransform()
{
    if (!m_zoomEffect || !GetHost())
        return;
    const float fx = static_cast<float>(m_zoomEffect->GetOffsetX());
    const float fy = static_cast<float>(m_zoomEffect->GetOffsetY());
    const float sx = m_zoomEffect->GetCurrentPose().scaleX;
    const float sy = m_zoomEffect->GetCurrentPose().scaleY;
    const float qx = m_zoomEffect->GetCurrentPosition().x;
    const float qy = m_zoomEffect->GetCurrentPosition().y;
    CQGMatrix view;
    // The focus goes to the origin, is scaled there and is put back with the current shift, so a
    // point p lands at (p - f) * s + f + q.
    view.Translate(-fx, -fy);
    view.Scale(sx, sy);
    view.Translate(fx + qx, fy + qy);
    GetHost()->SetViewTransform(&view);
    m_transformSet = true;

    if (m_noRing)
        return;
    // The effect's alpha peaks at 200, which becomes 255 for the caption; 100 gives 127.
    m_captionAlpha = m_zoomEffect->GetAlpha() * 255 / kZoomAlpha;
    m_captionMatrix = CQGMatrix();
    // Undoes the view for the caption: the 1/s scale cancels the zoom and subtracting q cancels
    // the shift. The text therefore keeps its size and stays at its anchor plus the final offset
    // throughout the animation.
    m_captionMatrix.Translate(static_cast<float>(m_offsetX) - qx + m_captionOffset.x,
                              static_cast<float>(m_offsetY) - qy + m_captionOffset.y);
    m_captionMatrix.Scale(1.0f / sx, 1.0f / sy);
    m_captionMatrix.Translate(m_captionAnchor.x - m_captionOffset.x, m_captionAnchor.y - m_captionOffset.y);
}

bool CHintZoomLayer::OnUpdate()
{
    if (!m_active)
        return false;
    UpdateZoomTransform();
    return true;
}

void CHintZoomLayer::OnNotify(int senderId, int event, intptr_t, intptr_t arg2, intptr_t)
{
    if (senderId != kHintZoomEffectId || event != NOTIFY_KEYFRAME_REACHED || arg2 == 0 || !m_zoomEffect)
        return;
    // The end of the zoom in needs one last transform from the final pose, because OnUpdate stops
    // following once m_active is cleared.
    if (PlaysZoomIn()) {
        UpdateZoomTransform();
    } else {
        if (GetHost())
            GetHost()->SetViewTransform(nullptr);
        m_transformSet = false;
        m_zoomEffect->Stop();
        if (m_ring)
            m_ring->Stop();
        m_captionAlpha = 0;
        // An end code of -1 means that the screen is not told.
        if (m_endCode != -1 && GetScreen())
            GetScreen()->OnNotify(MSG_HINT_ZOOM_ENDED, 0, 0, m_endCode, 0);
    }
    m_active = false;
}

void CHintZoomLayer::Draw()
{
    if (m_captionAlpha > 0 && !m_noRing && m_captionFont) {
        CQGLayerTextTarget target(this);
        m_captionFont->DrawMultiline(&target, m_captionMatrix, m_captionAlign, m_caption.c_str(), kCaptionLineSpacing,
                                     m_captionAlpha);
    }
    // The whole screen is claimed only while the zoom in plays or holds, so during the way back
    // this layer does not take the clicks.
    if (m_captureClicks && TracksDrawnRect() && IsZooming())
        SetOwnDrawnRect(QGRect{0, 0, 1024, 768});
}

void CHintZoomLayer::DrawAfterChildren()
{
    // A layer that does not capture clicks gives up any area that drawing the caption may have
    // marked as its own.
    if (!m_captureClicks)
        SetOwnDrawnRect(QGRect{});
}

bool CHintZoomLayer::OnLButtonDown(unsigned, int, int)
{
    if (!m_captureClicks)
        return false;
    StopZoom();
    // With m_passClicks set, the click still ends the zoom but is reported as not handled.
    return !m_passClicks;
}
