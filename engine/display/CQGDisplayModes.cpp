// Full-screen mode choice, the scaled presentation and its transforms.
#include "engine/display/CQGDisplay.h"

#include "platform/MulDiv.h"

using qg::platform::MulDiv;
using qg::platform::VideoMatrix;
using qg::platform::VideoMode;
using qg::platform::VideoTransform;

namespace {

bool UsableDepth(int depth)
{
    return depth == 16 || depth == 24 || depth == 32;
}

// The 4:3 band: height / width in single precision within 0.7 .. 0.8.
bool In4x3Band(int width, int height)
{
    // Width must not be zero. 1280 x 1024 gives 0.8 and still counts as 4:3; 1920 x 1080 gives
    // 0.5625 and does not.
    const float r = float(height) / float(width);
    return r >= 0.7f && r <= 0.8f;
}

} // namespace

// Finds where the 1024 x 768 picture sits on the screen, and turns on m_scaled, which switches the
// drawing code to matrices and linear filtering.
void CQGDisplay::ComputePresentationRect(const CQGDisplaySettings& s)
{
    // A mode chosen because no 1024 x 768 mode exists is scaled too, with or without wide
    // screen: the picture must not sit unscaled in a corner of a larger mode.
    if (!s.wideScreenSwitch && (!s.wideScreen || !s.wideScreenAvailable) && !m_scaledModeChosen) {
        m_presentation = kLogicalScreenRect;
        return;
    }
    m_scaled = true;
    const int width = s.screenWidth, height = s.screenHeight;
    m_presentation = {0, 0, width, height};
    // Without a size there is no ratio to take; the rectangle stays as given.
    if (width <= 0 || height <= 0)
        return;
    const float r = float(height) / float(width);
    if (r < 0.7f) {
        // Too wide, so bars go left and right: 1920 x 1080 gives w = 1440, from 240 to 1680.
        const int w = MulDiv(height, 4, 3);
        m_presentation.left = (width - w) / 2;
        m_presentation.right = m_presentation.left + w;
    } else if (r > 0.8f) {
        // Too tall, so bars go above and below: 768 x 1366 gives h = 576, from 395 to 971. Ratios
        // between the two limits fill the screen with a slight stretch.
        const int h = MulDiv(width, 3, 4);
        m_presentation.top = (height - h) / 2;
        m_presentation.bottom = m_presentation.top + h;
    }
}

// Returns 0 when no usable mode has exactly this size.
int CQGDisplay::FindBestDepth(int width, int height)
{
    if (!m_video)
        return 0;
    int best = 0;
    for (const VideoMode& mode : m_video->Modes())
        if (mode.width == width && mode.height == height && UsableDepth(mode.bitsPerPixel) &&
            mode.bitsPerPixel > best)
            best = mode.bitsPerPixel;
    return best;
}

int CQGDisplay::ChooseScaledMode(bool only4x3, CQGDisplaySettings& s)
{
    // Must be read first, as s gets the chosen size at the end.
    const bool portraitDesktop = s.screenWidth < s.screenHeight;
    bool non4x3Seen = false;
    int bestWidth = 0, bestHeight = 0, bestDepth = 0;
    const std::vector<VideoMode> modes = m_video ? m_video->Modes() : std::vector<VideoMode>{};
    for (const VideoMode& mode : modes) {
        if (!UsableDepth(mode.bitsPerPixel) || mode.width <= 0 || mode.height <= 0)
            continue;
        if (mode.width < mode.height) {
            // Noted even for modes that are then skipped, since the flag reports what the device
            // offers, not what was picked.
            non4x3Seen = true;
            if (!portraitDesktop)
                continue;
        } else if (!In4x3Band(mode.width, mode.height)) {
            non4x3Seen = true;
            if (only4x3)
                continue;
        }
        if (mode.width > bestWidth || mode.height > bestHeight) {
            bestWidth = mode.width;
            bestHeight = mode.height;
            // The depth must belong to the new size, or the mode set may not exist.
            bestDepth = mode.bitsPerPixel;
        }
        // The same size is often listed at several depths; 16 followed by 32 ends as 32.
        if (mode.width == bestWidth && mode.height == bestHeight && mode.bitsPerPixel > bestDepth)
            bestDepth = mode.bitsPerPixel;
    }
    // With no fitting mode the size is 0 x 0 and the returned depth 0.
    s.screenWidth = bestWidth;
    s.screenHeight = bestHeight;
    s.wideScreenAvailable = non4x3Seen;
    return bestDepth;
}

void CQGDisplay::SetScaledTransforms()
{
    const float L = float(m_screenRect.left), T = float(m_screenRect.top);
    const float R = float(m_screenRect.right), B = float(m_screenRect.bottom);
    const float pl = float(m_presentation.left), pt = float(m_presentation.top);
    const float pw = float(m_presentation.right - m_presentation.left);
    const float ph = float(m_presentation.bottom - m_presentation.top);

    // Maps the screen rectangle to the -1 to 1 range with y turned over: left gives -1, right 1,
    // top 1 and bottom -1. The rectangle must not be empty.
    VideoMatrix projection;
    projection.m[0][0] = 2 / (R - L);
    projection.m[1][1] = 2 / (T - B);
    projection.m[2][2] = 1;
    projection.m[3][0] = (L + R) / (L - R);
    projection.m[3][1] = (B + T) / (B - T);
    projection.m[3][3] = 1;

    VideoMatrix view;
    // The factor is 1 / 1024. With a presentation of 1440 x 1080 at x = 240, logical (512, 384)
    // lands at (960, 540), the middle of a 1920 x 1080 screen.
    view.m[0][0] = pw * 0.0009765625f;
    view.m[1][1] = ph / 768;
    view.m[3][0] = pl;
    view.m[3][1] = pt;

    if (m_video && m_video->IsOpen() && m_direct3DActive) {
        m_video->SetTransform(VideoTransform::Projection, projection);
        m_video->SetTransform(VideoTransform::World, VideoMatrix{});
        m_video->SetTransform(VideoTransform::View, view);
    }
    // The same mapping for code that computes pixels itself, such as ClearScreen; it is set even
    // with no device open.
    m_logicalToScreen = CQGMatrix();
    m_logicalToScreen.Scale(pw / 1024, ph / 768);
    m_logicalToScreen.Translate(pl, pt);
}

QGPoint CQGDisplay::GetCornerIconPosition(int screenWidth) const
{
    const QGRect& p = m_presentation;
    const int W = screenWidth;
    // The screen's top-right corner in logical units, outside 0 to 1024 when there are bars. On
    // 1920 x 1080 with 240 at each side, x = 1024 + 171 = 1195 and y = 0.
    return {1024 + MulDiv(W - p.right, 1024, p.right - p.left), -MulDiv(p.top, 768, p.bottom - p.top)};
}

void CQGDisplay::SetViewTransform(float scaleX, float scaleY, float offsetX, float offsetY, const QGRect& visibleArea)
{
    // From now on VertexFormat picks untransformed vertices, so the device needs its matrices
    // before the next draw, hence the call at the end.
    m_viewTransformOn = true;
    m_visibleArea = visibleArea;
    m_world = VideoMatrix{};
    m_world.m[0][0] = scaleX;
    m_world.m[1][1] = scaleY;
    m_world.m[3][0] = offsetX;
    m_world.m[3][1] = offsetY;
    if (m_direct3DActive)
        SetScaledTransforms();
}
