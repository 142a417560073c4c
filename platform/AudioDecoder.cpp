/*
 * Turns WAV and Ogg Vorbis bytes into 16-bit stereo frames at the mixing rate. A ByteSource
 * supplies raw bytes from memory or a range of a file, a NativePcm decodes them at the file's own
 * rate, and OpenPcmSource wraps that in Direct or Resampler so callers see one rate. Short sounds
 * can be decoded whole and shared through MemoryPcm, while file streams go through LazyFilePcm,
 * which can drop its decoder and later resume at the same frame. Each source keeps its own read
 * position, and a Read that returns fewer frames than asked is treated as the end.
 */
#include "platform/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace qg::platform {
namespace {

// Copies the data, so the caller's buffer may go away once the source exists.
class MemoryBytes final : public ByteSource {
public:
    MemoryBytes(const void* data, size_t size)
        : m_bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}
    uint64_t Size() const override { return m_bytes.size(); }
    size_t ReadAt(uint64_t offset, void* out, size_t count) override
    {
        // Reading at or past the end gives 0 bytes; the test also keeps the unsigned subtraction
        // below from wrapping.
        if (offset >= m_bytes.size())
            return 0;
        size_t n = std::min<uint64_t>(count, m_bytes.size() - offset);
        std::memcpy(out, m_bytes.data() + offset, n);
        return n;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Opens the file for each read, so a game that opens hundreds of streams holds no descriptors;
// the decoder reads in large chunks, so this costs little.
class FileBytes final : public ByteSource {
public:
    FileBytes(std::string path, uint64_t offset, uint64_t size) : m_path(std::move(path)), m_offset(offset), m_size(size) {}
    uint64_t Size() const override { return m_size; }
    size_t ReadAt(uint64_t offset, void* out, size_t count) override
    {
        if (offset >= m_size)
            return 0;
        // Clamped to the range given at construction, so a sound stored inside a larger file never
        // reads into the bytes that follow it.
        count = std::min<uint64_t>(count, m_size - offset);
        FILE* file = std::fopen(m_path.c_str(), "rb");
        if (!file)
            return 0;
        size_t got = 0;
        if (fseeko(file, static_cast<off_t>(m_offset + offset), SEEK_SET) == 0)
            got = std::fread(out, 1, count, file);
        std::fclose(file);
        return got;
    }

private:
    std::string m_path;
    uint64_t m_offset;
    uint64_t m_size;
};

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to unsigned before the shift, because shifting it as an int could reach
// the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// A decoder at the file's own rate, already turned to stereo.
class NativePcm : public PcmSource {
public:
    virtual int Rate() const = 0;
};

// Integer PCM in a RIFF WAVE file: 8 (unsigned), 16, 24 or 32 bits, one channel or more (the
// first two are kept).
class WavPcm final : public NativePcm {
public:
    // Walks the chunks after the 12-byte RIFF header until it meets the sample data, skipping
    // chunks it does not know. The format chunk must come before the data chunk. Null means a
    // broken header, a format that is not integer PCM, or no data chunk at all.
    static std::unique_ptr<WavPcm> Open(std::unique_ptr<ByteSource> bytes)
    {
        uint8_t head[12];
        if (bytes->ReadAt(0, head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
            return nullptr;
        int channels = 0, rate = 0, bits = 0;
        bool haveFormat = false;
        uint64_t pos = 12;
        const uint64_t total = bytes->Size();
        while (pos + 8 <= total) {
            uint8_t chunk[8];
            if (bytes->ReadAt(pos, chunk, 8) != 8)
                return nullptr;
            const uint64_t size = Le32(chunk + 4);
            const uint64_t body = pos + 8;
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                uint8_t fmt[26] = {};
                // At most 26 bytes are needed: the basic fields fill the first 16, and the
                // sub-format of an extensible header sits at bytes 24 and 25.
                size_t got = bytes->ReadAt(body, fmt, std::min<uint64_t>(size, sizeof fmt));
                if (got < 16)
                    return nullptr;
                int format = Le16(fmt);
                if (format == 0xFFFE && got >= 26)
                    format = Le16(fmt + 24); // the sub-format of an extensible header
                if (format != 1)
                    return nullptr;
                channels = Le16(fmt + 2);
                // The cap keeps the conversion to int positive; a rate that large is then refused
                // by the range test at the data chunk.
                rate = static_cast<int>(std::min<uint32_t>(Le32(fmt + 4), 1u << 30));
                bits = Le16(fmt + 14);
                haveFormat = true;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (!haveFormat || channels < 1 || rate < 1000 || rate > 384000 ||
                    (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                    return nullptr;
                // The size in the header may claim more than the file holds, so the smaller of the
                // two counts. The loop condition guarantees that body is not past total.
                const uint64_t available = total - body;
                return std::unique_ptr<WavPcm>(
                    new WavPcm(std::move(bytes), body, std::min(size, available), channels, rate, bits));
            }
            // RIFF pads chunks to an even length: a chunk of 5 bytes is followed by one filler
            // byte that its size does not include.
            pos = body + size + (size & 1);
        }
        return nullptr;
    }

    int Rate() const override { return m_rate; }
    int64_t Length() const override { return m_frames; }

    int Read(int16_t* out, int frames) override
    {
        frames = static_cast<int>(std::min<int64_t>(frames, m_frames - m_pos));
        if (frames <= 0)
            return 0;
        m_buffer.resize(static_cast<size_t>(frames) * m_block);
        size_t got = m_bytes->ReadAt(m_data + static_cast<uint64_t>(m_pos) * m_block, m_buffer.data(), m_buffer.size());
        // A short read counts as the whole frames it delivered; the bytes of a partial frame are
        // dropped and m_pos does not move over them.
        frames = static_cast<int>(got / m_block);
        const int bytesPerValue = m_bits / 8;
        for (int i = 0; i < frames; ++i) {
            const uint8_t* frame = m_buffer.data() + static_cast<size_t>(i) * m_block;
            int16_t left = Value(frame);
            // A mono file plays the same value on both sides.
            int16_t right = m_channels > 1 ? Value(frame + bytesPerValue) : left;
            out[2 * i] = left;
            out[2 * i + 1] = right;
        }
        m_pos += frames;
        return frames;
    }

    bool Seek(int64_t frame) override
    {
        if (frame < 0 || frame > m_frames)
            return false;
        m_pos = frame;
        return true;
    }

private:
    // Stereo at 16 bits makes a block of 4 bytes, so 10 bytes of data hold 2 frames and the odd 2
    // bytes are ignored. m_frames is computed from m_block, which therefore has to stay declared
    // before it.
    WavPcm(std::unique_ptr<ByteSource> bytes, uint64_t data, uint64_t size, int channels, int rate, int bits)
        : m_bytes(std::move(bytes)), m_data(data), m_channels(channels), m_rate(rate), m_bits(bits),
          m_block(static_cast<size_t>(channels) * (bits / 8)), m_frames(static_cast<int64_t>(size / m_block)) {}

    // Converts one sample to 16 bits. Eight-bit samples are unsigned around 128, so 0 becomes
    // -32768, 128 becomes 0 and 255 becomes 32512. For 24 and 32 bits the top two bytes are kept
    // and the lower ones cut off.
    int16_t Value(const uint8_t* p) const
    {
        switch (m_bits) {
        case 8: return static_cast<int16_t>((p[0] - 128) * 256);
        case 16: return static_cast<int16_t>(Le16(p));
        case 24: return static_cast<int16_t>(Le16(p + 1));
        default: return static_cast<int16_t>(Le16(p + 2));
        }
    }

    std::unique_ptr<ByteSource> m_bytes;
    uint64_t m_data;
    int m_channels, m_rate, m_bits;
    size_t m_block;
    int64_t m_frames;
    int64_t m_pos = 0;
    std::vector<uint8_t> m_buffer;
};

// Ogg Vorbis through vorbisfile, reading the bytes through our own callbacks.
class OggPcm final : public NativePcm {
public:
    static std::unique_ptr<OggPcm> Open(std::unique_ptr<ByteSource> bytes)
    {
        // The object exists before the stream is opened because its address is what the callbacks
        // receive, and m_file lives inside it. It must not move afterwards.
        std::unique_ptr<OggPcm> ogg(new OggPcm(std::move(bytes)));
        // There is no close callback, since m_bytes owns the byte source and frees it with the
        // object.
        ov_callbacks callbacks{&OggPcm::ReadCallback, &OggPcm::SeekCallback, nullptr, &OggPcm::TellCallback};
        if (ov_open_callbacks(ogg.get(), &ogg->m_file, nullptr, 0, callbacks) < 0)
            return nullptr;
        // Set just after a successful open, so the destructor calls ov_clear for a file that
        // vorbisfile really opened, including when the checks below refuse it.
        ogg->m_open = true;
        vorbis_info* info = ov_info(&ogg->m_file, -1);
        ogg_int64_t total = ov_pcm_total(&ogg->m_file, -1);
        if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000 || total < 0)
            return nullptr;
        ogg->m_rate = static_cast<int>(info->rate);
        ogg->m_frames = total;
        return ogg;
    }

    ~OggPcm() override
    {
        if (m_open)
            ov_clear(&m_file);
    }

    int Rate() const override { return m_rate; }
    int64_t Length() const override { return m_frames; }

    int Read(int16_t* out, int frames) override
    {
        int done = 0;
        int failures = 0;
        // ov_read usually returns less than asked, so it is called until the request is full or
        // the stream ends. The limit of 8 gaps per call keeps a damaged file from holding the
        // caller in this loop.
        while (done < frames && failures < 8) {
            vorbis_info* info = ov_info(&m_file, -1);
            const int channels = info ? info->channels : 0;
            if (channels < 1)
                break;
            m_buffer.resize(static_cast<size_t>(frames - done) * channels);
            int link = 0;
            // Asks for little-endian, 2-byte, signed values, which the code then reads directly as
            // int16_t. The result is a number of bytes, or 0 at the end.
            long got = ov_read(&m_file, reinterpret_cast<char*>(m_buffer.data()),
                               static_cast<int>(m_buffer.size() * sizeof(int16_t)), 0, 2, 1, &link);
            if (got == 0)
                break;
            if (got < 0) {
                if (got != OV_HOLE)
                    break;
                ++failures; // a gap in the data: go on with what follows
                continue;
            }
            info = ov_info(&m_file, link);
            // A chained file may change its channel count between links, so the frames just read
            // are split by the count of the link they came from.
            const int linkChannels = info && info->channels > 0 ? info->channels : channels;
            // Each value takes 2 bytes: 4096 bytes of a stereo link are 1024 frames.
            int n = static_cast<int>(got / (2 * linkChannels));
            n = std::min(n, frames - done);
            for (int i = 0; i < n; ++i) {
                const int16_t* frame = m_buffer.data() + static_cast<size_t>(i) * linkChannels;
                out[2 * (done + i)] = frame[0];
                out[2 * (done + i) + 1] = linkChannels > 1 ? frame[1] : frame[0];
            }
            done += n;
        }
        return done;
    }

    bool Seek(int64_t frame) override
    {
        if (frame < 0 || frame > m_frames)
            return false;
        return ov_pcm_seek(&m_file, frame) == 0;
    }

private:
    explicit OggPcm(std::unique_ptr<ByteSource> bytes) : m_bytes(std::move(bytes)) {}

    static size_t ReadCallback(void* out, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<OggPcm*>(user);
        if (size == 0)
            return 0;
        size_t got = self->m_bytes->ReadAt(self->m_pos, out, size * count);
        self->m_pos += got;
        // Follows fread: the result counts whole items, not bytes.
        return got / size;
    }
    static int SeekCallback(void* user, ogg_int64_t offset, int whence)
    {
        auto* self = static_cast<OggPcm*>(user);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(self->m_pos)
                                                                    : static_cast<int64_t>(self->m_bytes->Size());
        int64_t target = base + offset;
        // The end itself is a valid target; anything outside leaves the position as it was and
        // reports failure to vorbisfile.
        if (target < 0 || target > static_cast<int64_t>(self->m_bytes->Size()))
            return -1;
        self->m_pos = static_cast<uint64_t>(target);
        return 0;
    }
    static long TellCallback(void* user) { return static_cast<long>(static_cast<OggPcm*>(user)->m_pos); }

    std::unique_ptr<ByteSource> m_bytes;
    uint64_t m_pos = 0;
    OggVorbis_File m_file{};
    bool m_open = false;
    int m_rate = 0;
    int64_t m_frames = 0;
    std::vector<int16_t> m_buffer;
};

// Linear interpolation from the file's rate to the mixing rate. Output frame k sits at source
// position k * rate / kMixRate, computed exactly so long sounds do not drift.
class Resampler final : public PcmSource {
public:
    // The length is rounded up so that it counts exactly the output frames whose source position
    // lies before the source's end. At a source rate of half kMixRate, 100 source frames give 200.
    // The initialisers depend on each other, so m_source, m_rate and m_frames must stay declared
    // in this order.
    explicit Resampler(std::unique_ptr<NativePcm> source)
        : m_source(std::move(source)), m_rate(m_source->Rate()),
          m_frames((m_source->Length() * kMixRate + m_rate - 1) / m_rate) {}

    int64_t Length() const override { return m_frames; }

    int Read(int16_t* out, int frames) override
    {
        int done = 0;
        for (; done < frames; ++done) {
            // With a source at half of kMixRate, output frame 3 falls at source position 1.5:
            // index is 1 and frac 0.5, so the result is the mean of source frames 1 and 2.
            const int64_t scaled = m_out * m_rate;
            const int64_t index = scaled / kMixRate;
            const double frac = static_cast<double>(scaled % kMixRate) / kMixRate;
            if (!Have(index))
                break;
            // Have may move the window: take the pointers only after both calls.
            const bool haveNext = Have(index + 1);
            const int16_t* a = &m_window[2 * (index - m_base)];
            // The last source frame has no right neighbour and is interpolated with itself, which
            // holds its value.
            const int16_t* b = haveNext ? a + 2 : a;
            for (int c = 0; c < 2; ++c)
                out[2 * done + c] = static_cast<int16_t>(a[c] + (b[c] - a[c]) * frac);
            ++m_out;
        }
        return done;
    }

    bool Seek(int64_t frame) override
    {
        if (frame < 0 || frame > m_frames)
            return false;
        // Rounds down to the source frame left of the position; the fraction is worked out again
        // from m_out at the next Read.
        const int64_t index = frame * m_rate / kMixRate;
        // Seeking to the very end of a source faster than kMixRate can give an index past its
        // length, which the source would refuse.
        if (!m_source->Seek(std::min(index, m_source->Length())))
            return false;
        m_out = frame;
        m_base = index;
        // The old window belongs to the old position. Emptying it with m_base at the new index
        // restores the rule that it ends where the source reads next.
        m_window.clear();
        m_ended = false;
        return true;
    }

private:
    // True when source frame index is in the window, reading on when needed. The window always
    // ends where the source's read position is.
    bool Have(int64_t index)
    {
        for (;;) {
            const int64_t count = static_cast<int64_t>(m_window.size() / 2);
            // Frames before the window are gone, and the source is read forward here; going back
            // takes a Seek.
            if (index < m_base)
                return false;
            if (index < m_base + count)
                return true;
            if (m_ended)
                return false;
            // Keep the frame before index (the left side of the next interpolation), drop the rest.
            const int64_t drop = std::min(std::max<int64_t>(0, index - 1 - m_base), count);
            // With m_base 0 and 1024 frames held, asking for frame 1024 drops 1023 of them, keeps
            // frame 1023 and moves m_base to 1023. The next chunk then follows it directly. The
            // window holds two values per frame, hence the factor 2.
            m_window.erase(m_window.begin(), m_window.begin() + 2 * drop);
            m_base += drop;
            const size_t kept = m_window.size() / 2;
            const int chunk = 1024;
            m_window.resize((kept + chunk) * 2);
            const int got = m_source->Read(&m_window[2 * kept], chunk);
            // Cut back to what was really read, so unread zeros never count as frames.
            m_window.resize((kept + got) * 2);
            // A short read marks the end, so the source is not asked again until a Seek. The loop
            // then checks once more whether index was still reached.
            if (got < chunk)
                m_ended = true;
        }
    }

    std::unique_ptr<NativePcm> m_source;
    int m_rate;
    int64_t m_frames;
    int64_t m_out = 0;
    int64_t m_base = 0;
    bool m_ended = false;
    std::vector<int16_t> m_window;
};

// Passes a source at the mixing rate through unchanged.
class Direct final : public PcmSource {
public:
    explicit Direct(std::unique_ptr<NativePcm> source) : m_source(std::move(source)) {}
    int64_t Length() const override { return m_source->Length(); }
    int Read(int16_t* out, int frames) override { return m_source->Read(out, frames); }
    bool Seek(int64_t frame) override { return m_source->Seek(frame); }

private:
    std::unique_ptr<NativePcm> m_source;
};

// Plays frames that are already decoded. The vector is shared and constant while the position is
// the object's own, so several of these can play one sound at the same time.
class MemoryPcm final : public PcmSource {
public:
    explicit MemoryPcm(std::shared_ptr<const std::vector<int16_t>> frames) : m_frames(std::move(frames)) {}
    int64_t Length() const override { return static_cast<int64_t>(m_frames->size() / 2); }
    int Read(int16_t* out, int frames) override
    {
        int n = static_cast<int>(std::min<int64_t>(frames, Length() - m_pos));
        if (n <= 0)
            return 0;
        std::memcpy(out, m_frames->data() + 2 * m_pos, static_cast<size_t>(n) * 2 * sizeof(int16_t));
        m_pos += n;
        return n;
    }
    bool Seek(int64_t frame) override
    {
        if (frame < 0 || frame > Length())
            return false;
        m_pos = frame;
        return true;
    }

private:
    std::shared_ptr<const std::vector<int16_t>> m_frames;
    int64_t m_pos = 0;
};

// A file stream whose decoder exists just while it is needed. The first Read opens it, Release
// drops it, and the next Read opens it again and seeks to m_position, so playback goes on where it
// stopped. Length answers without a decoder.
class LazyFilePcm final : public PcmSource {
public:
    LazyFilePcm(std::string path, uint64_t offset, uint64_t length, int64_t frames)
        : m_path(std::move(path)), m_offset(offset), m_length(length), m_frames(frames) {}

    int64_t Length() const override { return m_frames; }

    int Read(int16_t* out, int frames) override
    {
        if (!Open())
            return 0;
        int got = m_source->Read(out, frames);
        // Counted here as well as in the decoder, because this number has to outlive a Release.
        m_position += got;
        return got;
    }

    bool Seek(int64_t frame) override
    {
        if (frame < 0 || frame > m_frames)
            return false;
        // Without a decoder the position is just noted and Open applies it later. If an open
        // decoder refuses the seek, m_position keeps its old value.
        if (m_source && !m_source->Seek(frame))
            return false;
        m_position = frame;
        return true;
    }

    void Release() override { m_source.reset(); }

private:
    bool Open()
    {
        if (m_source)
            return true;
        m_source = OpenPcmSource(MakeFileBytes(m_path.c_str(), m_offset, m_length));
        // A decoder that cannot reach the stored position is dropped rather than played from the
        // start; Read then returns 0 and the next Read tries to open it again.
        if (m_source && m_position != 0 && !m_source->Seek(m_position))
            m_source.reset();
        return m_source != nullptr;
    }

    std::string m_path;
    uint64_t m_offset, m_length;
    int64_t m_frames;
    int64_t m_position = 0;
    std::unique_ptr<PcmSource> m_source;
};

} // namespace

std::unique_ptr<PcmSource> OpenFileStream(const char* path, uint64_t offset, uint64_t length)
{
    // Opens the sound once to prove that it can be decoded and to learn its length. The probe goes
    // away at the end of this function, so the returned stream starts without a decoder.
    std::unique_ptr<PcmSource> probe = OpenPcmSource(MakeFileBytes(path, offset, length));
    if (!probe)
        return nullptr;
    return std::make_unique<LazyFilePcm>(path, offset, length, probe->Length());
}

std::unique_ptr<ByteSource> MakeMemoryBytes(const void* data, size_t size)
{
    return std::make_unique<MemoryBytes>(data, size);
}

// Opens the file just to measure it, and FileBytes opens it again for its reads. A length of 0
// means up to the end of the file, and a longer range is cut: in a file of 1000 bytes, offset 900
// with length 300 gives 100 bytes. An offset past the end gives null.
std::unique_ptr<ByteSource> MakeFileBytes(const char* path, uint64_t offset, uint64_t length)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    if (fseeko(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    const off_t end = ftello(file);
    if (end < 0 || offset > static_cast<uint64_t>(end)) {
        std::fclose(file);
        return nullptr;
    }
    std::fclose(file);
    uint64_t size = static_cast<uint64_t>(end) - offset;
    if (length != 0)
        size = std::min(size, length);
    return std::make_unique<FileBytes>(path, offset, size);
}

// Takes ownership of the bytes and chooses the decoder by the first four of them, not by a file
// name. Null bytes are accepted and give null, so the result of MakeFileBytes can be passed
// straight in.
std::unique_ptr<PcmSource> OpenPcmSource(std::unique_ptr<ByteSource> bytes)
{
    if (!bytes)
        return nullptr;
    uint8_t magic[4] = {};
    if (bytes->ReadAt(0, magic, 4) != 4)
        return nullptr;
    std::unique_ptr<NativePcm> native;
    if (std::memcmp(magic, "RIFF", 4) == 0)
        native = WavPcm::Open(std::move(bytes));
    else if (std::memcmp(magic, "OggS", 4) == 0)
        native = OggPcm::Open(std::move(bytes));
    if (!native)
        return nullptr;
    if (native->Rate() == kMixRate)
        return std::make_unique<Direct>(std::move(native));
    return std::make_unique<Resampler>(std::move(native));
}

// Decodes a complete sound into interleaved stereo values, replacing whatever frames held. A sound
// that opens but yields no frame also returns false.
bool DecodeWholeSound(const void* data, size_t size, std::vector<int16_t>& frames)
{
    frames.clear();
    std::unique_ptr<PcmSource> source = OpenPcmSource(MakeMemoryBytes(data, size));
    if (!source)
        return false;
    const int chunk = 4096;
    for (;;) {
        size_t have = frames.size();
        // Makes room for a full chunk of two values per frame, then trims to what arrived: 100
        // frames from the last read leave 200 values.
        frames.resize(have + 2 * chunk);
        int got = source->Read(frames.data() + have, chunk);
        frames.resize(have + 2 * static_cast<size_t>(got));
        if (got < chunk)
            break;
    }
    return !frames.empty();
}

std::unique_ptr<PcmSource> MakeMemoryPcm(std::shared_ptr<const std::vector<int16_t>> frames)
{
    return std::make_unique<MemoryPcm>(std::move(frames));
}

} // namespace qg::platform
