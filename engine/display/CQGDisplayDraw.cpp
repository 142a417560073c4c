// Drawing onto the screen in both paths: images as textured quads of their tiles (3D) or
// through the software blitter, and the clear, fill and line shapes.
#include "engine/display/CQGDisplay.h"

#include "engine/display/CQGSoftwareDraw.h"
#include "engine/display/ImagePrimitives.h"
#include "platform/MulDiv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using qg::platform::VideoFilter;
using qg::platform::VideoPrimitive;
using qg::platform::VideoTexelFormat;
using qg::platform::VideoTexture;
using qg::platform::VideoVertex;

// A tile's texture on the video device. The device may have been closed and opened since
// the upload (its textures then went with it): the generation tells.
class CQGDeviceTextureRef : public CQGDeviceTexture {
public:
    // The device is held weakly, so a tile left in some image cannot keep a closed device alive;
    // the texture itself belongs to this reference from here on.
    CQGDeviceTextureRef(std::weak_ptr<qg::platform::VideoDevice> device, VideoTexture* texture,
                        uint32_t generation)
        : device(std::move(device)), texture(texture), generation(generation)
    {
    }
    // While the device object exists, the texture is given back through it. Once its last owner
    // has gone, lock() yields null and only the texture object is left to delete.
    ~CQGDeviceTextureRef() override
    {
        if (auto owner = device.lock())
            owner->DestroyTexture(texture);
        else
            delete texture;
    }
    std::weak_ptr<qg::platform::VideoDevice> device;
    VideoTexture* texture;
    // The value of m_deviceGeneration at upload time. UploadTiles compares the two, and a mismatch
    // makes it create and fill the texture anew.
    uint32_t generation;
};

namespace {

VideoTexelFormat ToVideoFormat(CQGTexelFormat format)
{
    switch (format) {
    case CQGTexelFormat::Argb8888: return VideoTexelFormat::Argb8888;
    case CQGTexelFormat::Argb4444: return VideoTexelFormat::Argb4444;
    case CQGTexelFormat::Rgb565: return VideoTexelFormat::Rgb565;
    }
    // Reached only for a value outside the enumerators, as the switch returns for each of them.
    return VideoTexelFormat::Argb8888;
}

// The D3D colour 0xAARRGGBB of red | green << 8 | blue << 16.
uint32_t ToDeviceColour(uint32_t colour)
{
    // 0x00112233 becomes 0x00332211: the outer bytes change places and green stays. The top byte
    // comes out as zero, so callers OR in their own alpha.
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

// Starts from a copy of the previous vertex, so fields that are not interpolated, such as rhw,
// keep its value. That holds for the quads here, whose corners all share one rhw.
VideoVertex LerpVertex(const VideoVertex& previous, const VideoVertex& current, float f)
{
    VideoVertex out = previous;
    out.x = Lerp(previous.x, current.x, f);
    out.y = Lerp(previous.y, current.y, f);
    out.u = Lerp(previous.u, current.u, f);
    out.v = Lerp(previous.v, current.v, f);
    // Colour is blended channel by channel, since the packed value would carry between bytes.
    // Quads from FillQuadVertices have one colour on all corners and skip this.
    if (previous.diffuse != current.diffuse) {
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float a = float(previous.diffuse >> shift & 0xFF);
            const float b = float(current.diffuse >> shift & 0xFF);
            // Rounded to nearest: 0 and 255 at f = 0.5 give 127.5, stored as 128. The clamp keeps
            // a rounding overshoot from spilling into the next channel.
            c |= uint32_t(std::lround(std::clamp(Lerp(a, b, f), 0.0f, 255.0f))) << shift;
        }
        out.diffuse = c;
    }
    return out;
}

// One Sutherland-Hodgman pass: keeps the part of the polygon on the inside of one bound.
void ClipAgainst(std::vector<VideoVertex>& polygon, bool xAxis, bool lower, float bound)
{
    // An earlier pass may have emptied the polygon, and back() below needs at least one vertex.
    if (polygon.size() < 2)
        return;
    std::vector<VideoVertex> out;
    out.reserve(polygon.size() + 2);
    auto coordinate = [xAxis](const VideoVertex& v) { return xAxis ? v.x : v.y; };
    // The lower bound is inclusive and the upper exclusive, like the half-open rectangles. A
    // vertex right on the upper bound counts as outside, but the crossing point added for its edge
    // lands on that same bound.
    auto inside = [&](const VideoVertex& v) { return lower ? coordinate(v) >= bound : coordinate(v) < bound; };
    // Beginning with the last vertex makes the closing edge, last to first, the first one tested.
    const VideoVertex* previous = &polygon.back();
    for (const VideoVertex& current : polygon) {
        const bool previousIn = inside(*previous), currentIn = inside(current);
        if (previousIn != currentIn) {
            // The divisor cannot be zero: one end is inside and the other is not, so their
            // coordinates differ. From x = -10 to x = 30 against bound 0, f = 10 / 40 = 0.25.
            const float f = (bound - coordinate(*previous)) / (coordinate(current) - coordinate(*previous));
            out.push_back(LerpVertex(*previous, current, f));
        }
        // The crossing point goes in before the current vertex, which keeps the order around the
        // outline that the next pass and the triangle fan rely on.
        if (currentIn)
            out.push_back(current);
        previous = &current;
    }
    polygon.swap(out);
}

} // namespace

// Untransformed vertices pass through the matrices given to the device by SetScaledTransforms;
// transformed ones are final screen pixels. Each draw must use this format for the vertices it put
// in m_quad.
uint32_t CQGDisplay::VertexFormat() const
{
    return (m_scaled || m_viewTransformOn) ? qg::platform::kVertexUntransformed
                                           : qg::platform::kVertexTransformed;
}

float CQGDisplay::VertexRhw() const
{
    return m_scaled ? 0.0f : 1.0f;
}

// Writes the shared m_quad, which holds a single quad: it must be drawn or copied before the next
// call overwrites it.
void CQGDisplay::FillQuadVertices(const CQGVector2 corners[4], uint32_t colour, float u0, float v0,
                                  float u1, float v1)
{
    // Corner order of a strip: top-left, bottom-left, top-right, bottom-right.
    const float us[4] = {u0, u0, u1, u1};
    const float vs[4] = {v0, v1, v0, v1};
    for (int i = 0; i < 4; ++i) {
        VideoVertex& v = m_quad[i];
        v = VideoVertex{};
        // Direct3D's rasteriser puts pixel centres on whole coordinates, so the half pixel lines
        // texels up with pixels. A quad from 0 to 64 becomes -0.5 to 63.5, and pixel 0 then
        // samples the centre of texel 0 instead of the border between two texels.
        v.x = corners[i].x - 0.5f;
        v.y = corners[i].y - 0.5f;
        v.rhw = VertexRhw();
        v.diffuse = colour;
        v.u = us[i];
        v.v = vs[i];
    }
}

void CQGDisplay::FillColourQuadVertices(uint32_t colour, float left, float top, float right, float bottom)
{
    const CQGVector2 corners[4] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
    FillQuadVertices(corners, colour, 0, 0, 1, 1);
}

// Makes each tile of the image resident on the current device, leaving those already there alone.
// On false some tiles may be done and others not, so the caller has to mark the textures invalid.
bool CQGDisplay::UploadTiles(CQGImage* image)
{
    if (!image->texturesValid && !image->CreateTextures(m_textureFormat))
        return false;
    const auto uploaded = [this](const CQGImageTextures* tile) {
        // The pointer is null for a tile never uploaded; a texture from an earlier opening of the
        // device has another generation and counts as missing too.
        auto* ref = static_cast<CQGDeviceTextureRef*>(tile->deviceTexture.get());
        return ref && ref->generation == m_deviceGeneration;
    };
    // A tile's texels go once the device holds them (else every picture stays in memory twice
    // beside its pixels); a new device, after a display switch, has them made again.
    for (const CQGImageTextures* tile = image->tiles; tile; tile = tile->next)
        if (!uploaded(tile) && tile->surface.texels.empty()) {
            // The call takes the whole image, so one is enough for all its tiles. The walk then
            // stops, as the list it was following may have been rebuilt.
            if (!image->CreateTextures(m_textureFormat))
                return false;
            break;
        }
    for (CQGImageTextures* tile = image->tiles; tile; tile = tile->next) {
        if (uploaded(tile))
            continue;
        // The stale reference goes first, so the old texture is released before its replacement is
        // requested.
        tile->deviceTexture.reset();
        CQGTextureSurface& s = tile->surface;
        VideoTexture* texture = m_video->CreateTexture(ToVideoFormat(s.format), s.width, s.height);
        if (!texture)
            return false;
        // Ownership passes to the tile before the texels are copied, so a failing UpdateTexture
        // leaks nothing.
        tile->deviceTexture = std::make_unique<CQGDeviceTextureRef>(m_video, texture, m_deviceGeneration);
        if (!m_video->UpdateTexture(texture, s.texels.data(), s.pitch))
            return false;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        // The empty vector is also the sign, tested above, that the texels must be made again for
        // a new device.
        std::vector<uint8_t>().swap(s.texels);
    }
    return true;
}

// Does not compare generations, so UploadTiles must have succeeded on the current device
// beforehand. A null tile or one without a texture gives false.
bool CQGDisplay::SetTileTexture(const CQGImageTextures* tile)
{
    auto* ref = tile ? static_cast<CQGDeviceTextureRef*>(tile->deviceTexture.get()) : nullptr;
    return ref && m_video->SetTexture(ref->texture);
}

// The matrix works on coordinates relative to the top-left of sourceRect, not of the image: the
// first source pixel is its origin. False means nothing or only some of the tiles were drawn.
bool CQGDisplay::DrawImageToScreen(const CQGMatrix& matrix, CQGImage* image, const QGRect& sourceRect,
                                   int alpha, const QGRect* clip)
{
    if (!image || image->width == 0 || image->height == 0)
        return false;
    if (!m_direct3DActive) {
        if (!m_drawTarget)
            return false;
        // The software copy is made on first use and kept until something marks it invalid.
        if (!image->softwareCopyValid && !image->CreateSoftwareCopy())
            return false;
        return BlitImage(image, sourceRect, &matrix, alpha, clip, m_drawTarget, m_drawPitch, false);
    }
    if (!HasDevice())
        return false;
    if (!UploadTiles(image)) {
        // A tile whose upload failed can already hold a texture of this generation and would pass
        // as uploaded. Clearing the flag sends the next draw through CreateTextures first.
        image->texturesValid = 0;
        return false;
    }

    // Linear sampling is only for pictures that are not shown pixel for pixel; point sampling
    // keeps the others sharp and is the state restored afterwards.
    const bool filter = matrix.NeedsFiltering() || m_scaled;
    if (filter)
        m_video->SetFilter(VideoFilter::Linear);
    // Without this, a picture reaching past the logical screen would show in the bars around the
    // presentation rectangle.
    if (m_scaled && !clip)
        clip = &kLogicalScreenRect;
    const uint32_t vertexFormat = VertexFormat();
    // White leaves the texture's own colours unchanged when multiplied, so only the alpha acts:
    // 128 gives 0x80FFFFFF.
    const uint32_t colour = uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFF;
    bool ok = true;
    for (CQGImageTextures* tile = image->tiles; tile && ok; tile = tile->next) {
        const QGRect part = IntersectRect(sourceRect, tile->rect);
        if (IsEmptyRect(part))
            continue;
        // For source columns 200 to 300 and a tile covering 256 to 512, part is 256 to 300 and
        // local is 56 to 100. With a texture 256 wide, u then runs from 0 to 44 / 256.
        const QGRect local{part.left - sourceRect.left, part.top - sourceRect.top,
                           part.right - sourceRect.left, part.bottom - sourceRect.top};
        const CQGVector2 corners[4] = {
            matrix.TransformPoint(float(local.left), float(local.top)),
            matrix.TransformPoint(float(local.left), float(local.bottom)),
            matrix.TransformPoint(float(local.right), float(local.top)),
            matrix.TransformPoint(float(local.right), float(local.bottom)),
        };
        // Divided by the texture's size rather than the tile's, as the texture may be larger than
        // the part of the picture it holds.
        const float tw = float(tile->textureWidth), th = float(tile->textureHeight);
        FillQuadVertices(corners, colour, float(part.left - tile->rect.left) / tw,
                         float(part.top - tile->rect.top) / th, float(part.right - tile->rect.left) / tw,
                         float(part.bottom - tile->rect.top) / th);
        // Three outcomes: a tile outside the clip is skipped, one wholly inside goes out as a
        // plain strip, and only one crossing the border pays for polygon clipping.
        bool partly = false;
        if (clip) {
            QGRect bounds;
            float minX = 0, minY = 0;
            // The box around the transformed tile is enough for a rotated one as well: if the box
            // lies inside the clip, so does the quad.
            matrix.TransformRect(local, bounds, minX, minY);
            const QGRect visible = IntersectRect(bounds, *clip);
            if (IsEmptyRect(visible))
                continue;
            partly = !(visible == bounds);
        }
        auto* ref = static_cast<CQGDeviceTextureRef*>(tile->deviceTexture.get());
        if (!ref || !m_video->SetTexture(ref->texture)) {
            ok = false;
            break;
        }
        ok = partly ? DrawClippedQuad(*clip, vertexFormat)
                    : m_video->DrawPrimitive(VideoPrimitive::TriangleStrip, vertexFormat, m_quad, 4);
    }
    // The loop above breaks instead of returning, so a failed tile still gets here and linear
    // filtering does not leak into later draws.
    if (filter)
        m_video->SetFilter(VideoFilter::Point);
    if (!ok)
        image->texturesValid = 0;
    return ok;
}

// Takes its corners from m_quad, so FillQuadVertices must have run for this tile. Cutting a convex
// quad by four straight bounds leaves it convex, with at most eight corners, which is why a fan
// can draw it.
bool CQGDisplay::DrawClippedQuad(const QGRect& clip, uint32_t vertexFormat)
{
    // Strip order to polygon order: top-left, bottom-left, bottom-right, top-right.
    std::vector<VideoVertex> polygon{m_quad[0], m_quad[1], m_quad[3], m_quad[2]};
    ClipAgainst(polygon, true, true, float(clip.left));
    ClipAgainst(polygon, false, true, float(clip.top));
    ClipAgainst(polygon, true, false, float(clip.right));
    ClipAgainst(polygon, false, false, float(clip.bottom));
    // Clipped away completely is a success with nothing to draw; false would make
    // DrawImageToScreen throw the image's textures away.
    if (polygon.size() < 3)
        return true;
    return m_video->DrawPrimitive(VideoPrimitive::TriangleFan, vertexFormat, polygon.data(),
                                  int(polygon.size()));
}

// The observer is told before any device or target check, in logical coordinates and with the
// colour as passed.
void CQGDisplay::ClearScreen(uint32_t colour, const QGRect* rect)
{
    if (m_drawObserver) {
        CQGDrawCall call;
        call.kind = CQGDrawCall::Kind::Clear;
        call.rect = rect ? *rect : kLogicalScreenRect;
        call.colour = colour;
        m_drawObserver(call);
    }
    if (m_direct3DActive) {
        if (!HasDevice())
            return;
        const uint32_t argb = 0xFF000000u | ToDeviceColour(colour);
        // A device clear takes target pixels and ignores the matrices, so the corners are mapped
        // by hand. With a 2048 x 1536 presentation at the origin, 100 to 200 becomes 200 to 400. A
        // null rectangle here clears the presentation area and leaves the bars.
        if (m_scaled) {
            const QGRect logical = rect ? *rect : kLogicalScreenRect;
            const CQGVector2 a = m_logicalToScreen.TransformPoint(float(logical.left), float(logical.top));
            const CQGVector2 b = m_logicalToScreen.TransformPoint(float(logical.right), float(logical.bottom));
            const qg::platform::VideoRect r{int(a.x), int(a.y), int(b.x), int(b.y)};
            m_video->Clear(argb, &r);
        } else if (rect) {
            const qg::platform::VideoRect r{rect->left, rect->top, rect->right, rect->bottom};
            m_video->Clear(argb, &r);
        } else {
            m_video->Clear(argb, nullptr);
        }
        return;
    }
    if (!m_drawTarget)
        return;
    // The software path writes straight into memory, so a rectangle beyond the logical screen must
    // be cut first or it would write outside the buffer.
    const QGRect r = IntersectRect(rect ? *rect : kLogicalScreenRect, kLogicalScreenRect);
    if (IsEmptyRect(r))
        return;
    // Fill colours are red in the low byte; pixels keep blue there.
    const uint32_t pixel = (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16;
    // Four bytes per pixel; the offset is widened before multiplying so it is not computed in int.
    imgprim::FillColourChannels(m_drawTarget + ptrdiff_t(r.top) * m_drawPitch + ptrdiff_t(r.left) * 4, m_drawPitch,
                                r.right - r.left, r.bottom - r.top, pixel);
}

// Blends one colour over the rectangle. The observer gets alpha as passed, while the drawing below
// uses it limited to 0 to 255.
void CQGDisplay::FillRectAlpha(int alpha, const QGRect& rect, uint32_t colour)
{
    if (m_drawObserver) {
        CQGDrawCall call;
        call.kind = CQGDrawCall::Kind::Fill;
        call.alpha = alpha;
        call.rect = rect;
        call.colour = colour;
        m_drawObserver(call);
    }
    alpha = std::clamp(alpha, 0, 255);
    if (m_direct3DActive) {
        if (!HasDevice())
            return;
        FillColourQuadVertices(uint32_t(alpha) << 24 | ToDeviceColour(colour & 0xFFFFFF), float(rect.left),
                               float(rect.top), float(rect.right), float(rect.bottom));
        m_video->SetAlphaBlend(true);
        // Without a texture the vertex colour alone decides the result; a texture left from an
        // earlier image would otherwise show through.
        m_video->SetTexture(nullptr);
        m_video->DrawPrimitive(VideoPrimitive::TriangleStrip, VertexFormat(), m_quad, 4);
        m_video->SetAlphaBlend(false);
        return;
    }
    if (!m_drawTarget)
        return;
    const QGRect r = IntersectRect(rect, kLogicalScreenRect);
    if (IsEmptyRect(r))
        return;
    // The colour at alpha, added to blue, green, red as laid out in memory.
    uint32_t add = 0;
    // Multiplying the colour once here spares the pixel loop that work. A channel of 200 at alpha
    // 128 adds MulDiv(200, 128, 255) = 100, and 127 is passed on as the share for the old pixel.
    // Black adds nothing.
    if (colour & 0xFFFFFF)
        add = uint32_t(qg::platform::MulDiv(int(colour >> 16 & 0xFF), alpha, 255)) |
              uint32_t(qg::platform::MulDiv(int(colour >> 8 & 0xFF), alpha, 255)) << 8 |
              uint32_t(qg::platform::MulDiv(int(colour & 0xFF), alpha, 255)) << 16;
    imgprim::DimPixels(m_drawTarget + ptrdiff_t(r.top) * m_drawPitch + ptrdiff_t(r.left) * 4, m_drawPitch,
                       r.right - r.left, r.bottom - r.top, 255 - alpha, add);
}

VideoTexture* CQGDisplay::CreateLineTexture(uint32_t colour, int rows)
{
    const bool full = m_textureFormat.hasArgb8888;
    VideoTexture* texture = m_video->CreateTexture(full ? VideoTexelFormat::Argb8888 : VideoTexelFormat::Argb4444,
                                                   64, 64);
    if (!texture)
        return nullptr;
    const int bytes = full ? 4 : 2;
    const int pitch = 64 * bytes;
    std::vector<uint8_t> texels(size_t(pitch) * 64, 0);
    const uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
    for (int y = 0; y < rows && y < 64; ++y) {
        const bool edge = y == 0 || y == rows - 1;
        uint8_t* row = texels.data() + size_t(y) * pitch;
        for (int x = 0; x < 64; ++x) {
            if (full) {
                // Edge rows keep the line's colour and drop only the alpha, so linear filtering
                // fades the border without darkening it.
                const uint32_t texel = (edge ? 0u : 0xFF000000u) | r << 16 | g << 8 | b;
                std::memcpy(row + x * 4, &texel, 4);
            } else {
                // Keeps the upper four bits of each channel, so 0xAB becomes 0xA.
                const uint16_t texel = uint16_t((edge ? 0 : 0xF000) | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
                std::memcpy(row + x * 2, &texel, 2);
            }
        }
    }
    if (!m_video->UpdateTexture(texture, texels.data(), pitch)) {
        // Nothing else refers to the texture yet, so it has to be destroyed here.
        m_video->DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

bool CQGDisplay::DrawLine(const CQGVector2& start, const CQGVector2& end, uint32_t colour, int alpha,
                          int width)
{
    if (m_drawObserver) {
        CQGDrawCall call;
        call.kind = CQGDrawCall::Kind::Line;
        call.alpha = alpha;
        call.colour = colour;
        call.from = start;
        call.to = end;
        call.width = width;
        m_drawObserver(call);
    }
    const float dx = end.x - start.x, dy = end.y - start.y;
    // The test below is written as a negation so that a NaN length, for which each comparison is
    // false, is refused as well.
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction: nothing to draw.
    if (!(length > 0))
        return false;
    if (m_direct3DActive) {
        if (!HasDevice())
            return false;
        // The texture has 64 rows: two transparent edge rows and at most 62 of colour.
        width = std::clamp(width, 0, 62);
        // Width fits the top byte after the clamp. Alpha is not in the key, because the vertex
        // colour applies it and one texture serves every opacity.
        const uint32_t key = uint32_t(width) << 24 | (colour & 0xFFFFFF);
        // Indexing inserts a null entry for a new key; it is erased again on failure, so a later
        // call retries and no null stays in the cache.
        VideoTexture*& texture = m_lineTextures[key];
        if (!texture)
            texture = CreateLineTexture(colour, width + 2);
        if (!texture) {
            m_lineTextures.erase(key);
            return false;
        }
        const float half = float(width + 2) / 2;
        const float nx = dy / length * half, ny = -dx / length * half;
        const CQGVector2 corners[4] = {{start.x + nx, start.y + ny},
                                       {start.x - nx, start.y - ny},
                                       {end.x + nx, end.y + ny},
                                       {end.x - nx, end.y - ny}};
        // Stops the texture at the last used row: width 2 uses 4 of 64 rows, 0.0625. The same
        // value serves for u, where it makes no difference because all columns are alike.
        const float extent = float(width + 2) / 64;
        FillQuadVertices(corners, uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFF, 0, 0, extent, extent);
        m_video->SetAlphaBlend(true);
        m_video->SetFilter(VideoFilter::Linear);
        m_video->SetTexture(texture);
        const bool ok = m_video->DrawPrimitive(VideoPrimitive::TriangleStrip, VertexFormat(), m_quad, 4);
        m_video->SetAlphaBlend(false);
        m_video->SetFilter(VideoFilter::Point);
        return ok;
    }
    width = std::max(width, 1);
    const uint32_t key = uint32_t(std::min(width, 255)) << 24 | (colour & 0xFFFFFF);
    // Lines in software are stretched from a cached image 64 wide, owned by this map as a raw
    // pointer and deleted in ReleaseLineCaches.
    CQGImage*& image = m_lineImages[key];
    if (!image) {
        image = new CQGImage;
        image->width = 64;
        image->height = width;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        if (!image->pixels) {
            delete image;
            m_lineImages.erase(key);
            return false;
        }
        image->Clear((colour & 0xFFFFFF) | 0xFF000000u);
    }
    CQGMatrix matrix;
    // The order matters: the strip is centred on its axis and stretched (length 128 scales by 2)
    // before it turns, so it rotates about the line's start, and only then moves into place.
    matrix.Translate(0, -float(width) / 2);
    matrix.Scale(length / 64, 1);
    matrix.Rotate(-std::atan2(dy, dx));
    matrix.Translate(start.x, start.y);
    return DrawImageToScreen(matrix, image, QGRect{0, 0, 64, width}, alpha, nullptr);
}

// Textures are handed back through m_video, so this has to run while the device is still held.
// Both maps end empty and refill on demand.
void CQGDisplay::ReleaseLineCaches()
{
    for (auto& [key, texture] : m_lineTextures)
        if (m_video)
            m_video->DestroyTexture(texture);
    m_lineTextures.clear();
    for (auto& [key, image] : m_lineImages)
        delete image;
    m_lineImages.clear();
}
