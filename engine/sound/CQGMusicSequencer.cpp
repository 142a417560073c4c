/*
 * Plays background music in layers: a rotating track, an ambience, a second ambience and random
 * effects. Reset clears the layers but remembers the ambiences, and Begin compares them with the
 * new ones to decide what may simply play on. From then on Update drives the countdowns, and
 * OnTrackEnd sets new ones when a track runs out. PlayDirect puts one chosen track in front of the
 * layers until EndDirect brings them back. Handle 0 means no channel throughout, and the small
 * channel helpers ignore it.
 */
#include "engine/sound/CQGMusicSequencer.h"

#include "engine/base/RandomNumbers.h"
#include "platform/MulDiv.h"
#include "platform/Random.h"

#include <algorithm>
#include <utility>

using namespace qg::platform;

void ShuffleHandles(std::vector<CQGAudioHandle>& items) { RandomShuffle(items); }

CQGMusicSequencer::CQGMusicSequencer(AudioMixer& audio) : m_audio(audio) {}

CQGMusicSequencer::~CQGMusicSequencer()
{
    // The sync callbacks capture this object, so they must be gone before it is.
    for (const auto& [stream, sync] : m_syncedStreams)
        m_audio.ChannelRemoveSync(stream, sync);
}

void CQGMusicSequencer::SetChannelVolume(CQGAudioHandle channel, int volume)
{
    if (channel)
        m_audio.ChannelSetAttributes(channel, volume, kPanUnchanged);
}

void CQGMusicSequencer::Slide(CQGAudioHandle channel, int volume, int ms)
{
    if (channel)
        m_audio.ChannelSlideAttributes(channel, volume, kPanUnchanged, ms);
}

void CQGMusicSequencer::Play(CQGAudioHandle channel, bool restart)
{
    if (channel)
        m_audio.ChannelPlay(channel, restart);
}

// Called after a start: a channel begun during a pause is put into the paused state, the one state
// from which SetPaused(false) resumes it.
void CQGMusicSequencer::PauseIfPaused(CQGAudioHandle channel)
{
    if (channel && m_paused)
        m_audio.ChannelPause(channel);
}

void CQGMusicSequencer::Stop(CQGAudioHandle channel)
{
    if (channel)
        m_audio.ChannelStop(channel);
}

void CQGMusicSequencer::Reset(bool stop)
{
    // Saved before the fields are cleared, since Begin needs the old values. The current handles
    // stay, so what is sounding goes on until Begin decides.
    m_previousAmbience = m_ambience;
    m_previousSecondAmbience = m_secondAmbience;
    m_tracks.clear();
    m_ambience = 0;
    m_secondAmbience = 0;
    m_effects.clear();
    if (m_direct)
        EndDirect(true);
    if (stop)
        m_stopped = true;
}

void CQGMusicSequencer::AddEndSync(CQGAudioHandle stream)
{
    // One sync per stream; a second one would report the same end twice.
    if (!stream || m_syncedStreams.count(stream))
        return;
    CQGAudioHandle sync = m_audio.ChannelSetSync(stream, kSyncEnd, 0,
                                                 [this](CQGAudioHandle, CQGAudioHandle channel) { OnTrackEnd(channel); });
    // A failed sync is not recorded, so a later call for the stream tries again.
    if (sync)
        m_syncedStreams[stream] = sync;
}

// Walks the list in a circle and steps over the track played last. With A, B, C, index 0 and A
// played last, it takes A, then B, and leaves the index at 2. A list of one track repeats it. The
// choice also becomes m_currentTrack.
CQGAudioHandle CQGMusicSequencer::ChooseTrack()
{
    if (m_tracks.empty())
        return 0;
    auto take = [this] {
        if (m_trackIndex < 0 || m_trackIndex >= static_cast<int>(m_tracks.size()))
            m_trackIndex = 0;
        CQGAudioHandle track = m_tracks[m_trackIndex];
        if (++m_trackIndex >= static_cast<int>(m_tracks.size()))
            m_trackIndex = 0;
        return track;
    };
    CQGAudioHandle track = take();
    if (track == m_previousTrack)
        track = take();
    m_currentTrack = track;
    m_previousTrack = track;
    return track;
}

CQGAudioHandle CQGMusicSequencer::ChooseEffect()
{
    if (m_effects.empty())
        return 0;
    if (m_effectIndex < 0 || m_effectIndex >= static_cast<int>(m_effects.size()))
        m_effectIndex = 0;
    // The index may end up equal to the size; the range check of the next call wraps it to 0.
    return m_effects[m_effectIndex++];
}

void CQGMusicSequencer::StartNextTrack(int fadeMs)
{
    if (m_tracks.empty())
        return;
    CQGAudioHandle track = ChooseTrack();
    // The volume goes to 0 before the start, so a fade-in does not open with a moment at full
    // volume.
    SetChannelVolume(track, fadeMs > 0 ? 0 : m_volume);
    Play(track, true);
    if (fadeMs > 0)
        Slide(track, m_volume, fadeMs);
    PauseIfPaused(track);
}

void CQGMusicSequencer::StartAmbience(int fadeMs)
{
    if (!m_ambience)
        return;
    m_currentAmbience = m_ambience;
    m_ambienceFadeOutCountdown = 0;
    m_ambienceFadeInCountdown = 0;
    SetChannelVolume(m_ambience, fadeMs > 0 ? 0 : m_volume);
    // Started without restart, so the ambience goes on from its position, not from the beginning.
    Play(m_ambience, false);
    if (fadeMs > 0)
        Slide(m_ambience, m_volume, fadeMs);
    PauseIfPaused(m_ambience);
}

void CQGMusicSequencer::PrepareEffects(bool restartSecondAmbience)
{
    if (!m_effects.empty()) {
        // A draw of 2 gives a wait of 4000 ms until the first effect.
        m_effectCountdown = (Random() % 3) * 1000 + 2000;
        ShuffleHandles(m_effects);
        m_effectIndex = 0;
    } else {
        m_effectCountdown = 0;
    }
    if (!restartSecondAmbience)
        return;
    if (m_currentSecondAmbience) {
        Slide(m_currentSecondAmbience, 0, 500);
        m_currentSecondAmbience = 0;
    }
    if (m_secondAmbience) {
        m_currentSecondAmbience = m_secondAmbience;
        SetChannelVolume(m_secondAmbience, 0);
        Play(m_secondAmbience, true);
        // The second ambience comes in at half volume: 40 when m_volume is 80.
        Slide(m_secondAmbience, m_volume / 2, 500);
        PauseIfPaused(m_secondAmbience);
    }
}

// Expects Reset to have run and the new layers to be set, because it compares the ambiences Reset
// saved with the present ones.
void CQGMusicSequencer::Begin(int fadeMs)
{
    if (m_trackIndex >= static_cast<int>(m_tracks.size()))
        m_trackIndex = 0;
    PrepareEffects(!(m_previousSecondAmbience && m_previousSecondAmbience == m_secondAmbience));
    // The same ambience as before means the current track and ambience play on untouched; just the
    // effects, and a changed second ambience, are set up anew.
    if (m_previousAmbience && m_previousAmbience == m_ambience) {
        m_stopped = false;
        return;
    }
    Slide(m_currentTrack, kVolumeStop, 500);
    Slide(m_currentAmbience, kVolumeStop, 500);
    m_currentTrack = 0;
    m_currentAmbience = 0;
    StartAmbience(fadeMs);
    // Without a fade the ambience has 5000 ms to itself before Update starts a track; with one,
    // both come in together.
    if (fadeMs == 0) {
        m_nextTrackCountdown = 5000;
    } else {
        m_nextTrackCountdown = 0;
        StartNextTrack(fadeMs);
    }
    // Back to the front even if StartNextTrack has just played A from A, B: the next choice meets
    // A as the previous track and moves on to B.
    m_trackIndex = 0;
    m_stopped = false;
    // With 1 here, the first track end only lowers the counter and the second one schedules the
    // ambience's break.
    if (m_secondAmbience)
        m_ambienceCycle = 1;
}

// Does nothing during direct play or while a track is current, so a repeated call does not start a
// second track.
void CQGMusicSequencer::Start()
{
    if (m_direct || m_currentTrack)
        return;
    if (!m_tracks.empty()) {
        CQGAudioHandle track = ChooseTrack();
        SetChannelVolume(track, 0);
        Play(track, true);
        Slide(track, m_volume, 500);
        PauseIfPaused(track);
    }
    if (m_ambience && !m_currentAmbience) {
        m_currentAmbience = m_ambience;
        m_ambienceFadeOutCountdown = 0;
        m_ambienceFadeInCountdown = 0;
        SetChannelVolume(m_ambience, 0);
        Play(m_ambience, false);
        Slide(m_ambience, m_volume, 500);
    }
    // Cancels a pending start, which would otherwise put another track over this one.
    m_nextTrackCountdown = 0;
    m_ambienceFadeOutCountdown = 0;
    m_ambienceFadeInCountdown = 0;
}

void CQGMusicSequencer::PlayDirect(CQGAudioHandle track, CQGAudioHandle ambience, int fadeInMs, int endFadeMs,
                                   double startSeconds, double durationSeconds)
{
    m_direct = true;
    m_ambienceWasFaded = false;
    m_trackWasFaded = false;
    Stop(m_directAmbience);
    Stop(m_directTrack);
    m_directAmbience = 0;
    m_directTrack = 0;

    // When the direct ambience is already the layered one it just keeps playing, and
    // m_directAmbience stays 0 so that EndDirect will not fade it.
    if (ambience != m_currentAmbience) {
        if (m_currentAmbience) {
            Slide(m_currentAmbience, kVolumeStop, 500);
            // Tells EndDirect to bring the layered ambience back.
            m_ambienceWasFaded = true;
        }
        SetChannelVolume(ambience, fadeInMs > 0 ? 0 : m_volume);
        Play(ambience, true);
        if (fadeInMs > 0)
            Slide(ambience, m_volume, fadeInMs);
        PauseIfPaused(ambience);
        m_directAmbience = ambience;
    }
    if (m_currentTrack) {
        m_trackWasFaded = true;
        if (m_currentTrack != track)
            Slide(m_currentTrack, kVolumeStop, 500);
    }
    // The end fade is kept for a duration of 0 too: it is the floor of the ambience's fade when
    // the track ends by itself.
    m_directEndFade = endFadeMs;
    // 2.5 s becomes 2500 ms. With 0 no countdown runs, and the end sync finishes the direct play.
    m_directCountdown = durationSeconds != 0 ? static_cast<int32_t>(durationSeconds * 1000) : 0;
    AddEndSync(track);
    SetChannelVolume(track, fadeInMs > 0 ? 0 : m_volume);
    if (startSeconds != 0 && track) {
        // The position is set first and Play is then called without restart, which would return to
        // the beginning.
        m_audio.ChannelSetPosition(track, m_audio.ChannelSeconds2Bytes(track, startSeconds));
        Play(track, false);
    } else {
        Play(track, true);
    }
    if (fadeInMs > 0)
        Slide(track, m_volume, fadeInMs);
    PauseIfPaused(track);
    // Update must run even after a final fade or StopAll, or the duration would not count down.
    m_stopped = false;
    m_directTrack = track;
    // A track that did not open would never send its end: with no duration, end at once.
    if (!track && m_directCountdown <= 0)
        EndDirect(false);
}

// With fade, the direct track is cut off and fades over its end fade. Without, the track has ended
// by itself and just its ambience is faded, over at least 500 ms: an end fade of 200 gives 500,
// one of 2000 stays 2000. Then the layers that PlayDirect faded away return.
void CQGMusicSequencer::EndDirect(bool withFade)
{
    const bool takeDown = m_ambienceWasFaded || !m_currentAmbience;
    if (withFade) {
        Slide(m_directTrack, kVolumeStop, m_directEndFade);
        if (takeDown)
            Slide(m_directAmbience, kVolumeStop, m_directEndFade);
    } else if (takeDown) {
        Slide(m_directAmbience, kVolumeStop, std::max(m_directEndFade, 500));
    }
    if (m_ambienceWasFaded && m_currentAmbience) {
        Slide(m_currentAmbience, m_volume, 500);
        // Play without restart lets the layer go on from where it was.
        Play(m_currentAmbience, false);
    }
    if (m_trackWasFaded && m_currentTrack) {
        Slide(m_currentTrack, m_volume, 500);
        Play(m_currentTrack, false);
    }
    m_directAmbience = 0;
    m_directTrack = 0;
    m_direct = false;
}

void CQGMusicSequencer::SetPaused(bool pause)
{
    m_paused = pause;
    auto apply = [&](CQGAudioHandle channel) {
        if (!channel)
            return;
        // The state is checked so that resuming wakes paused channels alone; effects that are
        // merely idle in the list would otherwise all start at once.
        const int state = m_audio.ChannelIsActive(channel);
        if (pause && state == kChannelPlaying)
            m_audio.ChannelPause(channel);
        else if (!pause && state == kChannelPaused)
            m_audio.ChannelPlay(channel, false);
    };
    apply(m_currentTrack);
    apply(m_currentAmbience);
    apply(m_currentSecondAmbience);
    if (m_direct) {
        apply(m_directAmbience);
        apply(m_directTrack);
    }
    for (CQGAudioHandle effect : m_effects)
        apply(effect);
}

void CQGMusicSequencer::StopAll()
{
    Stop(m_currentTrack);
    Stop(m_currentAmbience);
    Stop(m_currentSecondAmbience);
    m_currentTrack = 0;
    m_currentAmbience = 0;
    m_currentSecondAmbience = 0;
    if (m_direct) {
        Stop(m_directAmbience);
        Stop(m_directTrack);
        m_directAmbience = 0;
        m_directTrack = 0;
    }
    for (CQGAudioHandle effect : m_effects)
        Stop(effect);
    // Keeps Update from starting anything new until Begin or PlayDirect clears it.
    m_stopped = true;
}

void CQGMusicSequencer::SetVolume(int volume)
{
    SetChannelVolume(m_currentTrack, volume);
    SetChannelVolume(m_currentAmbience, volume);
    SetChannelVolume(m_currentSecondAmbience, volume);
    if (m_direct) {
        SetChannelVolume(m_directAmbience, volume);
        SetChannelVolume(m_directTrack, volume);
    }
    for (CQGAudioHandle effect : m_effects)
        SetChannelVolume(effect, volume);
    m_volume = volume;
}

void CQGMusicSequencer::SlideVolume(int volume, int ms)
{
    for (CQGAudioHandle channel : {m_currentTrack, m_currentAmbience, m_currentSecondAmbience})
        if (channel && m_audio.ChannelIsSliding(channel) != kSlidingVolume)
            Slide(channel, volume, ms);
    Slide(m_directAmbience, volume, ms);
    Slide(m_directTrack, volume, ms);
    for (CQGAudioHandle effect : m_effects)
        Slide(effect, volume, ms);
    m_volume = volume;
}

void CQGMusicSequencer::FadeOut(int ms, bool all, bool final)
{
    Slide(m_currentTrack, kVolumeStop, ms);
    Slide(m_currentAmbience, kVolumeStop, ms);
    if (all) {
        Slide(m_currentSecondAmbience, kVolumeStop, ms);
        for (CQGAudioHandle effect : m_effects)
            Slide(effect, kVolumeStop, ms);
    }
    if (final && m_direct) {
        Slide(m_directAmbience, kVolumeStop, ms);
        Slide(m_directTrack, kVolumeStop, ms);
    }
    // Forgotten at once, though still fading: OnTrackEnd then ignores the old track's end, and
    // Start is free to begin a new one.
    m_currentTrack = 0;
    m_currentAmbience = 0;
    if (all)
        m_currentSecondAmbience = 0;
    if (final)
        m_stopped = true;
}

void CQGMusicSequencer::PlayEffect()
{
    CQGAudioHandle effect = ChooseEffect();
    // Varies each effect: a pan draw of 10 gives -40, and a volume draw of 5 gives 80 percent,
    // which is 40 when m_volume is 50.
    const int pan = Random() % 100 - 50;
    const int volume = MulDiv(Random() % 25 + 75, m_volume, 100);
    if (effect) {
        m_audio.ChannelSetAttributes(effect, volume, pan);
        Play(effect, true);
        PauseIfPaused(effect);
    }
}

void CQGMusicSequencer::Update(int elapsedMs)
{
    // A pause or stop freezes the countdowns, so they continue with the time they had left.
    if (m_paused || m_stopped)
        return;
    if (m_effectCountdown > 0) {
        m_effectCountdown -= elapsedMs;
        if (m_effectCountdown <= 0) {
            PlayEffect();
            m_effectCountdown = (Random() % 3) * 1000 + 2000;
        }
    }
    // Effects above still play during direct play, but the layers' countdowns below wait until it
    // ends.
    if (m_direct) {
        if (m_directCountdown > 0) {
            m_directCountdown -= elapsedMs;
            if (m_directCountdown <= 0) {
                m_directCountdown = 0;
                EndDirect(true);
            }
        }
        return;
    }
    // The fade-in countdown runs only after the fade-out one has reached 0, so the two waits
    // follow each other and do not overlap.
    if (m_ambienceFadeOutCountdown > 0) {
        m_ambienceFadeOutCountdown -= elapsedMs;
        if (m_ambienceFadeOutCountdown <= 0) {
            m_ambienceFadeOutCountdown = 0;
            Slide(m_currentAmbience, kVolumeStop, 4000);
            m_currentAmbience = 0;
        }
    } else if (m_ambienceFadeInCountdown > 0) {
        m_ambienceFadeInCountdown -= elapsedMs;
        if (m_ambienceFadeInCountdown <= 0) {
            m_ambienceFadeInCountdown = 0;
            if (m_ambience) {
                m_currentAmbience = m_ambience;
                m_ambienceFadeOutCountdown = 0;
                m_ambienceFadeInCountdown = 0;
                SetChannelVolume(m_ambience, 0);
                Play(m_ambience, false);
                Slide(m_ambience, m_volume, 4000);
                PauseIfPaused(m_ambience);
            }
        }
    }
    if (m_nextTrackCountdown > 0) {
        m_nextTrackCountdown -= elapsedMs;
        if (m_nextTrackCountdown <= 0) {
            m_nextTrackCountdown = 0;
            if (!m_tracks.empty()) {
                CQGAudioHandle track = ChooseTrack();
                // A track that follows a pause between tracks starts at full volume, with no fade.
                SetChannelVolume(track, m_volume);
                Play(track, true);
                PauseIfPaused(track);
            }
        }
    }
}

void CQGMusicSequencer::OnTrackEnd(CQGAudioHandle channel)
{
    if (m_direct) {
        // Only the direct track ends direct play: a layered track that runs out while it fades
        // away must not cut the direct play short.
        if (channel == m_directTrack)
            EndDirect(false);
        return;
    }
    // Ends of tracks that were replaced or faded out are ignored; they must not schedule another
    // start.
    if (channel != m_currentTrack || !channel)
        return;
    m_currentTrack = 0;
    if (m_secondAmbience) {
        m_nextTrackCountdown = (Random() % 10) * 1000 + 20000;
        // The ambience takes a break at every second track end, as the counter alternates between
        // 1 and 0.
        if (m_ambienceCycle <= 0) {
            m_ambienceCycle = 1;
            const int delay = (Random() % 10) * 1000 + 5000;
            m_ambienceFadeInCountdown = delay;
            // Centres the silence in the gap. With 26000 ms to the next track and a delay of 9000,
            // the fade-out starts after 8500 and the fade-in at 17500, 8500 before the track.
            m_ambienceFadeOutCountdown = (m_nextTrackCountdown - delay) / 2;
        } else {
            --m_ambienceCycle;
        }
    } else {
        // Without a second ambience the ambience plays through the gap, which is shorter: a draw
        // of 3 gives 13000 ms.
        m_ambienceFadeOutCountdown = 0;
        m_ambienceFadeInCountdown = 0;
        m_nextTrackCountdown = (Random() % 10) * 1000 + 10000;
    }
}
