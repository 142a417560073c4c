#pragma once
// A headless mixer pulled on a manual clock, and streams made from generated WAV files (named
// per process: ctest runs the tests of one executable side by side).
#include "platform/Audio.h"

#include "tools/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

class SoundTestRig {
public:
    SoundTestRig() { EXPECT_TRUE(mixer.Init(qg::platform::MakeHeadlessAudioOutput())); }
    ~SoundTestRig()
    {
        for (const std::string& path : m_files)
            std::remove(path.c_str());
    }

    // A WAV file of ms of a constant level, written once under the test's temporary folder.
    std::string WavFile(const std::string& name, int ms, int16_t level = 1000)
    {
        qg::tools::Pcm pcm;
        pcm.values.assign(static_cast<size_t>(ms) * 441 / 10 * 2, level);
        std::vector<uint8_t> bytes = qg::tools::EncodeWav(pcm);
        std::string path = ::testing::TempDir() + "/sound_rig_" + std::to_string(getpid()) + "_" + name + ".wav";
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(file);
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        m_files.push_back(path);
        return path;
    }

    qg::platform::AudioHandle Stream(int ms, bool loop = false, int16_t level = 1000)
    {
        std::string path = WavFile("s" + std::to_string(m_files.size()), ms, level);
        return mixer.StreamCreateFile(path.c_str(), 0, 0, loop ? qg::platform::kAudioLoop : 0);
    }

    // Mixes ms of sound (44.1 frames a millisecond).
    std::vector<int16_t> Mix(int ms) { return MixFrames(ms * 441 / 10); }
    std::vector<int16_t> MixFrames(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }

    int Volume(qg::platform::AudioHandle channel)
    {
        int volume = -1;
        mixer.ChannelGetAttributes(channel, &volume, nullptr);
        return volume;
    }
    int State(qg::platform::AudioHandle channel) { return mixer.ChannelIsActive(channel); }

    qg::platform::AudioMixer mixer;

private:
    std::vector<std::string> m_files;
};
