// JPEG files through CQGImage::Decode (libjpeg behind our memory source and error exit).
#include "engine/display/CQGImageFiles.h"
#include "fuzz/driver/DecodeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDecodeImage(data, size, kImageFileJpeg);
    return 0;
}
