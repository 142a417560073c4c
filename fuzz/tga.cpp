// TGA files, raw and run-length, through CQGImage::Decode.
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"

#include <cstdint>

volatile unsigned g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQGImage image;
    if (image.Decode(data, size, kImageFileTga)) {
        // Touch every pixel so a wrong size shows up as a bad read.
        unsigned sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width * image.BytesPerPixel(); ++x)
                sum += image.Row(y)[x];
        g_sink = sum;
    }
    return 0;
}
