/*
 * Keeps a picture's pixels and builds from them the forms that are drawn: a list of texture tiles
 * or a 32-bit software copy. Width, height and depth must be set before AllocatePixels, which
 * derives the stride from them. ConvertPixelRows does the depth conversion for tiles, software
 * copy and image-to-image copies alike. The copying methods and Clear drop the derived forms
 * before they touch the pixels, so that the next build starts from the new content. Unless
 * keepBothForms is set, building one form frees the other.
 */
#include "engine/display/CQGImage.h"

#include "engine/display/CQGImageRegistry.h"
#include "engine/display/ImagePrimitives.h"
#include "engine/display/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;

// Doubles from the minimum until the rest is covered or the maximum reached: with limits 8 and
// 256, 100 gives 128 and 300 gives 256, leaving 44 for the next tile. The minimum must be above 0,
// or the doubling would never end.
int PowerOfTwoCover(int remaining, int minimum, int maximum)
{
    int size = minimum;
    while (size < remaining && size < maximum)
        size *= 2;
    return std::min(size, maximum);
}

bool IsPowerOfTwo(int v)
{
    // v & (v - 1) clears the lowest set bit, so only a power of two leaves 0: 8 & 7 is 0, 12 & 11
    // is 8.
    return v > 0 && (v & (v - 1)) == 0;
}

uint8_t Saturate(float v)
{
    // Written as a negated comparison so that NaN also ends as 0 and never reaches the conversion
    // to an integer.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return uint8_t(std::floor(v + 0.5f));
}

} // namespace

bool CQGTextureSurface::Create(CQGTexelFormat f, int w, int h, bool m)
{
    format = f;
    width = w;
    height = h;
    managed = m;
    // Bytes per row, without padding: 64 texels of 16 bits make 128.
    pitch = w * TexelBits(f) / 8;
    try {
        texels.assign(size_t(pitch) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as false, not as an exception, so CreateTextureTile
        // can delete the tile and give up.
        texels.clear();
        return false;
    }
    return true;
}

void ConvertPixelRows(int sourceDepth, int targetBits, uint8_t* target, const CQGImage* image,
                      const uint8_t* source, int sourceStride, int targetStride, int width,
                      int rows, bool alphaFormat)
{
    // 8-bit sources are not converted and the target stays as it was, so callers that need defined
    // content must clear it themselves.
    if (sourceDepth == 8 || width <= 0 || rows <= 0)
        return;
    // The key belongs to the image passed in, which for CopyFromImageAt and
    // CopyFromImageTransformed is the target, not the source. Only the low 24 bits are compared.
    const bool keyed = image && image->hasColourKey;
    const uint32_t key = image ? image->colourKey & 0xFFFFFF : 0;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        auto* t16 = reinterpret_cast<uint16_t*>(t);
        // Equal depths are copied byte for byte, so a colour key has no effect here. Pairs of
        // depths without a branch, such as 32 to 24, write nothing.
        if (sourceDepth == targetBits && (sourceDepth == 32 || sourceDepth == 24)) {
            std::memcpy(t, s, size_t(width) * size_t(sourceDepth / 8));
        } else if (sourceDepth == 24 && targetBits == 32) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = s + 3 * x;
                const uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
                // A pixel of the key colour becomes all zero, colour included, and every other
                // pixel gets full alpha.
                if (keyed && v == key) {
                    std::memset(t + 4 * x, 0, 4);
                } else {
                    t[4 * x] = p[0];
                    t[4 * x + 1] = p[1];
                    t[4 * x + 2] = p[2];
                    t[4 * x + 3] = 255;
                }
            }
        } else if (sourceDepth == 24 && targetBits == 16) {
            // A format without alpha can't express the key, so keyed pixels keep their colour in
            // it.
            if (!alphaFormat)
                ConvertRowBgrToRgb565(s, t16, width);
            else if (keyed)
                ConvertRowBgrToArgb4444Keyed(s, t16, width, key);
            else
                ConvertRowBgrToArgb4444(s, t16, width);
        } else if (sourceDepth == 32 && targetBits == 16 && alphaFormat) {
            ConvertRowBgraToArgb4444(s, t16, width);
        }
    }
}

CQGImage::CQGImage() = default;

CQGImage::~CQGImage()
{
    Release();
    // Images whose pixels belong to someone else still own their derived forms.
    FreeTextureTiles();
    imgprim::FreeAligned(softwareCopy);
    softwareCopy = nullptr;
    delete[] particleVertices;
    delete[] particleFrameCorners;
    delete[] particleFrameRects;
}

uint32_t CQGImage::Pixel(int x, int y) const
{
    const uint8_t* p = Row(y) + 4 * x;
    // The bytes are blue, green, red, alpha from the low end. The top byte is widened to unsigned
    // first because shifting it by 24 as an int could run into the sign bit. Valid only for 32-bit
    // images and coordinates inside them.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

CQGImage* CQGImage::FindSource(int sourceId) const
{
    // An image without a display finds no source, so the copy methods then leave its pixels alone.
    return display ? display->FindImage(sourceId) : nullptr;
}

void CQGImage::AllocatePixels(bool zeroed)
{
    // An unsupported depth returns before anything is freed, so an existing buffer survives; after
    // this point the old pixels are gone whatever happens.
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return;
    // Borrowed pixels are only let go of, never freed.
    if (ownsPixels)
        imgprim::FreeAligned(pixels);
    pixels = nullptr;
    ownsPixels = 0;
    stride = 0;
    // The bounds keep the row and total sizes in range. On this path and on a failed allocation
    // the image is left with null pixels and stride 0.
    if (width <= 0 || height <= 0 || width > 1 << 20 || height > 1 << 20)
        return;
    const int rowBytes = imgprim::AlignedStride(width, bitsPerPixel / 8);
    const size_t bytes = size_t(rowBytes) * size_t(height);
    pixels = imgprim::AllocAligned(bytes);
    if (!pixels)
        return;
    if (zeroed) {
        std::memset(pixels, 0, bytes);
    } else {
        // The caller promises to write all pixels, but not the padding behind each row, so that is
        // cleared here: a 24-bit row of 5 pixels uses 15 bytes and the rest becomes zero.
        const size_t used = size_t(width) * size_t(bitsPerPixel / 8);
        for (int y = 0; y < height; ++y)
            std::memset(pixels + size_t(y) * size_t(rowBytes) + used, 0, size_t(rowBytes) - used);
    }
    stride = rowBytes;
    ownsPixels = 1;
}

void CQGImage::Release()
{
    // Derived forms go here only together with owned pixels; for borrowed ones the destructor
    // frees them.
    if (ownsPixels && pixels) {
        FreeTextureTiles();
        imgprim::FreeAligned(softwareCopy);
        softwareCopy = nullptr;
        softwareCopyValid = 0;
        imgprim::FreeAligned(pixels);
        pixels = nullptr;
        ownsPixels = 0;
    }
    if (display) {
        // The display must forget the image while the pointer is still set; clearing it afterwards
        // keeps a second Release from calling again.
        display->RemoveOffscreenImage(this);
        display = nullptr;
    }
    DisableBump();
}

void CQGImage::FreeTextureTiles()
{
    while (tiles) {
        // The link is read before the tile that holds it is deleted.
        CQGImageTextures* next = tiles->next;
        delete tiles;
        tiles = next;
    }
    // The bump texture goes with the tiles, but bumpEnabled stays, so the next CreateTextures
    // makes it again.
    delete bumpTexture;
    bumpTexture = nullptr;
    texturesValid = 0;
}

void CQGImage::ReleaseTextures()
{
    FreeTextureTiles();
    imgprim::FreeAligned(softwareCopy);
    softwareCopy = nullptr;
    softwareCopyValid = 0;
}

bool CQGImage::CreateTextureTile(const CQGTextureFormat& device, CQGTexelFormat format, int x,
                                 int y, int textureWidth, int textureHeight)
{
    if (textureWidth > device.maxWidth || textureHeight > device.maxHeight)
        return false;
    auto* tile = new (std::nothrow) CQGImageTextures;
    if (!tile)
        return false;
    if (!tile->surface.Create(format, textureWidth, textureHeight, device.textureManagement)) {
        delete tile;
        return false;
    }
    tile->textureWidth = textureWidth;
    tile->textureHeight = textureHeight;
    // The rect is in image coordinates and ends at the picture's edge, while the texture keeps its
    // full size. In an image 300 wide, a 64 wide tile at x = 256 gets right = 300 and covers 44
    // columns.
    tile->rect = {x, y, std::min(x + textureWidth, width), std::min(y + textureHeight, height)};
    const int coveredWidth = tile->rect.right - x;
    const int coveredHeight = tile->rect.bottom - y;
    CQGTextureSurface& s = tile->surface;
    ConvertPixelRows(bitsPerPixel, TexelBits(format), s.texels.data(), this,
                     Row(y) + ptrdiff_t(x) * BytesPerPixel(), stride, s.pitch, coveredWidth,
                     coveredHeight, TexelHasAlpha(format));
    // Repeat the edge so that filtering at the covered border never reads the empty texels.
    const int texelBytes = TexelBits(format) / 8;
    // Needed only where the texture is larger than the covered part; the greater-than-zero tests
    // keep the row or column before it from being read at -1.
    if (coveredHeight < textureHeight && coveredHeight > 0)
        std::memcpy(s.Row(coveredHeight), s.Row(coveredHeight - 1), size_t(s.pitch));
    if (coveredWidth < textureWidth && coveredWidth > 0)
        for (int row = 0; row < coveredHeight; ++row)
            std::memcpy(s.Row(row) + coveredWidth * texelBytes,
                        s.Row(row) + (coveredWidth - 1) * texelBytes, size_t(texelBytes));
    // Tiles are added at the head, so the list runs in reverse order of creation.
    tile->next = tiles;
    tiles = tile;
    return true;
}

bool CQGImage::CreateTextures(const CQGTextureFormat& device)
{
    if (!pixels)
        return false;
    // The old tiles are dropped first, which also sets texturesValid to 0. It stays 0 until all
    // tiles exist.
    FreeTextureTiles();
    if (!keepBothForms) {
        imgprim::FreeAligned(softwareCopy);
        softwareCopy = nullptr;
        softwareCopyValid = 0;
    }
    // The bump texture has to come before the tiles, since its presence decides below whether one
    // texture or several are made.
    if (bumpEnabled == 1)
        CreateBumpTexture(device);
    // Rgb565 is used only when the device has it, lacks Argb8888, and the picture is neither
    // 32-bit nor keyed. Otherwise transparency would be lost or the format would not be available.
    const bool alpha = device.hasArgb8888 || !device.hasRgb565 || bitsPerPixel == 32 || hasColourKey;
    const CQGTexelFormat format = alpha ? device.AlphaFormat() : CQGTexelFormat::Rgb565;

    if (bumpTexture) {
        // The bump effect needs the whole picture in one texture: its exact size first.
        bool single = (device.nonPowerOfTwo || (IsPowerOfTwo(width) && IsPowerOfTwo(height))) &&
                      CreateTextureTile(device, format, 0, 0, width, height);
        if (!single) {
            // The second attempt rounds each side up to a power of two times the minimum: with a
            // minimum of 1, 300 x 200 becomes 512 x 256.
            int w = device.minWidth, h = device.minHeight;
            while (w < width)
                w *= 2;
            while (h < height)
                h *= 2;
            single = CreateTextureTile(device, format, 0, 0, w, h);
        }
        if (single) {
            texturesValid = 1;
            return true;
        }
        // A picture that doesn't fit into one texture loses its bump texture and is tiled like any
        // other.
        delete bumpTexture;
        bumpTexture = nullptr;
    }

    for (int x = 0; x < width;) {
        int columnWidth = PowerOfTwoCover(width - x, device.minWidth, device.maxWidth);
        for (int y = 0; y < height;) {
            int rowHeight = PowerOfTwoCover(height - y, device.minHeight, device.maxHeight);
            // On square-only devices the larger side is used for both, and the widened column also
            // sets the step to the next one. With 44 columns left and a row height of 256, the
            // tile is 256 x 256 and x moves on by 256.
            if (device.squareOnly)
                columnWidth = rowHeight = std::max(columnWidth, rowHeight);
            // Tiles made so far stay in the list after a failure, but texturesValid is still 0 and
            // the next call frees them before starting over.
            if (!CreateTextureTile(device, format, x, y, columnWidth, rowHeight))
                return false;
            y += rowHeight;
        }
        x += columnWidth;
    }
    texturesValid = 1;
    return true;
}

bool CQGImage::CreateSoftwareCopy()
{
    if (!pixels)
        return false;
    // A valid copy is reused as it stands, so code that changes the pixels has to invalidate it to
    // have it rebuilt.
    if (softwareCopy && softwareCopyValid)
        return true;
    if (!keepBothForms)
        FreeTextureTiles();
    imgprim::FreeAligned(softwareCopy);
    softwareCopyStride = imgprim::AlignedStride(width, 4);
    const size_t bytes = size_t(softwareCopyStride) * size_t(height + 1);
    softwareCopy = imgprim::AllocAligned(bytes);
    if (!softwareCopy) {
        softwareCopyValid = 0;
        return false;
    }
    // The conversion writes every pixel of 24- and 32-bit pictures: only the rows' padding and
    // the extra row need clearing then.
    if (bitsPerPixel == 8) {
        // 8-bit pictures get nothing from the conversion, so the whole copy is cleared and stays
        // zero.
        std::memset(softwareCopy, 0, bytes);
    } else {
        const size_t used = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memset(softwareCopy + size_t(y) * size_t(softwareCopyStride) + used, 0,
                        size_t(softwareCopyStride) - used);
        std::memset(softwareCopy + size_t(height) * size_t(softwareCopyStride), 0, size_t(softwareCopyStride));
    }
    ConvertPixelRows(bitsPerPixel, 32, softwareCopy, this, pixels, stride, softwareCopyStride,
                     width, height, true);
    // Only 32-bit sources need this: pixels converted from 24 bits have alpha 255 or are all zero,
    // and multiplying by alpha would not change either.
    if (bitsPerPixel == 32)
        imgprim::PremultiplyByOwnAlpha(softwareCopy, softwareCopyStride, width, height);
    softwareCopyValid = 1;
    return true;
}

void CQGImage::CopyFromImageTransformed(int sourceId, const float m[3][4])
{
    ReleaseTextures();
    CQGImage* source = FindSource(sourceId);
    // The formula is applied pixel by pixel without scaling or clipping, so both sizes must match
    // and the target must be 32-bit. Otherwise the pixels stay unchanged, though the derived forms
    // are already gone.
    if (!source || !source->pixels || !pixels || bitsPerPixel != 32 ||
        source->width != width || source->height != height)
        return;
    const uint8_t* from = source->pixels;
    int fromStride = source->stride;
    uint8_t* temporary = nullptr;
    // Other depths are first widened so that the loop can read four bytes per pixel. An 8-bit
    // source stays zero there, which makes each colour just the constant m[k][3] with alpha 0.
    if (source->bitsPerPixel != 32) {
        fromStride = imgprim::AlignedStride(width, 4);
        temporary = imgprim::AllocAligned(size_t(fromStride) * size_t(height));
        if (!temporary)
            return;
        std::memset(temporary, 0, size_t(fromStride) * size_t(height));
        ConvertPixelRows(source->bitsPerPixel, 32, temporary, this, source->pixels,
                         source->stride, fromStride, width, height, true);
        from = temporary;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = from + ptrdiff_t(y) * fromStride;
        uint8_t* t = Row(y);
        for (int x = 0; x < width; ++x) {
            // All three colours are read before one is written, so an image can be its own source.
            const float b = s[4 * x], g = s[4 * x + 1], r = s[4 * x + 2];
            // Rows 0 to 2 of the matrix give blue, green and red; the columns weigh the source's
            // blue, green and red, and the fourth is added. The row 0.5, 0, 0, 10 turns a blue of
            // 100 into 60. Alpha is copied unweighted.
            for (int k = 0; k < 3; ++k)
                t[4 * x + k] = Saturate(m[k][0] * b + m[k][1] * g + m[k][2] * r + m[k][3]);
            t[4 * x + 3] = s[4 * x + 3];
        }
    }
    imgprim::FreeAligned(temporary);
}

void CQGImage::CopyFromImage(int sourceId)
{
    CopyFromImageAt(sourceId, 0, 0);
}

void CQGImage::CopyFromImageAt(int sourceId, int x, int y)
{
    ReleaseTextures();
    CQGImage* source = FindSource(sourceId);
    if (!source || !source->pixels || !pixels)
        return;
    // x and y name the source position that lands on the target's corner; negative values shift
    // the picture inward. With x = -10, a target 100 wide and a source 50 wide, sx is 0, w is
    // min(90, 50) = 50 and tx is 10. Target pixels outside the overlap keep their content.
    const int sx = std::max(x, 0), sy = std::max(y, 0);
    // The sum is taken in 64 bits because a large x plus the width could overflow an int.
    const int w = std::min<int64_t>(int64_t(x) + width, source->width) - sx;
    const int h = std::min<int64_t>(int64_t(y) + height, source->height) - sy;
    if (w <= 0 || h <= 0)
        return;
    const int tx = sx - x, ty = sy - y;
    ConvertPixelRows(source->bitsPerPixel, bitsPerPixel, Row(ty) + ptrdiff_t(tx) * BytesPerPixel(),
                     this, source->Row(sy) + ptrdiff_t(sx) * source->BytesPerPixel(),
                     source->stride, stride, w, h, source->bitsPerPixel == 32);
}

void CQGImage::Clear(uint32_t colour)
{
    ReleaseTextures();
    if (!pixels)
        return;
    const uint8_t red = uint8_t(colour), green = uint8_t(colour >> 8),
                  blue = uint8_t(colour >> 16), alpha = uint8_t(colour >> 24);
    // An 8-bit image takes only the colour's top byte, its alpha.
    if (bitsPerPixel == 8) {
        imgprim::FillBytes(pixels, stride, width, height, alpha);
    } else if (bitsPerPixel == 32) {
        // Red and blue swap places on the way into memory: 0x800000FF, red with alpha 0x80, is
        // stored as 0x80FF0000.
        imgprim::FillPixels(pixels, stride, width, height,
                            blue | green << 8 | red << 16 | uint32_t(alpha) << 24);
    } else if (bitsPerPixel == 24) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = Row(y) + 3 * x;
                p[0] = blue;
                p[1] = green;
                p[2] = red;
            }
    }
}

void CQGImage::CopyFrom24BitBuffer(const uint8_t* source, int sourceStride, bool topDown)
{
    ReleaseTextures();
    if (!pixels || !source || (bitsPerPixel != 32 && bitsPerPixel != 24))
        return;
    for (int y = 0; y < height; ++y) {
        // A bottom-up source is read from its last row: with height 3, target row 0 comes from
        // source row 2.
        const uint8_t* s = source + ptrdiff_t(topDown ? y : height - 1 - y) * sourceStride;
        uint8_t* t = Row(y);
        if (bitsPerPixel == 24) {
            std::memcpy(t, s, size_t(width) * 3);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            t[4 * x] = s[3 * x];
            t[4 * x + 1] = s[3 * x + 1];
            t[4 * x + 2] = s[3 * x + 2];
            t[4 * x + 3] = 255;
        }
    }
}

void CQGImage::ClearAlpha()
{
    if (!pixels || bitsPerPixel != 32)
        return;
    for (int y = 0; y < height; ++y) {
        uint8_t* p = Row(y);
        for (int x = 0; x < width; ++x)
            p[4 * x + 3] = 0;
    }
}

bool CQGImage::HitTest(int x, int y, int threshold, int radius, const QGRect* clip)
{
    // Without 32-bit pixels there is no alpha to test, so the whole image counts as hit, even for
    // points outside it.
    if (!pixels || bitsPerPixel != 32)
        return true;
    auto solid = [&](int i, int j) {
        // Positions outside the image are never solid, and alpha must exceed the threshold: a
        // value equal to it is a miss.
        return i >= 0 && i < width && j >= 0 && j < height && Row(j)[4 * i + 3] > threshold;
    };
    if (radius < 1)
        return solid(x, y);
    // The search square leaves out its right and bottom end: radius 2 around x = 10 tests 8 to 11.
    // The clip, by contrast, includes all its edges, and it is not used for a radius below 1.
    for (int j = y - radius; j < y + radius; ++j)
        for (int i = x - radius; i < x + radius; ++i) {
            if (clip && !(clip->left <= i && i <= clip->right && clip->top <= j && j <= clip->bottom))
                continue;
            if (solid(i, j))
                return true;
        }
    return false;
}

void CQGImage::FillRect(const QGRect& rect, uint32_t word)
{
    if (!pixels || bitsPerPixel != 32)
        return;
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    // The fill is limited to the logical screen as well as to the image, so parts of a larger
    // image beyond 1024 x 768 are not filled.
    const int right = std::min({rect.right, width, kLogicalWidth});
    const int bottom = std::min({rect.bottom, height, kLogicalHeight});
    if (left >= right || top >= bottom)
        return;
    // Memory bytes from the word's most significant byte down.
    const uint32_t memory = (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) |
                            (word << 24);
    imgprim::FillPixels(Row(top) + 4 * left, stride, right - left, bottom - top, memory);
}

void CQGImage::EnableBump()
{
    DisableBump();
    bumpEnabled = 1;
    // Existing tiles were built without a bump texture, so they are marked stale to bring about a
    // new CreateTextures, which makes it.
    texturesValid = 0;
}

void CQGImage::DisableBump()
{
    delete bumpTexture;
    bumpTexture = nullptr;
    bumpEnabled = 0;
}

void CQGImage::SetBumpMatrix(uint32_t m00, uint32_t m10, uint32_t m01, uint32_t m11)
{
    // The values are kept only while a bump texture exists, so this has to follow CreateTextures.
    if (!bumpTexture)
        return;
    // The parameters come column by column but are stored row by row, hence the swapped middle
    // pair.
    bumpMatrix[0] = m00;
    bumpMatrix[1] = m01;
    bumpMatrix[2] = m10;
    bumpMatrix[3] = m11;
}

std::unique_ptr<CQGImage> CQGImage::NewOffscreen32(int width, int height)
{
    // The image gets no display, so no registry lists it and the caller alone looks after it.
    auto image = std::make_unique<CQGImage>();
    image->width = width;
    image->height = height;
    image->bitsPerPixel = 32;
    image->offscreen = 1;
    image->AllocatePixels();
    return image;
}

std::unique_ptr<CQGImage> CQGImage::CopyPixels() const
{
    auto image = std::make_unique<CQGImage>();
    image->decoded = decoded;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    image->colourKey = colourKey;
    image->hasColourKey = hasColourKey;
    image->keepBothForms = keepBothForms;
    image->offscreen = offscreen;
    image->useRawSource = useRawSource;
    // The copy can look up sources through the same display. Tiles, software copy, bump state and
    // particle data are not taken over.
    image->display = display;
    // Clearing is skipped because the rows below overwrite the pixels. They are copied one by one
    // since a borrowed buffer may have another stride than the one chosen here.
    image->AllocatePixels(false);
    if (image->pixels && pixels)
        for (int y = 0; y < height; ++y)
            std::memcpy(image->Row(y), Row(y), size_t(width) * size_t(BytesPerPixel()));
    return image;
}
