// Decoding arbitrary bytes as a sound (WAV or OGG) never crashes, hangs or reads out of bounds: whole
// decoding, the streaming path with reads and seeks, and a looping stream in the mixer.
#include "platform/Audio.h"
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
    AudioMixer mixer;
    if (mixer.Init(MakeHeadlessAudioOutput())) {
        AudioHandle stream = mixer.StreamCreateMemory(data, size, kAudioLoop);
        mixer.ChannelPlay(stream, true);
        mixer.ChannelSlideAttributes(stream, kVolumeStop, 50, 20);
        int16_t out[2 * 1024];
        mixer.Mix(out, 1024);
        mixer.DeliverSyncs();
    }
    return 0;
}
