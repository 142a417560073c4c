// Drawing an image's particle batch on the 3D path: one texture, one triangle list.
#include "engine/display/CQGDisplay.h"
#include "platform/MulDiv.h"

using qg::platform::VideoDestinationBlend;
using qg::platform::VideoFilter;
using qg::platform::VideoMatrix;
using qg::platform::VideoPrimitive;
using qg::platform::VideoRect;
using qg::platform::VideoTransform;
using qg::platform::VideoVertex;

namespace {

constexpr int kBlendOne = 2;
constexpr int kBlendInverseSourceAlpha = 6;

// CreateTextures puts each new tile at the head of the list, so the tile at 0,0, made first, ends
// up last and has to be searched for. With no such tile the head is returned, which is null for an
// empty list.
const CQGImageTextures* TileAtOrigin(const CQGImage* image)
{
    for (const CQGImageTextures* tile = image->tiles; tile; tile = tile->next)
        if (tile->rect.left == 0 && tile->rect.top == 0)
            return tile;
    return image->tiles;
}

// Maps target pixels of the viewport back onto themselves, so that the viewport only bounds.
VideoMatrix ViewportProjection(const VideoRect& v)
{
    // Width and height must not be zero, since both are divisors. With left 100 and width 200, x =
    // 100 gives 1 - 2 = -1 and x = 300 gives 3 - 2 = 1; y runs the other way, from 1 at the top to
    // -1 at the bottom.
    const float X = float(v.left), Y = float(v.top), W = float(v.Width()), H = float(v.Height());
    VideoMatrix m;
    m.m[0][0] = 2 / W;
    m.m[1][1] = -2 / H;
    m.m[2][2] = 1;
    m.m[3][0] = -(W + 2 * X) / W;
    m.m[3][1] = (H + 2 * Y) / H;
    m.m[3][3] = 1;
    return m;
}

} // namespace

bool CQGDisplay::DrawParticleBatch(CQGImage* image, const QGRect* clip, int destinationBlend)
{
    // Nothing to draw counts as success, so the caller doesn't take an empty batch for a device
    // failure.
    if (!image || image->particleVertexCount == 0)
        return true;
    if (!m_direct3DActive || !HasDevice())
        return false;
    if (!UploadTiles(image) || !SetTileTexture(TileAtOrigin(image))) {
        image->texturesValid = 0;
        return false;
    }

    const uint32_t vertexFormat = VertexFormat();
    const bool untransformed = vertexFormat == qg::platform::kVertexUntransformed;
    VideoRect savedViewport;
    VideoMatrix savedProjection;
    if (clip) {
        VideoRect viewport{clip->left, clip->top, clip->right, clip->bottom};
        if (untransformed) {
            // The clip is on the logical screen; the viewport is in presentation pixels.
            const QGRect& p = m_presentation;
            const int pw = p.right - p.left, ph = p.bottom - p.top;
            // The size is scaled separately and added to the scaled corner. With a presentation
            // 1280 wide starting at 0, a clip from 512 to 768 gives left 640, width 320 and right
            // 960.
            viewport.left = qg::platform::MulDiv(clip->left, pw, 1024) + p.left;
            viewport.top = qg::platform::MulDiv(clip->top, ph, 768) + p.top;
            viewport.right = viewport.left + qg::platform::MulDiv(clip->right - clip->left, pw, 1024);
            viewport.bottom = viewport.top + qg::platform::MulDiv(clip->bottom - clip->top, ph, 768);
        }
        // This test stands before the first change of device state, so returning here leaves
        // nothing to restore, and ViewportProjection never divides by zero.
        if (viewport.Width() <= 0 || viewport.Height() <= 0)
            return true; // nothing of the batch can show
        savedViewport = m_video->Viewport();
        m_video->SetViewport(viewport);
        if (untransformed) {
            savedProjection = m_video->Transform(VideoTransform::Projection);
            m_video->SetTransform(VideoTransform::Projection, ViewportProjection(viewport));
        }
    }

    m_video->SetFilter(VideoFilter::Linear);
    m_video->SetAlphaBlend(true);
    // The inverse source alpha blend is taken as the resting state: it is set again below only
    // when this call asked for another value.
    const bool blendChanged = destinationBlend != kBlendInverseSourceAlpha;
    if (blendChanged)
        m_video->SetDestinationBlend(destinationBlend == kBlendOne ? VideoDestinationBlend::One
                                                                   : VideoDestinationBlend::InverseSourceAlpha);

    const auto* vertices = reinterpret_cast<const VideoVertex*>(image->particleVertices);
    // The result is kept, not returned at once, because viewport, projection, filter and blending
    // must be put back after a failed draw too.
    const bool ok = m_video->DrawPrimitive(VideoPrimitive::TriangleList, vertexFormat, vertices,
                                           image->particleVertexCount);

    if (clip) {
        m_video->SetViewport(savedViewport);
        if (untransformed)
            m_video->SetTransform(VideoTransform::Projection, savedProjection);
    }
    m_video->SetFilter(VideoFilter::Point);
    m_video->SetAlphaBlend(false);
    if (blendChanged)
        m_video->SetDestinationBlend(VideoDestinationBlend::InverseSourceAlpha);
    if (!ok)
        image->texturesValid = 0;
    return ok;
}
