/*
 * Makes small images, writes and reads their pixels as raw bytes, and offers a registry that finds
 * images in a map. MakeImage sets the dimensions before it allocates, so the rows fit them.
 * Callers must keep coordinates inside the image.
 */
#pragma once
// Small helpers to build images with known pixels and read them back.

#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageRegistry.h"

#include <array>
#include <map>
#include <memory>

using Bgra = std::array<uint8_t, 4>;

inline std::unique_ptr<CQGImage> MakeImage(int width, int height, int bits)
{
    auto image = std::make_unique<CQGImage>();
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bits;
    image->AllocatePixels();
    return image;
}

inline void SetPixel(CQGImage& image, int x, int y, Bgra p)
{
    uint8_t* at = image.Row(y) + x * image.BytesPerPixel();
    for (int k = 0; k < image.BytesPerPixel(); ++k)
        at[k] = p[k];
}

inline Bgra GetPixel(const CQGImage& image, int x, int y)
{
    const uint8_t* at = image.Row(y) + x * (image.bitsPerPixel / 8);
    Bgra p{};
    // Bytes the depth lacks stay 0, so a 24-bit pixel reads back with a fourth byte of 0.
    for (int k = 0; k < image.bitsPerPixel / 8 && k < 4; ++k)
        p[k] = at[k];
    return p;
}

inline void FillImage(CQGImage& image, Bgra p)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            SetPixel(image, x, y, p);
}

inline Bgra CopyPixel(const CQGImage& image, int x, int y)
{
    // The copy has four bytes a pixel whatever the image's own depth, and must exist.
    const uint8_t* at = image.softwareCopy + y * image.softwareCopyStride + 4 * x;
    return {at[0], at[1], at[2], at[3]};
}

// A display stand-in that knows images by id.
class FakeRegistry : public CQGImageRegistry {
public:
    CQGImage* FindImage(int id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    void RemoveOffscreenImage(CQGImage* image) override { removed.push_back(image); }

    // Not owned: the test keeps the images alive.
    std::map<int, CQGImage*> images;
    std::vector<CQGImage*> removed;
};
