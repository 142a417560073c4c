// TGA files, raw and run-length, through CQGImage::Decode.
#include "engine/display/CQGImageFiles.h"
#include "fuzz/driver/DecodeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDecodeImage(data, size, kImageFileTga);
    return 0;
}
