#pragma once
// The layered music of a scene: tracks in a cyclic order that never repeats the last one (unless
// it is the only one), silent gaps between them, a looping ambience that pauses in every second
// gap when a second ambience plays at half volume above it, and effects dropped in at random
// moments with random volume and pan. Direct play puts one track over one ambience for a while,
// after which the layers return. The sound controller owns the streams and fills the lists;
// the engine steps Update once a frame, after the audio's syncs were delivered, so the end-of-
// track handler and the step never run at the same time.
#include "platform/Audio.h"

#include <cstdint>
#include <map>
#include <vector>

using CQGAudioHandle = qg::platform::AudioHandle;

// Shuffles like the run time's random_shuffle: for i = 1 .. n-1, swap item i with item
// Random() % (i + 1), drawing from the process-wide generator.
void ShuffleHandles(std::vector<CQGAudioHandle>& items);

class CQGMusicSequencer {
public:
    explicit CQGMusicSequencer(qg::platform::AudioMixer& audio);
    // Removes its end syncs, so none reaches a destroyed sequencer.
    ~CQGMusicSequencer();
    CQGMusicSequencer(const CQGMusicSequencer&) = delete;
    CQGMusicSequencer& operator=(const CQGMusicSequencer&) = delete;

    // Filling a playlist (after Reset, before Begin).
    void AddTrack(CQGAudioHandle stream) { m_tracks.push_back(stream); }
    void SetAmbience(CQGAudioHandle stream) { m_ambience = stream; }
    void SetSecondAmbience(CQGAudioHandle stream) { m_secondAmbience = stream; }
    void AddEffect(CQGAudioHandle stream) { m_effects.push_back(stream); }
    void ShuffleTracks() { ShuffleHandles(m_tracks); }

    // Remembers the ambiences as the previous ones, empties the lists, ends direct play with its
    // fade; with stop, updates stop.
    void Reset(bool stop);
    // Gives the stream the end sync that calls OnTrackEnd, once per stream.
    void AddEndSync(CQGAudioHandle stream);
    // Starts the playlist; a playlist with the same ambience as the one before goes on unchanged.
    void Begin(int fadeMs);
    // Restarts a track and the ambience when nothing plays.
    void Start();
    // Plays track over ambience: fade-in ms, end fade ms, from start seconds, for duration seconds
    // (0: until the track ends).
    void PlayDirect(CQGAudioHandle track, CQGAudioHandle ambience, int fadeInMs, int endFadeMs, double startSeconds,
                    double durationSeconds);
    void SetPaused(bool pause);
    void StopAll();
    void SetVolume(int volume);
    void SlideVolume(int volume, int ms);
    // Fades the track and the ambience out; with all the second ambience and the effects too;
    // with final also direct play, and updates stop.
    void FadeOut(int ms, bool all, bool final);
    // The timer step.
    void Update(int elapsedMs);
    // The end sync of a track.
    void OnTrackEnd(CQGAudioHandle channel);

    bool IsStopped() const { return m_stopped; }
    bool IsPaused() const { return m_paused; }
    bool IsDirect() const { return m_direct; }
    int GetVolume() const { return m_volume; }
    CQGAudioHandle GetCurrentTrack() const { return m_currentTrack; }
    CQGAudioHandle GetCurrentAmbience() const { return m_currentAmbience; }
    CQGAudioHandle GetCurrentSecondAmbience() const { return m_currentSecondAmbience; }
    CQGAudioHandle GetDirectTrack() const { return m_directTrack; }
    CQGAudioHandle GetDirectAmbience() const { return m_directAmbience; }
    const std::vector<CQGAudioHandle>& GetTracks() const { return m_tracks; }
    const std::vector<CQGAudioHandle>& GetEffects() const { return m_effects; }
    int GetEffectCountdown() const { return m_effectCountdown; }
    int GetNextTrackCountdown() const { return m_nextTrackCountdown; }
    int GetAmbienceFadeOutCountdown() const { return m_ambienceFadeOutCountdown; }
    int GetAmbienceFadeInCountdown() const { return m_ambienceFadeInCountdown; }
    int GetAmbienceCycle() const { return m_ambienceCycle; }
    int GetDirectCountdown() const { return m_directCountdown; }

private:
    CQGAudioHandle ChooseTrack();
    CQGAudioHandle ChooseEffect();
    void StartNextTrack(int fadeMs);
    void StartAmbience(int fadeMs);
    void PrepareEffects(bool restartSecondAmbience);
    void PlayEffect();
    void EndDirect(bool withFade);

    // One channel's volume set, slide (to 0..100 or kVolumeStop), play and pause; 0 is ignored.
    void SetChannelVolume(CQGAudioHandle channel, int volume);
    void Slide(CQGAudioHandle channel, int volume, int ms);
    void Play(CQGAudioHandle channel, bool restart);
    void PauseIfPaused(CQGAudioHandle channel);
    void Stop(CQGAudioHandle channel);

    qg::platform::AudioMixer& m_audio;
    std::vector<CQGAudioHandle> m_tracks;
    CQGAudioHandle m_ambience = 0;
    CQGAudioHandle m_secondAmbience = 0;
    std::vector<CQGAudioHandle> m_effects;
    std::map<CQGAudioHandle, CQGAudioHandle> m_syncedStreams; // stream -> its end sync
    CQGAudioHandle m_previousAmbience = 0;
    CQGAudioHandle m_previousSecondAmbience = 0;
    bool m_paused = false;
    bool m_stopped = true;
    int32_t m_volume = 0;
    CQGAudioHandle m_currentTrack = 0;
    CQGAudioHandle m_previousTrack = 0;
    CQGAudioHandle m_currentAmbience = 0;
    CQGAudioHandle m_currentSecondAmbience = 0;
    int32_t m_effectCountdown = 0;
    int32_t m_ambienceFadeOutCountdown = 0;
    int32_t m_ambienceFadeInCountdown = 0;
    int32_t m_nextTrackCountdown = 0;
    int32_t m_trackIndex = 0;
    int32_t m_effectIndex = 0;
    int32_t m_ambienceCycle = 0;
    bool m_direct = false;
    CQGAudioHandle m_directAmbience = 0;
    CQGAudioHandle m_directTrack = 0;
    int32_t m_directCountdown = 0;
    int32_t m_directEndFade = 0;
    bool m_ambienceWasFaded = false;
    bool m_trackWasFaded = false;
};
