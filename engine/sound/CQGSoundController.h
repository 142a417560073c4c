#pragma once
// Every sound, stream, playlist and voice-over by resource id, volumes 0..100. This first
// version holds the volumes and the activation the engine core hands it; playback joins it
// in place.

// Set when a music file failed to load; reported once at exit.
extern bool g_musicLoadFailed;

class CQGSoundController {
public:
    CQGSoundController() = default;
    CQGSoundController(const CQGSoundController&) = delete;
    CQGSoundController& operator=(const CQGSoundController&) = delete;
    ~CQGSoundController() = default;

    // Opens the audio output for the hidden window; false when no device can be had.
    bool OpenOutput(void* hiddenWindow);
    void CloseOutput();

    // The application was activated or deactivated.
    void SetAppActive(bool active) { m_appActive = active; }
    // Loads the built-in button click sound (200).
    bool LoadClickSound();

    // Playback is not wired in this version: these take the calls the layers make.
    void PlaySound(int /*id*/, bool /*startPaused*/) {}
    // Pauses or resumes every sample but the button click.
    void PauseSounds(bool /*pause*/) {}
    void StopMusic(int /*fadeMs*/) {}
    void PlayVoiceOver(int /*streamId*/, double /*startSeconds*/, double /*syncSeconds*/) {}

    void SetSoundVolume(int volume) { m_soundVolume = volume; }
    void SetMusicVolume(int volume) { m_musicVolume = volume; }
    void SetVoiceOverVolume(int volume) { m_voiceOverVolume = volume; }

    int m_soundVolume = 100;
    int m_musicVolume = 85;
    int m_voiceOverVolume = 85;
    int m_musicLimit = 100;
    bool m_appActive = true;
    bool m_outputOpen = false;
};
