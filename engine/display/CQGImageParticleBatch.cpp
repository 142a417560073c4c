// The particle batch kept in an image: frame corners and rects of the sheet, and the vertex
// array that grows by doubling and is kept between frames.
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"

#include <algorithm>
#include <cstring>

using qg::platform::VideoVertex;

namespace {

constexpr int kVerticesPerParticle = 6;
// Bounds the first allocation to 65536 particles: 393216 vertices of 32 bytes, about 12.6 million
// bytes.
constexpr int kMaxInitialParticles = 1 << 16;

CQGDisplay* ActiveDisplay() { return CQGDisplay::Current(); }

VideoVertex* Vertices(CQGImage* image)
{
    // The array is raw storage of 32-byte vertices (see ReplaceVertices).
    return reinterpret_cast<VideoVertex*>(image->particleVertices);
}

// A new zeroed array of room vertices with the first keep vertices of the old one.
void ReplaceVertices(CQGImage* image, int room, int keep)
{
    // The array is allocated as bytes and read back as vertices, so a change of the vertex size
    // must be noticed here.
    static_assert(sizeof(VideoVertex) == 32);
    auto* fresh = new uint8_t[size_t(room) * sizeof(VideoVertex)]();
    if (image->particleVertices && keep > 0)
        std::memcpy(fresh, image->particleVertices, size_t(keep) * sizeof(VideoVertex));
    // The old array may go only after the copy above, and keep must not exceed the old room.
    // Pointers from Vertices are stale from here on.
    delete[] image->particleVertices;
    image->particleVertices = fresh;
    image->particleVertexRoom = room;
}

// The tile holding the sheet's origin: the batch samples only that one.
const CQGImageTextures* FirstTile(const CQGImage* image)
{
    // Falls back to the head of the list when no tile starts at the origin, and to null when there
    // are no tiles.
    for (const CQGImageTextures* tile = image->tiles; tile; tile = tile->next)
        if (tile->rect.left == 0 && tile->rect.top == 0)
            return tile;
    return image->tiles;
}

} // namespace

void CQGImage::InitParticleBatch(CQGImage* image, int columns, int rows, int particles)
{
    if (!image)
        return;
    // Frames are laid out only while there is no vertex room, so a later call with other columns
    // or rows changes nothing but the room. A call with 0 particles leaves the room at 0, and the
    // next one lays them out again.
    if (image->particleVertexRoom == 0) {
        columns = std::max(columns, 1);
        rows = std::max(rows, 1);
        const int frameWidth = std::max(CQGImage::FrameExtent(image->width, columns), 0);
        const int frameHeight = std::max(CQGImage::FrameExtent(image->height, rows), 0);
        const int count = columns * rows;
        delete[] image->particleFrameCorners;
        delete[] image->particleFrameRects;
        image->particleFrameCount = count;
        image->particleFrameCorners = new float[size_t(count) * 8];
        image->particleFrameRects = new float[size_t(count) * 4];
        const float w = float(frameWidth), h = float(frameHeight);
        for (int i = 0; i < count; ++i) {
            // Corners run top left, bottom left, bottom right, top right, relative to the frame's
            // own origin.
            const float corners[8] = {0, 0, 0, h, w, h, w, 0};
            std::memcpy(image->particleFrameCorners + i * 8, corners, sizeof corners);
            // Frames lie 2 pixels apart on the sheet. With 4 columns and frames of 30 x 30, frame
            // 5 is column 1, row 1, and gets the rect 32, 32, 62, 62.
            const float left = float((i % columns) * (frameWidth + 2));
            const float top = float((i / columns) * (frameHeight + 2));
            float* r = image->particleFrameRects + i * 4;
            r[0] = left;
            r[1] = top;
            r[2] = left + w;
            r[3] = top + h;
        }
        // The rects are still in sheet pixels; BeginParticleBatch turns them into texture
        // coordinates.
        image->particleFramesReady = 0;
    }
    // Content can ask for any number; past this the batch grows by doubling as it fills.
    const int wanted = std::clamp(particles, 0, kMaxInitialParticles) * kVerticesPerParticle;
    // The array only grows here, and nothing in it is kept, so this belongs before a batch is
    // filled.
    if (image->particleVertexRoom < wanted)
        ReplaceVertices(image, wanted, 0);
}

// Starts an empty batch once the image has what the current mode draws from: textures under
// Direct3D, otherwise the software copy, also when there is no display. False means that could not
// be made, and the old count then stays.
bool CQGImage::BeginParticleBatch(CQGImage* image)
{
    if (!image)
        return false;
    CQGDisplay* display = ActiveDisplay();
    if (display && display->m_direct3DActive) {
        if (!image->texturesValid && !image->CreateTextures(display->m_textureFormat))
            return false;
    } else if (!image->softwareCopyValid && !image->CreateSoftwareCopy()) {
        return false;
    }
    image->particleVertexCount = 0;
    // The division happens in place, so the flag must stop a second one. On a texture 256 wide,
    // left 32 becomes 0.125. Without a usable tile the rects stay in pixels and the next call
    // tries again.
    if (!image->particleFramesReady && image->particleFrameRects) {
        const CQGImageTextures* tile = FirstTile(image);
        if (tile && tile->textureWidth > 0 && tile->textureHeight > 0) {
            const float tw = float(tile->textureWidth), th = float(tile->textureHeight);
            for (int i = 0; i < image->particleFrameCount; ++i) {
                float* r = image->particleFrameRects + i * 4;
                r[0] /= tw;
                r[1] /= th;
                r[2] /= tw;
                r[3] /= th;
            }
            image->particleFramesReady = 1;
        }
    }
    return true;
}

// Appends one frame as six vertices; a frame number outside the sheet is ignored. Colour 0x112233
// with alpha 255 becomes diffuse 0xFF332211.
void CQGImage::AddParticleQuad(uint32_t colour, const CQGMatrix& matrix, CQGImage* image, int frame, int alpha)
{
    if (!image || frame < 0 || frame >= image->particleFrameCount || !image->particleFrameCorners)
        return;
    // Room doubles, from 6 to 12 for example, and starts at 6 when it was 0. This must come before
    // the write pointer is taken, as the array moves.
    if (image->particleVertexCount + kVerticesPerParticle > image->particleVertexRoom)
        ReplaceVertices(image, std::max(image->particleVertexRoom * 2, kVerticesPerParticle),
                        image->particleVertexCount);

    const float* c = image->particleFrameCorners + frame * 8;
    CQGVector2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = matrix.TransformPoint(c[i * 2], c[i * 2 + 1]);
        // Older Direct3D needs this half-pixel shift to line texels up with pixel centres: a
        // corner at (10, 20) goes out as (9.5, 19.5).
        p[i].x -= 0.5f;
        p[i].y -= 0.5f;
    }
    const float* r = image->particleFrameRects + frame * 4;
    const float left = r[0], top = r[1], right = r[2], bottom = r[3];
    const CQGDisplay* display = ActiveDisplay();
    const float rhw = display && display->m_scaled ? 0.0f : 1.0f;
    // The device wants alpha, red, green, blue from the top byte down; content colours hold
    // red in the low byte.
    const uint32_t diffuse = uint32_t(std::clamp(alpha, 0, 255)) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) |
                             (colour >> 16 & 0xFF);

    // Two triangles: C1 C0 C3 and C2 C1 C3.
    struct Corner {
        int point;
        float u, v;
    };
    // Each corner number must keep its own texture corner. Both triangles wind the same way, so
    // culling would treat them alike.
    const Corner order[kVerticesPerParticle] = {{1, left, bottom}, {0, left, top},     {3, right, top},
                                                {2, right, bottom}, {1, left, bottom}, {3, right, top}};
    VideoVertex* out = Vertices(image) + image->particleVertexCount;
    for (const Corner& k : order) {
        *out = VideoVertex{};
        out->x = p[k.point].x;
        out->y = p[k.point].y;
        out->z = 0;
        out->rhw = rhw;
        out->diffuse = diffuse;
        out->u = k.u;
        out->v = k.v;
        ++out;
    }
    image->particleVertexCount += kVerticesPerParticle;
}

// An empty batch counts as success even without a display. The count is not cleared here, which is
// left to BeginParticleBatch.
bool CQGImage::DrawParticleBatch(const QGRect* clip, CQGImage* image, int destinationBlend)
{
    if (!image || image->particleVertexCount == 0)
        return true;
    CQGDisplay* display = ActiveDisplay();
    if (!display)
        return false;
    return display->DrawParticleBatch(image, clip, destinationBlend);
}
