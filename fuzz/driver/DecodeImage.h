#pragma once
// One image-file fuzz step: decode through CQGImage::Decode under a type, then touch every pixel
// so a wrong size shows up as a bad read.
#include <cstddef>
#include <cstdint>

#include "engine/display/CQGImage.h"

inline volatile unsigned g_decodedPixelSum;

inline void FuzzDecodeImage(const uint8_t* data, size_t size, int type)
{
    CQGImage image;
    if (!image.Decode(data, size, type))
        return;
    unsigned sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width * image.BytesPerPixel(); ++x)
            sum += image.Row(y)[x];
    g_decodedPixelSum = sum;
}
