/*
 * Plays the mixer's output through an SDL audio device. Start opens the device, and SDL's audio
 * thread then calls Callback, which has the mixer fill each buffer until Stop closes it. The mixer
 * is borrowed and must live until Stop.
 */
#include "platform/Audio.h"

#include <SDL.h>

namespace qg::platform {
namespace {

// SDL's audio device at the mixing rate, 16-bit stereo; SDL converts when the card differs.
class SdlAudioOutput final : public AudioOutput {
public:
    ~SdlAudioOutput() override { Stop(); }

    bool Start(AudioMixer& mixer) override
    {
        // Closes an earlier device first, so each successful Start has one matching
        // SDL_QuitSubSystem.
        Stop();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // Set before the device is started, as the callback uses it from another thread.
        m_mixer = &mixer;
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_mixer = nullptr;
            return false;
        }
        // SDL opens devices paused; this starts the callbacks.
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void Stop() override
    {
        if (m_device == 0)
            return;
        SDL_CloseAudioDevice(m_device); // waits for a running callback
        m_device = 0;
        m_mixer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    static void Callback(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlAudioOutput*>(user);
        // A stereo frame is 2 channels of 2 bytes, so 4096 bytes are 1024 frames.
        self->m_mixer->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
    }

    AudioMixer* m_mixer = nullptr;
    SDL_AudioDeviceID m_device = 0;
};

} // namespace

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

} // namespace qg::platform
