// BMP files (the 14-byte file header first), through CQGImage::Decode.
#include "engine/display/CQGImageFiles.h"
#include "fuzz/driver/DecodeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDecodeImage(data, size, kImageFileBmp);
    return 0;
}
