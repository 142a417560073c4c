#pragma once
// The engine's one kind of picture: decoded files, resource pictures, offscreen render
// targets, glyph pages, movie frames and 8-bit masks. It holds its pixels (straight alpha,
// B, G, R, A in memory, top row first, 32-byte aligned rows) and builds on demand the two
// derived forms the drawing paths need: texture tiles (hardware) and a premultiplied 32-bit
// copy (software). Whatever writes `pixels` directly calls ReleaseTextures before the next
// draw.

#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGTextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CQGBitMask;
class CQGImage;
class CQGImageRegistry;

// Texels of one texture, laid out as the device will receive them: rows `pitch` bytes apart,
// TexelBits(format) per texel, little-endian.
struct CQGTextureSurface {
    CQGTexelFormat format = CQGTexelFormat::Argb8888;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool managed = false; // created for device-managed memory
    std::vector<uint8_t> texels;

    bool Create(CQGTexelFormat format, int width, int height, bool managed);
    uint8_t* Row(int y) { return texels.data() + size_t(y) * size_t(pitch); }
    const uint8_t* Row(int y) const { return texels.data() + size_t(y) * size_t(pitch); }
};

// The display device's copy of a tile's texels; released with the tile.
class CQGDeviceTexture {
public:
    virtual ~CQGDeviceTexture() = default;
};

// One texture tile of an image: the part of the image it covers and its texels.
class CQGImageTextures {
public:
    virtual ~CQGImageTextures() = default;

    CQGTextureSurface surface;
    QGRect rect{};          // covered part of the image, clipped to it
    int textureWidth = 0; // powers of two
    int textureHeight = 0;
    CQGImageTextures* next = nullptr;
    std::unique_ptr<CQGDeviceTexture> deviceTexture; // uploaded by the display when drawn
};

// Converts rows of an image's pixels (sourceDepth bits) into targetBits: 32 -> 32 and
// 24 -> 24 copy, 24 -> 32 adds alpha 255 (key pixels become 0), 24 -> 16 makes RGB 565 or, with
// the alpha-format flag, ARGB 4444 (key pixels 0), 32 -> 16 ARGB 4444. Other pairs convert
// nothing. The image supplies the colour key.
void ConvertPixelRows(int sourceDepth, int targetBits, uint8_t* target, const CQGImage* image,
                      const uint8_t* source, int sourceStride, int targetStride, int width,
                      int rows, bool alphaFormat);

// The image interface without data: the slots every picture offers, in their fixed order.
class CQGImageMem {
public:
    virtual ~CQGImageMem() = default;
    virtual void CopyFromImageTransformed(int sourceId, const float colourMatrix[3][4]) = 0; // 1
    virtual void CopyFromImage(int sourceId) = 0;                                          // 2
    virtual void ReleaseTextures() = 0;                                                    // 3
    virtual void Clear(uint32_t colour) = 0;                                               // 4
    virtual void CopyFrom24BitBuffer(const uint8_t* source, int sourceStride, bool topDown) = 0;
    virtual void SetUseRawSource(uint8_t raw) = 0;                                         // 6
    virtual void ClearAlpha() = 0;                                                         // 7
    virtual bool HitTest(int x, int y, int threshold, int radius, const QGRect* clip) = 0;   // 8
    virtual bool SaveBmp(const char* fileName) = 0;                                        // 9
    virtual bool SaveTga(const char* fileName) = 0;                                        // 10
    virtual int GetWidth() = 0;                                                            // 11
    virtual int GetHeight() = 0;                                                           // 12
    virtual void ClearAlphaInQuad(const QGRect& rect, const CQGMatrix& matrix) = 0;          // 13
    virtual void FillRect(const QGRect& rect, uint32_t colourWord) = 0;                      // 14
    virtual void EnableBump() = 0;                                                         // 15
    virtual void DisableBump() = 0;                                                        // 16
    virtual void SetBumpMatrix(uint32_t m00, uint32_t m10, uint32_t m01, uint32_t m11) = 0; // 17
    virtual void FillPolygonMask(const CQGVector2* points, int count, bool fill) = 0;      // 18
    virtual void Bevel(int radius) = 0;                                                    // 19
    virtual CQGBitMask* BuildHitMaskTransformed(const QGRect* rect, const CQGMatrix& matrix,
                                                int threshold) = 0;                        // 20
    virtual CQGBitMask* BuildHitMask(const QGRect* rect, int threshold) = 0;                 // 21
};

class CQGImage : public CQGImageMem {
public:
    CQGImage();
    ~CQGImage() override;
    CQGImage(const CQGImage&) = delete;
    CQGImage& operator=(const CQGImage&) = delete;

    // Slot 1: this = colourMatrix x source (blue, green, red rows of four: three weights and
    // an offset), saturated; the source's alpha is copied. The source must have this size.
    void CopyFromImageTransformed(int sourceId, const float colourMatrix[3][4]) override;
    void CopyFromImage(int sourceId) override;
    // Drops the texture tiles and the software copy; the next draw rebuilds them.
    void ReleaseTextures() override;
    // colour = red | green << 8 | blue << 16 | alpha << 24; an 8-bit image takes the alpha.
    void Clear(uint32_t colour) override;
    // 24-bit rows into this image (alpha 255 in a 32-bit image); without topDown the first
    // source row lands in the last image row.
    void CopyFrom24BitBuffer(const uint8_t* source, int sourceStride, bool topDown) override;
    void SetUseRawSource(uint8_t raw) override { useRawSource = raw; }
    void ClearAlpha() override;
    // Whether the alpha near x, y is above the threshold. Radius below 1 tests the pixel;
    // otherwise the square x - radius <= i < x + radius (likewise for y), restricted to the
    // clip taken with inclusive bounds. Images without pixels or not 32-bit are solid.
    bool HitTest(int x, int y, int threshold, int radius, const QGRect* clip) override;
    bool SaveBmp(const char* fileName) override;
    bool SaveTga(const char* fileName) override;
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void ClearAlphaInQuad(const QGRect& rect, const CQGMatrix& matrix) override;
    // 32-bit images: the memory bytes blue, green, red, alpha get bits 24-31, 16-23, 8-15, 0-7
    // of the word (the reverse of Clear's packing). Clipped to the image and to 1024 x 768.
    void FillRect(const QGRect& rect, uint32_t colourWord) override;
    void EnableBump() override;
    void DisableBump() override;
    // Kept for the hardware draw, which sets them as the bump environment matrix.
    void SetBumpMatrix(uint32_t m00, uint32_t m10, uint32_t m01, uint32_t m11) override;
    void FillPolygonMask(const CQGVector2* points, int count, bool fill) override;
    // On an 8-bit picture: 255 inside the polygon whatever the order of its points, its edges
    // anti-aliased, the rest unchanged (FillPolygonMask with the start and order that make the
    // inside count as filled). With fill clear the inside gets 0 instead.
    void ClearAlphaInPolygon(const CQGVector2* points, int count, bool fill);
    void Bevel(int radius) override;
    // Masks of the alpha above the threshold, owned by the caller. The rect (whole image when
    // null) is clipped to the image; images without pixels or not 32-bit give an empty mask.
    CQGBitMask* BuildHitMaskTransformed(const QGRect* rect, const CQGMatrix& matrix,
                                        int threshold) override;
    CQGBitMask* BuildHitMask(const QGRect* rect, int threshold) override;
    // Slot 22: this image's size of the source from its pixel x, y, converted to this depth.
    // Only the part that lies inside the source is copied.
    virtual void CopyFromImageAt(int sourceId, int x, int y);

    // Decodes an image file held in memory (type: QGImageFileType; 0 tries BMP, JPEG, then PNG
    // when the PNG signature is there, else TGA). Releases first; success sets `decoded`.
    bool Decode(const void* data, size_t size, int type);
    // Decodes the executable's picture resource id: a bitmap, else a JPG, TGA or PNG resource
    // (the first type found is decoded). The module is unused: there is one resource table.
    // Releases first; success sets `decoded`.
    bool LoadFromResource(const void* module, int resourceId);

    // Fills the 2-pixel gutters of a sheet of rows x columns frames from the frames' edge rows
    // and columns, once per image (`gutterPadded`); 8-bit images only get the flag.
    static void PadFrameGutters(int rows, CQGImage* image, int columns);
    // The width (or height) of each of `frames` frames side by side along `sheetExtent` pixels
    // with 2-pixel gutters between them; 0 for no frames. Worked out in 64 bits: a layer file
    // may ask for more frames than an int doubles to.
    static int FrameExtent(int sheetExtent, int frames);

    // Particle batches: the quads of one emitter, each a frame of this sheet of columns x rows
    // frames with 2-pixel gutters, collected per frame and drawn as one triangle list on the 3D
    // path. Init sets up the frames once and makes room for the particles; Begin empties the
    // batch (false when the image cannot be drawn); Add places frame through matrix with a
    // content colour (red | green << 8 | blue << 16, which the texels are scaled by) and alpha;
    // Draw sends the batch (see CQGDisplay::DrawParticleBatch).
    static void InitParticleBatch(CQGImage* image, int columns, int rows, int particles);
    static bool BeginParticleBatch(CQGImage* image);
    static void AddParticleQuad(uint32_t colour, const CQGMatrix& matrix, CQGImage* image, int frame, int alpha);
    static bool DrawParticleBatch(const QGRect* clip, CQGImage* image, int destinationBlend);

    // Pixels for width, height and bitsPerPixel (8, 24 or 32), rows 32-byte aligned; zeroed, or
    // for a decoder that writes every pixel itself only the rows' padding is.
    void AllocatePixels(bool zeroed = true);
    // A 32-bit off-screen image of the size with its pixels allocated (cleared), owned by the
    // caller and registered nowhere.
    static std::unique_ptr<CQGImage> NewOffscreen32(int width, int height);
    // A picture of this one's size, depth, colour key and pixels, owned by the caller and
    // registered nowhere; its textures and software copy are built anew when it is drawn.
    std::unique_ptr<CQGImage> CopyPixels() const;
    void Release();
    // Builds the texture tiles for a device; false when a tile cannot be made.
    bool CreateTextures(const CQGTextureFormat& device);
    bool CreateSoftwareCopy();
    void FreeTextureTiles();
    // The bump effect's ripple texture; built with the image effects.
    bool CreateBumpTexture(const CQGTextureFormat& device);

    // Image-to-image drawing in both display modes: the source rect of source into target
    // through the matrix (identity when null) at alpha 0..255. False when nothing was drawn.
    static bool DrawImage(CQGImage* target, CQGImage* source, const QGRect& sourceRect,
                          const CQGMatrix* matrix, int alpha);
    bool DrawImage(CQGImage* source, const QGRect& sourceRect, const CQGMatrix& matrix, int alpha)
    {
        return DrawImage(this, source, sourceRect, &matrix, alpha);
    }

    // Pixel access for callers and tests; 32-bit images only for Pixel.
    uint8_t* Row(int y) const { return pixels + ptrdiff_t(y) * stride; }
    uint32_t Pixel(int x, int y) const; // 0xAARRGGBB of a 32-bit pixel
    int BytesPerPixel() const { return bitsPerPixel / 8; }

    uint8_t decoded = 0;
    int width = 0;
    int height = 0;
    uint8_t* pixels = nullptr;
    uint8_t ownsPixels = 0;
    int stride = 0;
    int bitsPerPixel = 0;
    uint32_t colourKey = 0; // blue | green << 8 | red << 16
    uint8_t hasColourKey = 0;
    uint8_t texturesValid = 0;
    uint8_t softwareCopyValid = 0;
    uint8_t keepBothForms = 0;
    CQGImageTextures* tiles = nullptr;
    CQGTextureSurface* bumpTexture = nullptr;
    uint8_t* softwareCopy = nullptr; // premultiplied, height + 1 rows
    int softwareCopyStride = 0;
    uint8_t offscreen = 0;
    uint8_t useRawSource = 0;
    CQGImageRegistry* display = nullptr;
    uint8_t gutterPadded = 0;
    uint32_t bumpEnabled = 0;
    float bumpU0 = 0, bumpV0 = 0, bumpU1 = 1, bumpV1 = 1;
    uint32_t bumpMatrix[4] = {}; // m00, m01, m10, m11 as 32-bit float patterns
    uint8_t particleFramesReady = 0;
    int particleVertexRoom = 0;
    int particleFrameCount = 0;
    uint8_t* particleVertices = nullptr;   // 32 bytes each
    float* particleFrameCorners = nullptr; // four points per frame
    float* particleFrameRects = nullptr;   // four floats per frame
    int particleVertexCount = 0;

private:
    bool CreateTextureTile(const CQGTextureFormat& device, CQGTexelFormat format, int x, int y,
                           int textureWidth, int textureHeight);
    CQGImage* FindSource(int sourceId) const;
};
