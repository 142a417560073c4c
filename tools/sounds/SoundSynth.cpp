/*
 * Makes 16-bit sounds from formulas, combines them, and converts them to and from file bytes.
 * Generators write the same sample to each channel of a frame, and the functions that combine
 * sounds return a new Pcm, with Clip holding computed samples in range. Nothing here resamples:
 * when two sounds are combined the result takes the layout of the first, so both must share rate
 * and channel count. Noise comes from a seed and the Ogg serial is fixed, so equal input gives
 * equal files.
 */
#include "tools/sounds/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qg::tools {
namespace {

int16_t Clip(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); }

// Low byte first: 500 in 2 bytes is F4 01.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// The page points into memory of the Ogg stream, so it is copied out before the next call on that
// stream.
void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

Pcm Tone(double freq, int ms, int amplitude, int channels, int rate, int fadeMs)
{
    Pcm pcm{channels, rate, {}};
    // The product is taken in 64 bits: 60000 ms at 44100 Hz is 2646000000, more than an int holds.
    const int frames = static_cast<int>(static_cast<int64_t>(ms) * rate / 1000);
    const int fade = static_cast<int>(static_cast<int64_t>(fadeMs) * rate / 1000);
    pcm.values.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        double gain = 1.0;
        if (fade > 0)
            gain = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
        int16_t v = Clip(amplitude * gain * std::sin(2.0 * M_PI * freq * i / rate));
        for (int c = 0; c < channels; ++c)
            pcm.values.push_back(v);
    }
    return pcm;
}

Pcm Noise(int ms, int amplitude, uint32_t seed, double smooth, int channels, int rate)
{
    Pcm pcm{channels, rate, {}};
    const int frames = static_cast<int>(static_cast<int64_t>(ms) * rate / 1000);
    uint32_t state = seed;
    double filtered = 0;
    for (int i = 0; i < frames; ++i) {
        // A linear congruential generator that relies on unsigned wrap-around. Its low bits repeat
        // soonest and are shifted out; the 24 left are mapped to -1 up to just below 1.
        state = state * 1664525u + 1013904223u;
        double white = static_cast<double>(state >> 8) / (1 << 23) - 1.0;
        // A one-pole low-pass: smooth 0 leaves white noise, and values nearer 1 sound duller. It
        // has to stay below 1, where no new noise would get in.
        filtered = filtered * smooth + white * (1.0 - smooth);
        // Smoothing lowers the level, so it is divided back up, with a floor to limit the boost:
        // smooth 0.9 gives a factor of 5, and 0.99 gives 10 rather than 50.
        int16_t v = Clip(amplitude * filtered / std::max(0.05, 1.0 - smooth) * 0.5);
        for (int c = 0; c < channels; ++c)
            pcm.values.push_back(v);
    }
    return pcm;
}

Pcm Mixed(const Pcm& a, const Pcm& b)
{
    Pcm out{a.channels, a.rate, {}};
    out.values.resize(std::max(a.values.size(), b.values.size()));
    for (size_t i = 0; i < out.values.size(); ++i) {
        // The sum is an int, so loud sounds are clipped instead of wrapping: 30000 + 10000 becomes
        // 32767. Past its end the shorter sound counts as silence.
        int sum = (i < a.values.size() ? a.values[i] : 0) + (i < b.values.size() ? b.values[i] : 0);
        out.values[i] = Clip(sum);
    }
    return out;
}

Pcm Joined(const Pcm& a, const Pcm& b)
{
    Pcm out = a;
    out.values.insert(out.values.end(), b.values.begin(), b.values.end());
    return out;
}

Pcm Sweep(double fromHz, double toHz, int ms, int amplitude, int channels, int rate, int fadeMs)
{
    Pcm pcm{channels, rate, {}};
    const int frames = static_cast<int>(static_cast<int64_t>(ms) * rate / 1000);
    const int fade = static_cast<int>(static_cast<int64_t>(fadeMs) * rate / 1000);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0;
        // The phase is summed frame by frame, because putting a changing frequency into sin(2 pi f
        // t) would sweep past the target. t reaches 1 on the last frame, which steps at toHz; a
        // single frame uses fromHz and avoids dividing by 0.
        phase += 2.0 * M_PI * (fromHz + (toHz - fromHz) * t) / rate;
        double gain = 1.0;
        if (fade > 0)
            gain = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
        const int16_t v = Clip(amplitude * gain * std::sin(phase));
        for (int c = 0; c < channels; ++c)
            pcm.values.push_back(v);
    }
    return pcm;
}

Pcm Note(double freq, int ms, int amplitude, const std::vector<double>& overtones, int decayMs, int channels, int rate)
{
    Pcm pcm{channels, rate, {}};
    const int frames = static_cast<int>(static_cast<int64_t>(ms) * rate / 1000);
    const int attack = std::max(1, rate / 200); // 5 ms
    const int release = std::max(1, rate / 50); // 20 ms
    // The sum of the weights, 1 for the fundamental included. Dividing by it keeps partials that
    // peak together within amplitude: overtones 0.5 and 0.25 give 1.75.
    double total = 1;
    for (double w : overtones)
        total += w;
    pcm.values.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        double gain = std::min({1.0, static_cast<double>(i) / attack, static_cast<double>(frames - 1 - i) / release});
        if (decayMs > 0)
            gain *= std::exp(-1000.0 * i / (static_cast<double>(decayMs) * rate));
        double v = std::sin(2.0 * M_PI * freq * i / rate);
        for (size_t k = 0; k < overtones.size(); ++k)
            v += overtones[k] * std::sin(2.0 * M_PI * freq * static_cast<double>(k + 2) * i / rate);
        const int16_t sample = Clip(amplitude * gain * v / total);
        for (int c = 0; c < channels; ++c)
            pcm.values.push_back(sample);
    }
    return pcm;
}

Pcm Scaled(const Pcm& pcm, double gain)
{
    Pcm out = pcm;
    for (int16_t& v : out.values)
        v = Clip(v * gain);
    return out;
}

Pcm MixedAt(const Pcm& a, const Pcm& b, int atMs)
{
    Pcm out = a;
    // Rounded to whole frames before multiplying by the channels, so left stays left: 250 ms at
    // 44100 Hz in stereo is 11025 frames, or value 22050. atMs must not be negative, as the result
    // is unsigned.
    const size_t start = static_cast<size_t>(static_cast<int64_t>(atMs) * a.rate / 1000) * static_cast<size_t>(a.channels);
    if (out.values.size() < start + b.values.size())
        out.values.resize(start + b.values.size(), 0);
    for (size_t i = 0; i < b.values.size(); ++i)
        out.values[start + i] = Clip(out.values[start + i] + b.values[i]);
    return out;
}

Pcm Silence(int ms, int channels, int rate)
{
    return Pcm{channels, rate, std::vector<int16_t>(static_cast<size_t>(static_cast<int64_t>(ms) * rate / 1000) * channels, 0)};
}

Pcm Swelling(const Pcm& pcm, int periodMs, double depth, double phase)
{
    Pcm out = pcm;
    const double period = static_cast<double>(periodMs) * pcm.rate / 1000;
    for (size_t f = 0; f < out.Frames(); ++f) {
        // The gain moves between 1 - depth and 1, so depth 0.4 gives 0.6 to 1. The phase is in
        // radians. A loop keeps its swell unbroken across the seam when it lasts a whole number of
        // periods.
        const double g = 1 - depth + depth * (0.5 + 0.5 * std::sin(2.0 * M_PI * f / period + phase));
        for (int c = 0; c < out.channels; ++c)
            out.values[f * out.channels + c] = Clip(out.values[f * out.channels + c] * g);
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const Pcm& pcm)
{
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.values.size() * 2);
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8, plus the
    // data.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, pcm.channels, 2);
    PutLe(out, pcm.rate, 4);
    PutLe(out, pcm.rate * pcm.channels * 2, 4);
    PutLe(out, pcm.channels * 2, 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (int16_t v : pcm.values)
        PutLe(out, static_cast<uint16_t>(v), 2);
    return out;
}

// Walks the chunks until it has met a usable format and then the data; a data chunk before the
// format is passed over. On failure pcm may already hold the channels and rate of the refused
// file.
bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm& pcm)
{
    // Does no range check of its own, so callers first make sure that the bytes are there.
    auto le = [&bytes](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | bytes[at + static_cast<size_t>(i)];
        return v;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = le(at + 4, 4);
        const size_t body = at + 8, room = bytes.size() - body;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16 && size <= room) {
            const uint32_t tag = le(body, 2);
            pcm.channels = static_cast<int>(le(body + 2, 2));
            pcm.rate = static_cast<int>(le(body + 4, 4));
            // Accepts plain PCM and the extensible tag, in 16 bits with one or two channels.
            // Ruling out 0 channels also protects the remainder taken below.
            format = (tag == 1 || tag == 0xFFFE) && le(body + 14, 2) == 16 && pcm.channels >= 1 && pcm.channels <= 2 &&
                     pcm.rate > 0;
            if (!format)
                return false;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && format) {
            // A writer that streamed may leave the size unset: the data then runs to the end.
            const size_t count = std::min<size_t>(size, room) / 2;
            // Drops an incomplete last frame: 7 samples in stereo become 6.
            pcm.values.resize(count - count % static_cast<size_t>(pcm.channels));
            for (size_t i = 0; i < pcm.values.size(); ++i)
                pcm.values[i] = static_cast<int16_t>(le(body + 2 * i, 2));
            return true;
        }
        // Chunks are padded to an even length, which their size does not count: a body at 20 with
        // size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return false;
}

// Returns an empty result if the encoder refuses the settings, which SoundCache::Ogg takes as a
// reason not to store it.
std::vector<uint8_t> EncodeOgg(const Pcm& pcm, float quality)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51475351); // a fixed serial keeps the files identical between builds

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // A Vorbis decoder needs the three headers first, and audio has to begin on a fresh page, so
    // they are flushed before any sound goes in.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    const size_t frames = pcm.Frames();
    const size_t chunk = 1024;
    for (size_t at = 0;;) {
        const size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Interleaved samples are spread into one buffer per channel and scaled to -1..1.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = pcm.values[(at + i) * pcm.channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // The encoder holds samples back until it has a full block, so one chunk may yield no
        // packet or several. The loop also runs after the end mark, to drain what remains, which
        // is why the exit comes below it.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    Append(out, page);
            }
        }
        if (n == 0)
            break;
    }
    // Writes out what is still waiting in the stream, since pageout hands over a page only once it
    // has enough for one.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);
    ogg_stream_clear(&stream);
    // The block and the encoder state go before info, which the state still refers to.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace qg::tools
