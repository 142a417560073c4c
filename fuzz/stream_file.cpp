// Music streamed from a byte range of an archive file: bytes 0-3 and 4-7 (little-endian) give the
// range's offset and length within the rest, which is written to a file. The range is opened as
// the sound controller opens a stream (prescanned, looping), played, stopped (the lazy reader lets
// go of its decoder), played again from a position, and read directly with reads, a release and
// seeks.
#include "fuzz/driver/ScratchFolder.h"
#include "platform/Audio.h"
#include "platform/AudioDecoder.h"
#include "platform/File.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace qg::platform;

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

const std::string& FilePath()
{
    static const std::string path = [] {
        return ScratchBase() + "/qg-fuzz-stream-" + std::to_string(getpid()) + ".vqr";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const std::string& path = FilePath();
    if (!WriteNativeFileAtomic(path, std::span(data + 8, size - 8)))
        return 0;
    // Offsets a little past the end are worth trying; far ones all fail alike.
    const uint32_t offset = Le32(data) % uint32_t(size - 8 + 16);
    const uint32_t length = Le32(data + 4);

    AudioMixer mixer;
    if (mixer.Init(MakeHeadlessAudioOutput())) {
        AudioHandle stream = mixer.StreamCreateFile(path.c_str(), offset, length, kAudioPrescan | kAudioLoop);
        if (stream) {
            int16_t out[2 * 1024];
            mixer.ChannelPlay(stream, true);
            mixer.Mix(out, 1024);
            mixer.ChannelStop(stream);
            mixer.ChannelSetPosition(stream, mixer.ChannelGetLength(stream) / 2);
            mixer.ChannelPlay(stream, false);
            mixer.Mix(out, 1024);
            mixer.DeliverSyncs();
            mixer.StreamFree(stream);
        }
    }
    if (std::unique_ptr<PcmSource> source = OpenFileStream(path.c_str(), offset, length)) {
        int16_t buffer[2 * 256];
        source->Read(buffer, 256);
        source->Release();
        source->Read(buffer, 256);
        source->Seek(source->Length() / 2);
        source->Release();
        source->Read(buffer, 256);
        if (source->Seek(source->Length() + 1))
            std::abort();
    }
    unlink(path.c_str());
    return 0;
}
