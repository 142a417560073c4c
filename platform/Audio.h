#pragma once
// The audio device: one process-wide mixer (AudioMixer.h) and the output that pulls it. The SDL
// output plays at kMixRate stereo on the sound card; the headless output plays nowhere, so a
// test pulls AudioMixer::Mix itself and every slide and sync falls on an exact frame.
#include "platform/AudioMixer.h"

#include <memory>

namespace qg::platform {

// Where mixed sound goes. Start begins pulling mixer.Mix (possibly on another thread); Stop
// returns only when no Mix call is running or will start.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
};

std::unique_ptr<AudioOutput> MakeSdlAudioOutput();
std::unique_ptr<AudioOutput> MakeHeadlessAudioOutput();
// The output of the backend chosen at start (Platform.h): SDL's device or the headless one.
std::unique_ptr<AudioOutput> MakeAudioOutput();

// The mixer the engine plays through.
AudioMixer& GetAudio();

} // namespace qg::platform
