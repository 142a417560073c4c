// Decoding arbitrary bytes as a sound never crashes, hangs or reads out of bounds: whole
// decoding, and the streaming path with reads and seeks.
#include "platform/AudioDecoder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qg::platform;
    std::vector<int16_t> frames;
    DecodeWholeSound(data, size, frames);
    std::unique_ptr<PcmSource> source = OpenPcmSource(MakeMemoryBytes(data, size));
    if (source) {
        int16_t buffer[2 * 256];
        source->Read(buffer, 256);
        source->Seek(source->Length() / 2);
        source->Read(buffer, 256);
        source->Seek(source->Length() + 1);
        source->Seek(0);
        source->Read(buffer, 256);
    }
    return 0;
}
