/*
 * Checks that WAV and Ogg data decode to interleaved 16-bit stereo at kMixRate, whether read at
 * once or through a PcmSource. WAV input is built byte by byte here, so that odd layouts and
 * broken headers can be tried, and Ogg input comes from the sound tools' encoder. Sources count in
 * frames while the vectors count in values, so a frame position is doubled before it indexes a
 * vector. The stream tests compare seeking, reading and releasing against a plain decode of the
 * same sound.
 */
#include "platform/AudioDecoder.h"

#include "tools/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace qg::platform;
using qg::tools::Pcm;

namespace {

// Builds a 44-byte header followed by the data. The arguments are not checked, which lets the
// rejection test ask for 0 channels, rate 0 or 12 bits.
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<uint8_t>& data)
{
    // WAV numbers are little-endian, so the lowest byte goes first: 0x1234 in two bytes becomes
    // 0x34, 0x12.
    auto le = [](std::vector<uint8_t>& v, uint32_t x, int n) {
        for (int i = 0; i < n; ++i)
            v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the tag and the size field itself: 44 header bytes - 8 = 36, plus
    // the data.
    le(out, 36 + static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, channels, 2);
    le(out, rate, 4);
    le(out, rate * channels * bits / 8, 4);
    le(out, channels * bits / 8, 2);
    le(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le(out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(AudioDecoderTest, WavLayoutsBecomeStereo16Bit)
{
    struct Case {
        const char* name;
        int channels, bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    // 8-bit samples are unsigned around 0x80, so 0xFF becomes (255 - 128) * 256 = 32512. Wider
    // samples are signed and keep their top 16 bits: the 24-bit bytes 0x11, 0x34, 0x12 give
    // 0x1234. Mono values appear twice, once for each side.
    const Case cases[] = {
        {"8-bit mono", 1, 8, {0x80, 0xFF, 0x00}, {0, 0, 127 * 256, 127 * 256, -32768, -32768}},
        {"16-bit stereo", 2, 16, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {"16-bit mono", 1, 16, {0x00, 0x80}, {-32768, -32768}},
        {"24-bit stereo", 2, 24, {0x11, 0x34, 0x12, 0x22, 0xCD, 0xAB}, {0x1234, static_cast<int16_t>(0xABCD)}},
        {"32-bit mono", 1, 32, {0, 0, 0x00, 0x40}, {0x4000, 0x4000}},
        {"4 channels keep the first two", 4, 16, {1, 0, 2, 0, 3, 0, 4, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = Wav(c.channels, kMixRate, c.bits, c.data);
        std::vector<int16_t> frames;
        ASSERT_TRUE(DecodeWholeSound(file.data(), file.size(), frames));
        EXPECT_EQ(frames, c.expected);
    }
}

TEST(AudioDecoderTest, RejectsWhatIsNotAUsableSound)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> float32 = Wav(1, kMixRate, 16, {0, 0});
    // The format tag sits at byte 20, after the 12-byte RIFF header and the 8-byte start of the
    // fmt chunk.
    float32[20] = 3; // IEEE float format
    std::vector<uint8_t> noData = Wav(1, kMixRate, 16, {});
    // The fmt chunk ends at byte 36, so this cuts off the data chunk's tag and size.
    noData.resize(36);
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"12-bit", Wav(1, kMixRate, 12, {0, 0})},
        {"no channels", Wav(0, kMixRate, 16, {0, 0})},
        {"rate 0", Wav(1, 0, 16, {0, 0})},
        {"float samples", float32},
        {"no data chunk", noData},
        {"Ogg magic only", {'O', 'g', 'g', 'S', 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> frames;
        EXPECT_FALSE(DecodeWholeSound(c.file.data(), c.file.size(), frames)) << c.name;
    }
}

TEST(AudioDecoderTest, TruncatedWavDataIsCutAtTheEnd)
{
    std::vector<uint8_t> file = Wav(2, kMixRate, 16, {1, 0, 2, 0, 3, 0, 4, 0});
    // Of the 8 data bytes 5 remain: one whole 4-byte frame, which is kept, and one stray byte,
    // which is dropped.
    file.resize(file.size() - 3); // the data chunk claims more than there is
    std::vector<int16_t> frames;
    ASSERT_TRUE(DecodeWholeSound(file.data(), file.size(), frames));
    EXPECT_EQ(frames, (std::vector<int16_t>{1, 2}));
}

TEST(AudioDecoderTest, OtherRatesAreResampledLinearly)
{
    // 22050 Hz: every source frame becomes two, the second halfway to the next.
    std::vector<uint8_t> file = Wav(1, 22050, 16, {0, 0, 100, 0, 0, 1});
    std::vector<int16_t> frames;
    ASSERT_TRUE(DecodeWholeSound(file.data(), file.size(), frames));
    // The value between 100 and 256 is (100 + 256) / 2 = 178. The last frame has no successor to
    // blend with, so 256 is repeated.
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 0, 50, 50, 100, 100, 178, 178, 256, 256, 256, 256}));

    // 4 x the mixing rate: every fourth frame, however far the window has to skip.
    std::vector<uint8_t> fast = Wav(1, 4 * kMixRate, 16, {0, 0, 10, 0, 20, 0, 30, 0, 40, 0, 50, 0, 60, 0, 70, 0, 80, 0});
    ASSERT_TRUE(DecodeWholeSound(fast.data(), fast.size(), frames));
    // Nine source frames leave those at index 0, 4 and 8, with the values 0, 40 and 80.
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 0, 40, 40, 80, 80}));

    std::unique_ptr<PcmSource> source = OpenPcmSource(MakeMemoryBytes(file.data(), file.size()));
    ASSERT_TRUE(source);
    // Length and Seek count output frames, not source frames: three frames at 22050 Hz make 6, and
    // frame 3 is the blended 178.
    EXPECT_EQ(source->Length(), 6);
    ASSERT_TRUE(source->Seek(3));
    int16_t out[4];
    ASSERT_EQ(source->Read(out, 2), 2);
    EXPECT_EQ(out[0], 178);
    EXPECT_EQ(out[2], 256);
}

// Root mean square difference over the values from up to, but not including, to. The range must
// not be empty, because its size is the divisor, and both vectors must reach to.
double Rms(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += (a[i] - b[i]) * static_cast<double>(a[i] - b[i]);
    return std::sqrt(sum / (to - from));
}

TEST(AudioDecoderTest, OggRoundTripFromMemoryAndFromAFileRange)
{
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        Pcm pcm = qg::tools::Tone(440.0, 500, 10000, channels, 44100, 10);
        std::vector<uint8_t> ogg = qg::tools::EncodeOgg(pcm, 0.5f);
        ASSERT_FALSE(ogg.empty());

        std::vector<int16_t> frames;
        ASSERT_TRUE(DecodeWholeSound(ogg.data(), ogg.size(), frames));
        ASSERT_EQ(frames.size(), pcm.Frames() * 2);
        // The decoder's output is stereo even for a mono tone, so the reference repeats the single
        // channel on both sides.
        std::vector<int16_t> expected;
        for (size_t i = 0; i < pcm.Frames(); ++i)
            for (int c = 0; c < 2; ++c)
                expected.push_back(pcm.values[i * channels + (channels > 1 ? c : 0)]);
        EXPECT_LT(Rms(frames, expected, 0, frames.size()), 300.0); // lossy, but the same tone

        const std::string path = ::testing::TempDir() + "/decoder_range_" + std::to_string(getpid()) + ".bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        // Foreign bytes on both sides of the sound show that the source keeps to its range: it
        // starts at offset 4 and stops before the tail.
        std::fwrite("junk", 1, 4, f);
        std::fwrite(ogg.data(), 1, ogg.size(), f);
        std::fwrite("tail", 1, 4, f);
        std::fclose(f);
        std::unique_ptr<PcmSource> source = OpenPcmSource(MakeFileBytes(path.c_str(), 4, ogg.size()));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->Length(), static_cast<int64_t>(pcm.Frames()));
        ASSERT_TRUE(source->Seek(11025));
        std::vector<int16_t> part(2 * 100);
        ASSERT_EQ(source->Read(part.data(), 100), 100);
        // Frame 11025 starts at value 2 * 11025, and the 100 frames read are 200 values.
        EXPECT_LT(Rms(part, std::vector<int16_t>(expected.begin() + 2 * 11025, expected.begin() + 2 * 11125), 0, 200), 300.0);
        // One frame past the length is already refused.
        EXPECT_FALSE(source->Seek(static_cast<int64_t>(pcm.Frames()) + 1));
        // The file is only 8 bytes longer than the sound, so this offset lies beyond its end and
        // yields a null result.
        EXPECT_FALSE(MakeFileBytes(path.c_str(), ogg.size() + 100, 0));
        std::remove(path.c_str());
    }
}

} // namespace

namespace {

TEST(AudioDecoderTest, FileStreamLetsGoOfItsDecoderAndPicksUpWhereItWas)
{
    const std::string path = ::testing::TempDir() + "/decoder_lazy_" + std::to_string(getpid()) + ".ogg";
    Pcm pcm = qg::tools::Tone(440.0, 300, 10000, 2, 44100, 0);
    std::vector<uint8_t> ogg = qg::tools::EncodeOgg(pcm, 0.5f);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(ogg.data(), 1, ogg.size(), f);
    std::fclose(f);

    // A length of 0 takes the file up to its end.
    std::unique_ptr<PcmSource> whole = OpenPcmSource(MakeFileBytes(path.c_str(), 0, 0));
    std::unique_ptr<PcmSource> lazy = OpenFileStream(path.c_str(), 0, 0);
    ASSERT_TRUE(whole && lazy);
    EXPECT_EQ(lazy->Length(), whole->Length());
    std::vector<int16_t> a(2 * 3000), b(2 * 3000);
    ASSERT_EQ(whole->Read(a.data(), 3000), 3000);
    ASSERT_EQ(lazy->Read(b.data(), 1000), 1000);
    // The release falls between two reads. The next read has to go on at frame 1000, which is
    // value 2000 of b, for the two buffers to match.
    lazy->Release();
    ASSERT_EQ(lazy->Read(b.data() + 2000, 2000), 2000);
    EXPECT_EQ(a, b);
    lazy->Release();
    // Seeking also has to work while the decoder is released. Frame 100 corresponds to value 200
    // of the reference.
    ASSERT_TRUE(lazy->Seek(100));
    ASSERT_EQ(lazy->Read(b.data(), 10), 10);
    EXPECT_EQ(std::vector<int16_t>(b.begin(), b.begin() + 20), std::vector<int16_t>(a.begin() + 200, a.begin() + 220));
    // A missing file is reported when the stream is opened, although decoding itself can wait.
    EXPECT_FALSE(OpenFileStream((path + ".gone").c_str(), 0, 0));
    std::remove(path.c_str());
}

} // namespace
