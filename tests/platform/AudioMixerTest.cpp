/*
 * Exercises AudioMixer through a headless output, with the tests pulling audio themselves by
 * calling Mix. Sounds are generated, encoded as WAV and loaded as samples or streams, and the
 * mixed values, channel states and byte positions are then compared with hand-computed ones. A
 * stereo 16-bit frame takes 4 bytes, which is where the factor 4 in the positions comes from. Mix
 * moves playback, slides and sync points forward, while sync callbacks run only in DeliverSyncs.
 * Handles are plain numbers, with 0 for a failed load.
 */
#include "platform/Audio.h"

#include "tools/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace qg::platform;
using qg::tools::Pcm;

namespace {

// ms of a constant value in both channels.
Pcm Constant(int16_t value, int ms)
{
    Pcm pcm;
    // At 44100 Hz a millisecond is 44.1 frames, so the product is formed before dividing by 10: 10
    // ms gives 441 frames, or 882 values.
    pcm.values.assign(static_cast<size_t>(ms) * 441 / 10 * 2, value);
    return pcm;
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mixer.Init(MakeHeadlessAudioOutput())); }

    // Advances the mixer by exactly this many frames and returns them interleaved, left at 2 * i
    // and right at 2 * i + 1.
    std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
    // The encoded bytes are gone once this returns, so the sample must be playable without them.
    // The cap is the number of channels it may have at once.
    AudioHandle Sample(const Pcm& pcm, int cap, uint32_t flags = 0)
    {
        std::vector<uint8_t> wav = qg::tools::EncodeWav(pcm);
        return mixer.SampleLoad(wav.data(), wav.size(), cap, flags);
    }
    AudioHandle Stream(const Pcm& pcm, uint32_t flags = 0)
    {
        // This buffer also ends with the call, although the stream is read later, during Mix.
        std::vector<uint8_t> wav = qg::tools::EncodeWav(pcm);
        return mixer.StreamCreateMemory(wav.data(), wav.size(), flags);
    }

    AudioMixer mixer;
};

TEST_F(AudioMixerTest, SampleCapReusesTheOldestChannel)
{
    struct Case {
        uint32_t flags;
        int cap;
    };
    for (Case c : {Case{kAudioLoop, 1}, Case{0, 10}}) {
        SCOPED_TRACE(c.cap);
        AudioHandle sample = Sample(Constant(1000, 500), c.cap, c.flags);
        ASSERT_NE(sample, 0u);
        std::vector<AudioHandle> channels;
        for (int i = 0; i < c.cap; ++i) {
            channels.push_back(mixer.SampleGetChannel(sample));
            ASSERT_TRUE(mixer.ChannelPlay(channels.back(), true));
            // Mixing a little after each start gives the channels different ages, so that the
            // oldest one is well defined.
            Mix(10);
        }
        EXPECT_EQ(std::set<AudioHandle>(channels.begin(), channels.end()).size(), static_cast<size_t>(c.cap));
        // All are playing: the next one is the oldest, taken over and rewound.
        AudioHandle again = mixer.SampleGetChannel(sample);
        EXPECT_EQ(again, channels.front());
        EXPECT_EQ(mixer.ChannelGetPosition(again), 0);
        EXPECT_EQ(mixer.ChannelIsActive(again), kChannelStopped);
        // A channel that stopped is used before any other.
        mixer.ChannelPlay(again, true);
        if (c.cap > 1) {
            // Channel 3 is not the oldest, so getting it back shows that a stopped channel comes
            // before the age rule. With a cap of 1 there is no such channel to try.
            mixer.ChannelStop(channels[3]);
            EXPECT_EQ(mixer.SampleGetChannel(sample), channels[3]);
        }
    }
}

TEST_F(AudioMixerTest, OverridePositionTakesTheChannelPlayedFurthest)
{
    AudioHandle sample = Sample(Constant(1000, 500), 2, kAudioOverridePosition);
    AudioHandle first = mixer.SampleGetChannel(sample);
    mixer.ChannelPlay(first, true);
    Mix(100);
    AudioHandle second = mixer.SampleGetChannel(sample);
    mixer.ChannelPlay(second, true);
    Mix(100);
    // The first channel has played 200 frames, which is byte 800, and the second is moved to byte
    // 20000. By age the first would be taken, by position it is the second.
    mixer.ChannelSetPosition(second, 4 * 5000); // the younger channel is now further on
    EXPECT_EQ(mixer.SampleGetChannel(sample), second);
}

TEST_F(AudioMixerTest, TwoTonesMixToTheExpectedSamples)
{
    Pcm a = qg::tools::Tone(440.0, 100, 12000, 2, 44100, 0);
    Pcm b = qg::tools::Tone(660.0, 100, 8000, 2, 44100, 0);
    AudioHandle sa = Stream(a), sb = Stream(b);
    mixer.ChannelSetAttributes(sa, 50, 0);
    // Volume 25 scales both sides by 0.25, and pan -50 halves the right side again, to 0.125.
    mixer.ChannelSetAttributes(sb, 25, -50);
    mixer.ChannelPlay(sa, true);
    mixer.ChannelPlay(sb, true);
    const int frames = 3000;
    std::vector<int16_t> out = Mix(frames);
    for (int i = 0; i < frames; ++i) {
        double left = a.values[2 * i] * 0.5 + b.values[2 * i] * 0.25;
        double right = a.values[2 * i + 1] * 0.5 + b.values[2 * i + 1] * 0.25 * 0.5;
        // The tolerance of 1 leaves room for rounding the scaled sum to an integer.
        ASSERT_NEAR(out[2 * i], left, 1.0) << i;
        ASSERT_NEAR(out[2 * i + 1], right, 1.0) << i;
    }
}

TEST_F(AudioMixerTest, PanSilencesTheFarSide)
{
    struct Case {
        int pan;
        int left, right;
    };
    // Pan lowers the side it moves away from and leaves the other at full level: at 50 the left
    // side drops to 8000 * 0.5 = 4000 while the right stays at 8000.
    for (Case c : {Case{-100, 8000, 0}, Case{100, 0, 8000}, Case{50, 4000, 8000}, Case{0, 8000, 8000}}) {
        AudioHandle s = Stream(Constant(8000, 10));
        mixer.ChannelSetAttributes(s, 100, c.pan);
        mixer.ChannelPlay(s, true);
        std::vector<int16_t> out = Mix(1);
        EXPECT_EQ(out[0], c.left) << c.pan;
        EXPECT_EQ(out[1], c.right) << c.pan;
        // Only one frame of the stream has been played, so without this it would still sound in
        // the next case.
        mixer.StreamFree(s);
    }
}

TEST_F(AudioMixerTest, ClipsTheSumInsteadOfWrapping)
{
    for (int16_t v : {int16_t(30000), int16_t(-30000)}) {
        AudioHandle s1 = Stream(Constant(v, 10)), s2 = Stream(Constant(v, 10));
        mixer.ChannelPlay(s1, true);
        mixer.ChannelPlay(s2, true);
        // The two streams add up to 60000 or -60000, which must stop at the 16-bit limit. Wrapping
        // would flip the sign.
        EXPECT_EQ(Mix(1)[0], v > 0 ? 32767 : -32768);
        mixer.StreamFree(s1);
        mixer.StreamFree(s2);
    }
}

TEST_F(AudioMixerTest, SlideToStopEndsTheChannelOnTheSlidesLastFrame)
{
    AudioHandle s = Stream(Constant(10000, 1000));
    mixer.ChannelPlay(s, true);
    ASSERT_TRUE(mixer.ChannelSlideAttributes(s, kVolumeStop, kPanUnchanged, 100));
    EXPECT_EQ(mixer.ChannelIsSliding(s), kSlidingVolume);
    // The slide of 100 ms lasts 4410 frames, so this stops one frame short of its end. Halfway, at
    // frame 2205, the volume is 50 percent and 10000 becomes 5000.
    std::vector<int16_t> out = Mix(4409);
    EXPECT_EQ(out[0], 10000);
    EXPECT_NEAR(out[2 * 2205], 5000, 1);
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelPlaying);
    Mix(1);
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelStopped);
    EXPECT_EQ(mixer.ChannelIsSliding(s), 0);
    // The stream holds 44100 frames, so stopping at 4410 is the slide's doing and not the end of
    // the data.
    EXPECT_EQ(mixer.ChannelGetPosition(s), 4 * 4410);
    EXPECT_EQ(Mix(10)[0], 0);
}

TEST_F(AudioMixerTest, SlideWaitsWhilePausedAndEndsWhenSet)
{
    AudioHandle s = Stream(Constant(10000, 1000));
    mixer.ChannelPlay(s, true);
    mixer.ChannelSlideAttributes(s, 0, kPanUnchanged, 100);
    Mix(2205);
    mixer.ChannelPause(s);
    // A whole second passes while paused. Neither the slide, at 2205 of its 4410 frames and so at
    // volume 50, nor the position may move.
    Mix(44100);
    int volume = 0;
    mixer.ChannelGetAttributes(s, &volume, nullptr);
    EXPECT_EQ(volume, 50);
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelPaused);
    mixer.ChannelPlay(s, false);
    EXPECT_EQ(mixer.ChannelGetPosition(s), 4 * 2205);
    // Setting the volume directly cancels the rest of the slide, and the next frame is 10000 * 0.8
    // = 8000.
    mixer.ChannelSetAttributes(s, 80, kPanUnchanged);
    EXPECT_EQ(mixer.ChannelIsSliding(s), 0);
    EXPECT_EQ(Mix(1)[0], 8000);
}

TEST_F(AudioMixerTest, SyncsAreDeliveredOnlyByDeliverSyncs)
{
    AudioHandle s = Stream(Constant(100, 100)); // 4410 frames
    std::vector<std::pair<AudioHandle, AudioHandle>> seen;
    // The callback writes to seen by reference, so seen has to outlive every delivery.
    auto record = [&](AudioHandle sync, AudioHandle channel) { seen.push_back({sync, channel}); };
    AudioHandle atHalf = mixer.ChannelSetSync(s, kSyncPosition, 4 * 2205, record);
    AudioHandle atEnd = mixer.ChannelSetSync(s, kSyncEnd, 0, record);
    mixer.ChannelPlay(s, true);
    // This plays frames 0 to 2204. The sync sits on frame 2205, so it is reached only with the
    // next frame mixed.
    Mix(2205);
    mixer.DeliverSyncs();
    EXPECT_TRUE(seen.empty());
    Mix(1);
    EXPECT_TRUE(seen.empty()); // reached, but not yet delivered
    mixer.DeliverSyncs();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(atHalf, s));
    // Only 2204 frames are left, so this runs past the end and queues the end sync.
    Mix(3000);
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelStopped);
    mixer.DeliverSyncs();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::make_pair(atEnd, s));
}

TEST_F(AudioMixerTest, RemovedSyncIsNotDeliveredEvenWhenAlreadyReached)
{
    AudioHandle s = Stream(Constant(100, 10));
    int calls = 0;
    AudioHandle end = mixer.ChannelSetSync(s, kSyncEnd, 0, [&](AudioHandle, AudioHandle) { ++calls; });
    mixer.ChannelPlay(s, true);
    // The 441-frame stream has ended here and its sync is waiting. Removing the sync has to drop
    // that pending call as well.
    Mix(1000);
    EXPECT_TRUE(mixer.ChannelRemoveSync(s, end));
    mixer.DeliverSyncs();
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioMixerTest, LoopingStreamWrapsAndSyncsEveryPass)
{
    AudioHandle s = Stream(Constant(100, 10), kAudioLoop); // 441 frames
    int ends = 0;
    mixer.ChannelSetSync(s, kSyncEnd, 0, [&](AudioHandle, AudioHandle) { ++ends; });
    mixer.ChannelPlay(s, true);
    std::vector<int16_t> out = Mix(1000);
    mixer.DeliverSyncs();
    // One Mix call passes the end twice, at frames 441 and 882, and each pass is delivered
    // separately.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(out[2 * 999], 100);
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelPlaying);
    // After two passes of 441 frames, 118 of the 1000 are left, so the position is byte 472.
    EXPECT_EQ(mixer.ChannelGetPosition(s), 4 * (1000 - 882));
}

TEST_F(AudioMixerTest, PositionsAndPlayRestart)
{
    AudioHandle s = Stream(Constant(100, 1000));
    EXPECT_EQ(mixer.ChannelGetLength(s), 4 * 44100);
    EXPECT_EQ(mixer.ChannelSeconds2Bytes(s, 0.5), 4 * 22050);
    // A position inside a frame is rounded down to the frame's start: 2 bytes before the end lands
    // on frame 44099.
    EXPECT_TRUE(mixer.ChannelSetPosition(s, 4 * 44100 - 2));
    EXPECT_EQ(mixer.ChannelGetPosition(s), 4 * 44099);
    // A position past the end is refused and leaves the old one in place.
    EXPECT_FALSE(mixer.ChannelSetPosition(s, 4 * 44101));
    EXPECT_EQ(mixer.ChannelGetPosition(s), 4 * 44099);
    mixer.ChannelPlay(s, false);
    // Only one frame is left at this position, so the channel ends within these ten.
    Mix(10);
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelStopped);
    // An ended channel plays again from the start even without restart.
    mixer.ChannelPlay(s, false);
    Mix(10);
    EXPECT_EQ(mixer.ChannelGetPosition(s), 40);
    mixer.ChannelPlay(s, true);
    EXPECT_EQ(mixer.ChannelGetPosition(s), 0);
}

TEST_F(AudioMixerTest, StreamFromAFileRange)
{
    const std::string path = ::testing::TempDir() + "/mixer_range_" + std::to_string(getpid()) + ".bin";
    Pcm pcm = qg::tools::Tone(500.0, 50, 9000, 2, 44100, 0);
    std::vector<uint8_t> wav = qg::tools::EncodeWav(pcm);
    // The filler before and after the WAV would spoil the length or the samples if the stream
    // strayed out of its range.
    std::vector<uint8_t> file(100, 0xAB);
    file.insert(file.end(), wav.begin(), wav.end());
    file.insert(file.end(), 50, 0xCD);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    AudioHandle s = mixer.StreamCreateFile(path.c_str(), 100, wav.size(), 0);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(mixer.ChannelGetLength(s), static_cast<int64_t>(pcm.values.size() * 2));
    mixer.ChannelPlay(s, true);
    std::vector<int16_t> out = Mix(static_cast<int>(pcm.Frames()));
    // At the starting volume and pan the samples pass through unchanged, so no tolerance is
    // needed.
    EXPECT_EQ(out, pcm.values);
    // Read from offset 0, the file begins with filler instead of a WAV header, so no stream is
    // created.
    EXPECT_EQ(mixer.StreamCreateFile(path.c_str(), 0, 0, 0), 0u); // junk first
    EXPECT_EQ(mixer.StreamCreateFile((path + ".missing").c_str(), 0, 0, 0), 0u);
    std::remove(path.c_str());
}

// This test makes its own mixer, because the fixture's is initialised before the test body runs.
TEST(AudioMixerNoDevice, NothingLoadsBeforeInitOrAfterFree)
{
    AudioMixer mixer;
    std::vector<uint8_t> wav = qg::tools::EncodeWav(Constant(1, 10));
    EXPECT_FALSE(mixer.IsAvailable());
    EXPECT_EQ(mixer.SampleLoad(wav.data(), wav.size(), 1, 0), 0u);
    ASSERT_TRUE(mixer.Init(MakeHeadlessAudioOutput()));
    AudioHandle s = mixer.StreamCreateMemory(wav.data(), wav.size(), 0);
    EXPECT_NE(s, 0u);
    mixer.Free();
    // Free also ends the streams made earlier. Their old handles report stopped and refuse to
    // play.
    EXPECT_EQ(mixer.ChannelIsActive(s), kChannelStopped);
    EXPECT_FALSE(mixer.ChannelPlay(s, true));
    EXPECT_EQ(mixer.StreamCreateMemory(wav.data(), wav.size(), 0), 0u);
}

} // namespace

namespace {

// A game opens every music and voice-over stream at start: that must not use up descriptors.
TEST_F(AudioMixerTest, OpenStreamsHoldNoFiles)
{
    auto openFiles = [] {
        size_t n = 0;
        // Listing the directory uses a descriptor of its own, but it is counted in both
        // measurements and so cancels out.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    };
    const std::string path = ::testing::TempDir() + "/mixer_many_" + std::to_string(getpid()) + ".wav";
    std::vector<uint8_t> wav = qg::tools::EncodeWav(Constant(100, 10));
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(wav.data(), 1, wav.size(), f);
    std::fclose(f);
    const size_t before = openFiles();
    std::vector<AudioHandle> streams;
    for (int i = 0; i < 50; ++i) {
        streams.push_back(mixer.StreamCreateFile(path.c_str(), 0, 0, 0));
        ASSERT_NE(streams.back(), 0u) << i;
    }
    EXPECT_EQ(openFiles(), before);
    // A stream that holds no open file must still find its data when played, so the file is
    // removed only after this mix.
    mixer.ChannelPlay(streams.back(), true);
    EXPECT_EQ(Mix(1)[0], 100);
    std::remove(path.c_str());
}

} // namespace
