#pragma once
// Every sound of the game by integer resource id: effects held as samples, music and voice-over
// played as file streams on two slots, and the music sequencer for layered scene music. Volumes
// are 0..100. While the audio device is unavailable every operation does nothing and loads
// return false, so a missing sound is never an error.
//
// The audio's syncs are delivered from Tick on the window thread, before the sequencer's step;
// no handler runs on the audio thread.
#include "engine/sound/CQGMusicSequencer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The two stream slots of PlayStream.
enum class CQGStreamSlot { Music, Voice };

// Set when a stream's file did not exist; the application reports it at exit (text 67).
extern bool g_musicLoadFailed;

// Reads a content file whole (false when there is none); the engine wires it to the resource
// manager's ReadFile.
using CQGSoundFileReader = std::function<bool(const char* path, std::vector<uint8_t>& bytes)>;

class CQGSoundController {
public:
    // Plays through the process-wide audio device.
    CQGSoundController();
    explicit CQGSoundController(qg::platform::AudioMixer& audio);
    virtual ~CQGSoundController();
    CQGSoundController(const CQGSoundController&) = delete;
    CQGSoundController& operator=(const CQGSoundController&) = delete;

    // Starts and stops the audio device (the SDL output); every sample and stream goes with it.
    bool OpenOutput(void* hiddenWindow);
    void CloseOutput();

    // Where LoadSample reads its files; without one, plain files are read from the disk.
    void SetFileReader(CQGSoundFileReader reader) { m_reader = std::move(reader); }

    // A sample from a content file: a looping one plays once at a time, others up to 10 times.
    bool LoadSample(int32_t id, const char* resourceName, bool looping);
    // The button click, sound 200, built into the program; true when it is loaded.
    bool LoadClickSound();
    // A stream of length bytes at offset of a file (0, 0: the whole file).
    bool LoadStream(int32_t id, const char* fileName, uint32_t offset, uint32_t length, bool looping);

    void PlaySound(int32_t id, bool startPaused);
    void StopSound(int32_t id, int fadeMs = 0);
    void StopAllSounds();
    void SetSoundVolume(int volume);
    // Pauses or resumes every sound but the click.
    void PauseSounds(bool pause);

    // Plays a stream on a slot: restart or resume the same stream, fade-in ms, start and sync
    // positions in seconds (0: none), an end sync when asked and no sync position is given.
    void PlayStream(CQGStreamSlot slot, int32_t streamId, bool restart, int fadeInMs, double startSeconds,
                    double syncSeconds, int volume, bool endSync);
    // Layered music: up to 4 first tracks (ending at a 0), shuffled or not, two ambiences, the
    // effects (up to count, ending at a 0), and the fade-in.
    void StartMusicPlaylist(const int32_t* firstTracks, bool shuffle, int32_t ambienceId, int32_t secondAmbienceId,
                            const int32_t* effectIds, int effectCount, int fadeMs);
    // One track over one ambience through the sequencer's direct play.
    void PlayMusicTracks(int32_t trackId, int32_t ambienceId, int fadeInMs, int endFadeMs, double startSeconds,
                         double durationSeconds);
    // Moves the music limit; the level changes over time x the difference / 100 ms.
    void DuckMusic(int timeMs, int newLimit);
    void StopMusic(int fadeMs);
    void PauseMusic(bool pause);

    // Plays a voice-over, ducking the music to the voice ducking level while it plays.
    void PlayVoiceOver(int32_t streamId, double startSeconds, double syncSeconds);
    void StopVoiceOver();
    void FadeOutVoiceOver();
    // The voice-over level as the engine applies it (0 while voice-over is switched off).
    void SetVoiceOverVolume(int volume);

    // The application lost or regained the focus.
    void SetAppActive(bool active);

    // Once a frame: delivers the audio's syncs, then steps the sequencer.
    void Tick(int elapsedMs);

    // What the engine's option switches change directly.
    // The music volume (0 while music is switched off): the music channel and the sequencer get
    // min(volume, limit).
    void SetMusicVolume(int volume);
    // Pauses or resumes the voice channel, remembering the state.
    void PauseVoiceOver(bool pause);
    void SetVoiceDuckLevel(int level) { m_voiceDuckLevel = level; }

    bool IsAvailable() const;
    int GetSoundVolume() const { return m_soundVolume; }
    int GetMusicVolume() const { return m_musicVolume; }
    int GetMusicLimit() const { return m_musicLimit; }
    int GetVoiceOverVolume() const { return m_voiceOverVolume; }
    int GetVoiceDuckLevel() const { return m_voiceDuckLevel; }
    CQGAudioHandle GetMusicChannel() const { return m_musicChannel; }
    CQGAudioHandle GetVoiceChannel() const { return m_voiceChannel; }
    CQGAudioHandle GetStream(int32_t id) const;
    CQGAudioHandle GetSoundChannel(int32_t id) const;
    bool IsSuspended() const { return m_suspended; }
    bool IsMusicPaused() const { return m_musicPaused; }
    bool IsVoicePaused() const { return m_voicePaused; }
    bool IsSequencerActive() const { return m_sequencerActive; }
    CQGMusicSequencer& GetSequencer() { return m_sequencer; }

private:
    struct SoundRecord {
        CQGAudioHandle sample = 0; // 0 for a stream played as a sound
        CQGAudioHandle channel = 0;
        bool looping = false;
        bool pausedByGame = false;
    };
    struct Slot {
        CQGAudioHandle* channel;
        CQGAudioHandle* sync;
        bool* paused;
    };

    Slot SlotOf(CQGStreamSlot slot);
    void StopSlot(const Slot& slot);
    void SetMusicPaused(bool pause);
    void OnSync(CQGAudioHandle channel, int kind);

    qg::platform::AudioMixer& m_audio;
    CQGSoundFileReader m_reader;
    std::map<int32_t, std::unique_ptr<SoundRecord>> m_sounds;
    int32_t m_soundVolume = 100;
    int32_t m_musicVolume = 100;
    int32_t m_musicLimit = 100;
    int32_t m_voiceOverVolume = 100;
    int32_t m_voiceDuckLevel = -1;
    CQGAudioHandle m_musicChannel = 0;
    CQGAudioHandle m_voiceChannel = 0;
    std::map<int32_t, CQGAudioHandle> m_streams;
    CQGAudioHandle m_musicSync = 0;
    CQGAudioHandle m_voiceSync = 0;
    bool m_suspended = false;
    bool m_musicPaused = false;
    bool m_voicePaused = false;
    bool m_sequencerActive = false;
    // The music was paused by the deactivation, not by the game: reactivation resumes it.
    bool m_musicPausedForApp = false;
    CQGMusicSequencer m_sequencer;
};
