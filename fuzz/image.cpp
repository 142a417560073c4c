// Any file under an unknown extension: every decoder in turn, through CQGImage::Decode.
#include "engine/display/CQGImageFiles.h"
#include "fuzz/driver/DecodeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDecodeImage(data, size, kImageFileUnknown);
    return 0;
}
