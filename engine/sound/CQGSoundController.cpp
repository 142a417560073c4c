/*
 * Resource ids are mapped to mixer handles here, and playback goes through one mixer along three
 * paths: short sounds through records in m_sounds, single streams through a music or a voice slot,
 * and layered music through the sequencer. The slot and the sequencer take turns: starting single
 * music resets an active sequencer, and starting a playlist or direct play empties the music slot.
 * Music sounds at the smaller of its own volume and a limit that voice-over lowers and its end
 * raises again. Ids must be loaded before they can be played. Tick has to run regularly, because
 * it delivers the syncs that end streams and steps the sequencer.
 */
#include "engine/sound/CQGSoundController.h"

#include "engine/sound/ClickSound.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdlib>

using namespace qg::platform;

namespace {

// LoadClickSound stores the built-in click under this id in the same map as the loaded samples,
// and PauseSounds skips it.
constexpr int32_t kClickSoundId = 200;
// The longest run of firstTracks that StartMusicPlaylist reads; an earlier 0 ends the list sooner.
constexpr int kMaxFirstTracks = 4;

} // namespace

// LoadStream raises this when the name is null or the file does not exist. An existing file that
// the mixer refuses makes the load fail without raising it.
bool g_musicLoadFailed = false;

CQGSoundController::CQGSoundController() : CQGSoundController(GetAudio()) {}

// The sequencer works on the same mixer. Only a reference is kept, so the mixer has to outlive the
// controller, whose destructor still frees handles through it.
CQGSoundController::CQGSoundController(AudioMixer& audio) : m_audio(audio), m_sequencer(audio) {}

CQGSoundController::~CQGSoundController()
{
    // A record that PlaySound made for a stream has no sample. Its channel is the handle held in
    // m_streams, so the loop below frees it and it must not be freed here as well.
    for (auto& [id, record] : m_sounds)
        if (record->sample)
            m_audio.SampleFree(record->sample);
    m_sounds.clear();
    for (auto& [id, stream] : m_streams)
        m_audio.StreamFree(stream);
    m_streams.clear();
}

bool CQGSoundController::IsAvailable() const { return m_audio.IsAvailable(); }

bool CQGSoundController::OpenOutput(void* /*hiddenWindow*/)
{
    return m_audio.Init(MakeAudioOutput());
}

void CQGSoundController::CloseOutput() { m_audio.Free(); }

// Returns 0 for an unknown id, and 0 stands for "no stream" throughout the controller.
CQGAudioHandle CQGSoundController::GetStream(int32_t id) const
{
    auto it = m_streams.find(id);
    return it == m_streams.end() ? 0 : it->second;
}

CQGAudioHandle CQGSoundController::GetSoundChannel(int32_t id) const
{
    auto it = m_sounds.find(id);
    // The channel is the one taken by the latest PlaySound of this id.
    return it == m_sounds.end() ? 0 : it->second->channel;
}

bool CQGSoundController::LoadSample(int32_t id, const char* resourceName, bool looping)
{
    if (!IsAvailable())
        return false;
    // An id that is already loaded counts as success and keeps its first sample, even if the name
    // or the looping flag differs this time.
    if (m_sounds.count(id))
        return true;
    std::vector<uint8_t> bytes;
    // A reader, when set, replaces the file system entirely; a failed read does not fall back to a
    // file. A null name fails before either is asked.
    bool read = resourceName && (m_reader ? m_reader(resourceName, bytes) : qg::platform::ReadWholeFile(resourceName, bytes));
    if (!read || bytes.empty())
        return false;
    CQGAudioHandle sample = m_audio.SampleLoad(bytes.data(), bytes.size(), looping ? 1 : 10, looping ? kAudioLoop : 0);
    if (!sample)
        return false;
    m_audio.ChannelSetAttributes(sample, m_soundVolume, kPanUnchanged);
    auto record = std::make_unique<SoundRecord>();
    record->sample = sample;
    record->looping = looping;
    m_sounds[id] = std::move(record);
    return true;
}

bool CQGSoundController::LoadClickSound()
{
    if (!IsAvailable())
        return false;
    if (m_sounds.count(kClickSoundId))
        return true;
    // The bytes are part of the program, so neither the reader nor a file is involved. No volume
    // is set here, since PlaySound applies the sound volume to the channel before it plays.
    CQGAudioHandle sample = m_audio.SampleLoad(ClickSoundData(), ClickSoundSize(), 10, kAudioOverridePosition);
    if (!sample)
        return false;
    auto record = std::make_unique<SoundRecord>();
    record->sample = sample;
    m_sounds[kClickSoundId] = std::move(record);
    return true;
}

bool CQGSoundController::LoadStream(int32_t id, const char* fileName, uint32_t offset, uint32_t length, bool looping)
{
    if (!IsAvailable())
        return false;
    if (m_streams.count(id))
        return true;
    CQGAudioHandle stream =
        m_audio.StreamCreateFile(fileName, offset, length, kAudioPrescan | (looping ? kAudioLoop : 0));
    if (!stream) {
        if (fileName == nullptr || !qg::platform::FileExists(fileName))
            g_musicLoadFailed = true;
        return false;
    }
    m_streams[id] = stream;
    return true;
}

void CQGSoundController::PlaySound(int32_t id, bool startPaused)
{
    // Sounds requested while the application is inactive are dropped, not queued for its return.
    if (!IsAvailable() || m_suspended)
        return;
    SoundRecord* record = nullptr;
    CQGAudioHandle channel = 0;
    auto it = m_sounds.find(id);
    if (it != m_sounds.end()) {
        record = it->second.get();
        if (record->sample) {
            // A sample is asked for a channel at each play, and the record then follows that one.
            // If the mixer has none to give, the sound is skipped and the record keeps its former
            // channel.
            channel = m_audio.SampleGetChannel(record->sample);
            if (!channel)
                return;
            record->channel = channel;
        } else {
            channel = record->channel;
        }
    } else {
        CQGAudioHandle stream = GetStream(id);
        if (!stream)
            return;
        // A stream played as a sound gets a record without a sample, so that StopSound,
        // SetSoundVolume and the pause loops, which look only in m_sounds, can reach it. Later
        // plays of the id find this record.
        auto created = std::make_unique<SoundRecord>();
        created->channel = stream;
        record = created.get();
        m_sounds[id] = std::move(created);
        channel = stream;
    }
    m_audio.ChannelSetAttributes(channel, m_soundVolume, kPanUnchanged);
    m_audio.ChannelPlay(channel, true);
    // The channel is played first and then paused, so that PauseSounds(false) finds it in the
    // paused state and can resume it. The flag keeps SetAppActive from resuming it when the
    // application returns.
    if (startPaused) {
        m_audio.ChannelPause(channel);
        record->pausedByGame = true;
    }
}

void CQGSoundController::StopSound(int32_t id, int fadeMs)
{
    if (!IsAvailable())
        return;
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        return;
    SoundRecord& record = *it->second;
    // A fade slides to kVolumeStop rather than to 0, so the channel ends instead of running on
    // silently. Zero or negative times stop at once.
    if (fadeMs > 0)
        m_audio.ChannelSlideAttributes(record.channel, kVolumeStop, kPanUnchanged, fadeMs);
    else if (record.sample)
        m_audio.SampleStop(record.sample);
    else
        m_audio.ChannelStop(record.channel); // a stream played as a sound has no sample to stop
    record.pausedByGame = false;
}

void CQGSoundController::StopAllSounds()
{
    if (!IsAvailable())
        return;
    for (auto& [id, record] : m_sounds) {
        if (record->sample)
            m_audio.SampleStop(record->sample);
        record->pausedByGame = false;
    }
}

void CQGSoundController::SetSoundVolume(int volume)
{
    // The volume is stored even without a device. Channels that are neither playing nor paused are
    // passed over below, because PlaySound sets the volume again at the next start.
    m_soundVolume = volume;
    if (!IsAvailable())
        return;
    for (auto& [id, record] : m_sounds) {
        const int state = m_audio.ChannelIsActive(record->channel);
        if (state == kChannelPlaying || state == kChannelPaused)
            m_audio.ChannelSetAttributes(record->channel, volume, kPanUnchanged);
    }
}

void CQGSoundController::PauseSounds(bool pause)
{
    if (!IsAvailable())
        return;
    for (auto& [id, record] : m_sounds) {
        if (id == kClickSoundId)
            continue; // the click keeps working in dialogs
        const int state = m_audio.ChannelIsActive(record->channel);
        if (pause && state == kChannelPlaying) {
            m_audio.ChannelPause(record->channel);
            // Marks the pause as the game's own, so that SetAppActive leaves this sound paused
            // when the application comes back.
            record->pausedByGame = true;
        } else if (!pause && state == kChannelPaused) {
            m_audio.ChannelPlay(record->channel, false);
            record->pausedByGame = false;
        }
    }
}

// Bundles pointers to the three fields of a slot, so that PlayStream and StopSlot serve music and
// voice with the same code. Writing through them changes the controller's own members.
CQGSoundController::Slot CQGSoundController::SlotOf(CQGStreamSlot slot)
{
    if (slot == CQGStreamSlot::Music)
        return {&m_musicChannel, &m_musicSync, &m_musicPaused};
    return {&m_voiceChannel, &m_voiceSync, &m_voicePaused};
}

void CQGSoundController::StopSlot(const Slot& slot)
{
    // The sync goes first, while the channel handle needed to remove it is still known. An empty
    // slot passes through unharmed, and the paused flag is left as it was.
    if (*slot.sync) {
        m_audio.ChannelRemoveSync(*slot.channel, *slot.sync);
        *slot.sync = 0;
    }
    if (*slot.channel)
        m_audio.ChannelStop(*slot.channel);
    *slot.channel = 0;
}

void CQGSoundController::PlayStream(CQGStreamSlot which, int32_t streamId, bool restart, int fadeInMs,
                                    double startSeconds, double syncSeconds, int volume, bool endSync)
{
    if (!IsAvailable())
        return;
    const Slot slot = SlotOf(which);
    bool voiceSequencer = false;
    // For music this refers to m_sequencerActive itself, so clearing it below clears the member.
    // For voice it refers to a local false, so voice-over never touches the sequencer.
    bool& sequencer = which == CQGStreamSlot::Music ? m_sequencerActive : voiceSequencer;
    const CQGAudioHandle stream = GetStream(streamId);

    if (!restart && stream && *slot.channel == stream) {
        // The wanted stream is already in the slot, so it is left running, or resumed if it was
        // paused. While the application is inactive it is not resumed.
        if (!*slot.paused || m_suspended)
            return;
        *slot.paused = false;
        if (m_audio.ChannelIsActive(stream) == kChannelPaused)
            m_audio.ChannelPlay(stream, false);
        if (sequencer)
            m_sequencer.SetPaused(false);
        return;
    }

    // Has to be read before StopSlot, which sets the channel to 0.
    const bool wasEmpty = *slot.channel == 0;
    StopSlot(slot);
    if (wasEmpty && sequencer)
        m_sequencer.StopAll();
    if (sequencer) {
        m_sequencer.Reset(true);
        sequencer = false;
    }
    // An unknown id therefore acts as a stop: the slot is already empty and the sequencer reset.
    if (!stream)
        return;

    *slot.channel = stream;
    m_audio.ChannelSetAttributes(stream, fadeInMs > 0 ? 0 : volume, kPanUnchanged);
    // A slot holds one sync, and a position takes precedence over the end. With syncSeconds 12.5
    // the callback comes at that point, and endSync is ignored.
    if (syncSeconds != 0) {
        *slot.sync = m_audio.ChannelSetSync(stream, kSyncPosition, m_audio.ChannelSeconds2Bytes(stream, syncSeconds),
                                            [this](CQGAudioHandle, CQGAudioHandle channel) { OnSync(channel, kSyncPosition); });
    } else if (endSync) {
        *slot.sync = m_audio.ChannelSetSync(stream, kSyncEnd, 0,
                                            [this](CQGAudioHandle, CQGAudioHandle channel) { OnSync(channel, kSyncEnd); });
    }
    if (startSeconds != 0) {
        // If the mixer refuses the start position, playback begins just before the end of the
        // stream. The play call must not restart, as that would rewind and lose the position just
        // set.
        if (!m_audio.ChannelSetPosition(stream, m_audio.ChannelSeconds2Bytes(stream, startSeconds)))
            m_audio.ChannelSetPosition(stream, m_audio.ChannelGetLength(stream) - 2);
        m_audio.ChannelPlay(stream, false);
    } else {
        m_audio.ChannelPlay(stream, true);
    }
    if (fadeInMs > 0)
        m_audio.ChannelSlideAttributes(stream, volume, kPanUnchanged, fadeInMs);
    // Music started in the background still takes its slot but waits there paused; SetAppActive
    // resumes it if the application's own pause is still in force.
    if (m_suspended) {
        m_audio.ChannelPause(stream);
        *slot.paused = true;
    } else {
        *slot.paused = false;
    }
}

void CQGSoundController::OnSync(CQGAudioHandle channel, int kind)
{
    // A sync from a stream that has since left its slot matches neither channel and is ignored;
    // the zero checks keep an empty slot from matching. Music leaves its slot at either kind of
    // sync, while the end of a voice only lifts the music limit and leaves the voice slot filled.
    if (channel && channel == m_musicChannel) {
        StopSlot(SlotOf(CQGStreamSlot::Music));
    } else if (channel && channel == m_voiceChannel) {
        // Decided by the kind of sync rather than by the channel's state: delivery comes a
        // little after the mixer reached it, when a position sync near the end may find the
        // stream already ended.
        if (kind == kSyncPosition)
            StopVoiceOver();
        else if (m_voiceDuckLevel > 0)
            DuckMusic(1000, 100);
    }
}

void CQGSoundController::StartMusicPlaylist(const int32_t* firstTracks, bool shuffle, int32_t ambienceId,
                                            int32_t secondAmbienceId, const int32_t* effectIds, int effectCount,
                                            int fadeMs)
{
    if (!IsAvailable())
        return;
    StopSlot(SlotOf(CQGStreamSlot::Music));
    // Reset comes before the lists are filled and Begin after, because Begin compares the new
    // ambience with the one Reset remembered. Passing false keeps updates going, so an unchanged
    // ambience can play on.
    m_sequencer.Reset(false);
    // A 0 ends the list, whereas an id without a loaded stream is merely skipped: {12, 0, 15, 0}
    // offers only 12.
    for (int i = 0; firstTracks && i < kMaxFirstTracks && firstTracks[i] != 0; ++i) {
        if (CQGAudioHandle track = GetStream(firstTracks[i])) {
            m_sequencer.AddEndSync(track);
            m_sequencer.AddTrack(track);
        }
    }
    if (CQGAudioHandle ambience = GetStream(ambienceId))
        m_sequencer.SetAmbience(ambience);
    if (CQGAudioHandle ambience = GetStream(secondAmbienceId))
        m_sequencer.SetSecondAmbience(ambience);
    for (int i = 0; effectIds && i < effectCount && effectIds[i] != 0; ++i)
        if (CQGAudioHandle effect = GetStream(effectIds[i]))
            m_sequencer.AddEffect(effect);
    if (shuffle)
        m_sequencer.ShuffleTracks();
    m_sequencer.Begin(fadeMs);
    m_sequencerActive = true;
}

void CQGSoundController::PlayMusicTracks(int32_t trackId, int32_t ambienceId, int fadeInMs, int endFadeMs,
                                         double startSeconds, double durationSeconds)
{
    if (!IsAvailable())
        return;
    StopSlot(SlotOf(CQGStreamSlot::Music));
    // There is no Reset here, so the playlist's layers are kept and can return after the direct
    // play. Ids that are not loaded arrive as 0.
    m_sequencer.PlayDirect(GetStream(trackId), GetStream(ambienceId), fadeInMs, endFadeMs, startSeconds,
                           durationSeconds);
    m_sequencerActive = true;
}

// Moves the music to a new limit. The time is for a full change of 100 and shrinks with the
// distance: at volume 85, going from limit 100 to 50 in 500 ms moves from 85 to 50 and takes 500 *
// 35 / 100 = 175 ms. At volume 40 both levels are 40, so nothing slides.
void CQGSoundController::DuckMusic(int timeMs, int newLimit)
{
    if (!IsAvailable())
        return;
    const int current = std::min(m_musicVolume, m_musicLimit);
    const int target = std::min(m_musicVolume, newLimit);
    if (current != target) {
        // The lower bound matters for small steps, where integer division gives 0: 50 ms over a
        // distance of 1 becomes 1 ms.
        const int slide = std::max(1, timeMs * std::abs(target - current) / 100);
        if (timeMs <= 0) {
            // Single music takes the new level at once too, not only the sequencer.
            if (m_musicChannel)
                m_audio.ChannelSetAttributes(m_musicChannel, target, kPanUnchanged);
            m_sequencer.SetVolume(target);
        } else {
            if (m_musicChannel)
                m_audio.ChannelSlideAttributes(m_musicChannel, target, kPanUnchanged, slide);
            if (m_sequencerActive)
                m_sequencer.SlideVolume(target, slide);
            else
                m_sequencer.SetVolume(target);
        }
    }
    // Stored even when the level did not change, so that a later SetMusicVolume is still capped:
    // raising 40 to 85 under a limit of 50 gives 50.
    m_musicLimit = newLimit;
}

void CQGSoundController::StopMusic(int fadeMs)
{
    if (!IsAvailable())
        return;
    if (m_musicChannel) {
        // The slot is given up at once while the mixer finishes the fade, so playing the same id
        // again starts it afresh. The sync is removed because the fading stream no longer concerns
        // the slot.
        m_audio.ChannelSlideAttributes(m_musicChannel, kVolumeStop, kPanUnchanged, fadeMs);
        if (m_musicSync)
            m_audio.ChannelRemoveSync(m_musicChannel, m_musicSync);
        m_musicSync = 0;
        m_musicChannel = 0;
    } else if (m_sequencerActive) {
        // m_sequencerActive stays true, so the next PlayStream for music still stops and resets
        // the sequencer, even in the middle of this fade.
        m_sequencer.FadeOut(fadeMs, true, true);
    }
}

void CQGSoundController::SetMusicPaused(bool pause)
{
    if (pause == m_musicPaused)
        return;
    m_musicPaused = pause;
    if (m_musicChannel) {
        // Only a stream that is really paused is resumed; one that has ended would otherwise start
        // playing again.
        const int state = m_audio.ChannelIsActive(m_musicChannel);
        if (pause && state == kChannelPlaying)
            m_audio.ChannelPause(m_musicChannel);
        else if (!pause && state == kChannelPaused)
            m_audio.ChannelPlay(m_musicChannel, false);
    }
    m_sequencer.SetPaused(pause);
}

void CQGSoundController::PauseMusic(bool pause)
{
    if (!IsAvailable())
        return;
    m_musicPausedForApp = false; // the game decides from now on
    SetMusicPaused(pause);
}

void CQGSoundController::PlayVoiceOver(int32_t streamId, double startSeconds, double syncSeconds)
{
    if (!IsAvailable())
        return;
    if (m_voiceDuckLevel > 0)
        DuckMusic(500, m_voiceDuckLevel);
    // Without a sync position the end sync is requested instead, so in either case a callback
    // comes that lifts the limit set above.
    PlayStream(CQGStreamSlot::Voice, streamId, true, 0, startSeconds, syncSeconds, m_voiceOverVolume,
               syncSeconds == 0);
}

void CQGSoundController::StopVoiceOver()
{
    if (!IsAvailable())
        return;
    if (m_voiceDuckLevel > 0)
        DuckMusic(1000, 100);
    StopSlot(SlotOf(CQGStreamSlot::Voice));
}

void CQGSoundController::FadeOutVoiceOver()
{
    if (!IsAvailable() || !m_voiceChannel)
        return;
    m_audio.ChannelSlideAttributes(m_voiceChannel, kVolumeStop, kPanUnchanged, 1100);
    if (m_voiceSync)
        m_audio.ChannelRemoveSync(m_voiceChannel, m_voiceSync);
    // The channel is cleared last, since removing the sync needs it. From here on the slot counts
    // as empty, although the voice is still fading.
    m_voiceSync = 0;
    if (m_voiceDuckLevel > 0)
        DuckMusic(1000, 100);
    m_voiceChannel = 0;
}

void CQGSoundController::SetVoiceOverVolume(int volume)
{
    // While the application is inactive the volume is only remembered, which keeps the voice
    // muted; SetAppActive applies it on return.
    m_voiceOverVolume = volume;
    if (IsAvailable() && m_voiceChannel && !m_suspended)
        m_audio.ChannelSetAttributes(m_voiceChannel, volume, kPanUnchanged);
}

void CQGSoundController::PauseVoiceOver(bool pause)
{
    if (!IsAvailable() || m_voicePaused == pause)
        return;
    // Recorded even when no voice is loaded in the slot.
    m_voicePaused = pause;
    if (!m_voiceChannel)
        return;
    const int state = m_audio.ChannelIsActive(m_voiceChannel);
    if (pause && state == kChannelPlaying)
        m_audio.ChannelPause(m_voiceChannel);
    else if (!pause && state == kChannelPaused)
        m_audio.ChannelPlay(m_voiceChannel, false);
}

void CQGSoundController::SetMusicVolume(int volume)
{
    m_musicVolume = volume;
    const int level = std::min(volume, m_musicLimit);
    if (IsAvailable() && m_musicChannel)
        m_audio.ChannelSetAttributes(m_musicChannel, level, kPanUnchanged);
    m_sequencer.SetVolume(level);
}

void CQGSoundController::SetAppActive(bool active)
{
    if (!IsAvailable())
        return;
    if (!active) {
        // A second deactivation must not get further: m_musicPaused is true by then, so
        // m_musicPausedForApp would become false and the music would stay paused on return.
        if (m_suspended)
            return;
        // Music the game had paused itself stays paused when the application comes back.
        m_musicPausedForApp = !m_musicPaused;
        if (m_musicPausedForApp)
            SetMusicPaused(true);
        // The voice is muted, not paused, so it runs on and its sync still arrives.
        if (m_voiceChannel)
            m_audio.ChannelSetAttributes(m_voiceChannel, 0, kPanUnchanged);
        // pausedByGame is deliberately not set here, as its absence tells the loop on return which
        // sounds to resume.
        for (auto& [id, record] : m_sounds)
            if (!record->pausedByGame && m_audio.ChannelIsActive(record->channel) == kChannelPlaying)
                m_audio.ChannelPause(record->channel);
        m_suspended = true;
    } else {
        if (!m_suspended)
            return;
        if (m_musicPausedForApp)
            SetMusicPaused(false);
        m_musicPausedForApp = false;
        // Must be cleared before the voice volume is restored, because SetVoiceOverVolume does not
        // touch the channel while the application is suspended.
        m_suspended = false;
        // Back to the level the engine applied (0 while voice-over is switched off).
        SetVoiceOverVolume(m_voiceOverVolume);
        for (auto& [id, record] : m_sounds)
            if (!record->pausedByGame && m_audio.ChannelIsActive(record->channel) == kChannelPaused)
                m_audio.ChannelPlay(record->channel, false);
    }
}

void CQGSoundController::Tick(int elapsedMs)
{
    // OnSync runs inside this call, so slots can empty and the music limit can change before the
    // sequencer takes its step.
    m_audio.DeliverSyncs();
    m_sequencer.Update(elapsedMs);
}
