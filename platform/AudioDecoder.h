#pragma once
// Sound file decoding for the mixer: Ogg Vorbis and PCM WAV, from memory or from a byte range of a
// file, delivered as 16-bit interleaved stereo at the mixing rate. Malformed input gives no
// source (or a short one), never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qg::platform {

// Every channel is mixed at this rate, in stereo.
constexpr int kMixRate = 44100;

// Random-access bytes: a copy held in memory, or a range of an open file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies up to count bytes from offset; returns the number copied (0 past the end).
    virtual size_t ReadAt(uint64_t offset, void* out, size_t count) = 0;
};

// A copy of data in memory.
std::unique_ptr<ByteSource> MakeMemoryBytes(const void* data, size_t size);
// length bytes at offset of a file (length 0: to the end of the file), opened again for each
// read; null when the file does not open or the range starts past its end. A range running past
// the end is cut there.
std::unique_ptr<ByteSource> MakeFileBytes(const char* path, uint64_t offset, uint64_t length);

// Decoded sound: stereo 16-bit frames at kMixRate (other rates and mono are converted).
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Length in frames.
    virtual int64_t Length() const = 0;
    // Reads up to frames frames into out (2 values each); returns the frames read, less than
    // asked only at the end.
    virtual int Read(int16_t* out, int frames) = 0;
    // Moves to a frame; false (position unchanged) when it lies beyond the end.
    virtual bool Seek(int64_t frame) = 0;
    // Lets go of the decoder's state until the next Read; the position is kept.
    virtual void Release() {}
};

// Recognises the format ("RIFF"/"WAVE" or "OggS") and opens a decoder; null when the bytes are
// neither or the header is unusable.
std::unique_ptr<PcmSource> OpenPcmSource(std::unique_ptr<ByteSource> bytes);

// A sound in a byte range of a file (as MakeFileBytes) that holds its decoder only while it is
// read: Release drops it, the next Read opens it again at the same place. Null when the range
// is not a usable sound.
std::unique_ptr<PcmSource> OpenFileStream(const char* path, uint64_t offset, uint64_t length);

// Decodes a whole sound held in memory; false when it is not a usable sound or decodes to nothing.
bool DecodeWholeSound(const void* data, size_t size, std::vector<int16_t>& frames);

// Plays frames held in memory; the data is shared by every channel of one sample.
std::unique_ptr<PcmSource> MakeMemoryPcm(std::shared_ptr<const std::vector<int16_t>> frames);

} // namespace qg::platform
