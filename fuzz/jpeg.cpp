// JPEG files through CQGImage::Decode (libjpeg behind our memory source and error exit).
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"

#include <cstdint>

volatile unsigned g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A tiny file may declare a picture of millions of pixels that libjpeg then fills in;
    // stop at the frame header when it asks for more than a fuzzing run should spend.
    for (size_t i = 0; i + 9 <= size; ++i) {
        if (data[i] == 0xFF && (data[i + 1] & 0xF0) == 0xC0 && data[i + 1] != 0xC4 && data[i + 1] != 0xC8 &&
            data[i + 1] != 0xCC) {
            const unsigned h = data[i + 5] << 8 | data[i + 6];
            const unsigned w = data[i + 7] << 8 | data[i + 8];
            if (uint64_t{w} * h > (1u << 20))
                return 0;
        }
    }
    CQGImage image;
    if (image.Decode(data, size, kImageFileJpeg)) {
        unsigned sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width * 3; ++x)
                sum += image.Row(y)[x];
        g_sink = sum;
    }
    return 0;
}
