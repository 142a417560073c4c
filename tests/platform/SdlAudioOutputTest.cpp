#include "platform/Audio.h"

#include "tools/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace qg::platform;

// The real device path, on SDL's dummy driver (set for every test): its own thread pulls the
// mixer, and syncs still arrive only through DeliverSyncs on this thread.
TEST(SdlAudioOutput, PlaysOnTheDeviceThreadAndDeliversSyncsHere)
{
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Init(MakeSdlAudioOutput()));
    qg::tools::Pcm pcm = qg::tools::Tone(440.0, 50, 8000);
    std::vector<uint8_t> wav = qg::tools::EncodeWav(pcm);
    AudioHandle stream = mixer.StreamCreateMemory(wav.data(), wav.size(), 0);
    ASSERT_NE(stream, 0u);
    const std::thread::id self = std::this_thread::get_id();
    bool ended = false;
    mixer.ChannelSetSync(stream, kSyncEnd, 0, [&](AudioHandle, AudioHandle) {
        EXPECT_EQ(std::this_thread::get_id(), self);
        ended = true;
    });
    mixer.ChannelPlay(stream, true);
    // Waits for the device, however slow; the test only fails if it never gets there.
    for (int i = 0; i < 3000 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.DeliverSyncs();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(mixer.ChannelIsActive(stream), kChannelStopped);
    mixer.Free();
    EXPECT_FALSE(mixer.IsAvailable());
    // A second start after a free works too.
    EXPECT_TRUE(mixer.Init(MakeSdlAudioOutput()));
    mixer.Free();
}
