/*
 * Mixes sample channels and streams into 16-bit stereo blocks. The output started by Init receives
 * this mixer and pulls blocks through Mix, which has MixChannel add each playing channel to one
 * float accumulator before the sum is clamped. Samples, channels, syncs and the queue of fired
 * syncs share one mutex, so a control call waits while a block is being mixed. Sync handlers do
 * not run during mixing: Mix queues what was reached, and DeliverSyncs must be called to run them.
 * Positions are kept in frames but cross the public interface in bytes.
 */
#include "platform/AudioMixer.h"

#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qg::platform {
namespace {

// The kind sits in the top four bits of a handle. As no kind is 0, a handle made by NewHandle is
// never 0, which leaves 0 free to mean failure.
constexpr uint32_t kSampleKind = 1;
constexpr uint32_t kStreamKind = 2;
constexpr uint32_t kSampleChannelKind = 3;
constexpr uint32_t kSyncKind = 4;
// Two channels of two bytes each; converts between the frames kept here and the byte positions
// callers use.
constexpr int kBytesPerFrame = 4;

uint32_t KindOf(AudioHandle handle) { return handle >> 28; }

float VolumeOf(int volume) { return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }
float PanOf(int pan) { return static_cast<float>(std::clamp(pan, -100, 100)) / 100.0f; }

// Widened to 64 bits before multiplying, since 60000 ms times 44100 no longer fits in 32 bits. 250
// ms gives 11025 frames.
int64_t FramesOfMs(int ms) { return static_cast<int64_t>(ms) * kMixRate / 1000; }

// A sample's file, held once and read by each of its channels' decoders: samples stay encoded
// and are decoded as they play, so loading the game's sounds costs no decoding.
class SharedBytes final : public ByteSource {
public:
    // Shares ownership, so a decoder that is still open keeps the bytes alive even after the
    // sample itself is gone.
    explicit SharedBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) : m_bytes(std::move(bytes)) {}
    uint64_t Size() const override { return m_bytes->size(); }
    size_t ReadAt(uint64_t offset, void* out, size_t count) override
    {
        // Must come before the subtraction below, which is unsigned and would wrap for an offset
        // past the end.
        if (offset >= m_bytes->size())
            return 0;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_bytes->size() - offset));
        std::memcpy(out, m_bytes->data() + offset, n);
        return n;
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

bool IsWave(const uint8_t* data, size_t size)
{
    // The size test comes first so that neither comparison reads past the buffer. The four bytes
    // between the two tags are the RIFF size field, which is not checked here.
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

// What a sample's file must begin with: a WAV header, or an Ogg page holding a Vorbis
// identification header. Opening the Vorbis decoder to check more costs as much as the rest of
// the start (it builds its code books), so an Ogg file damaged further in plays as silence.
bool LooksLikeSound(const uint8_t* data, size_t size)
{
    if (IsWave(data, size))
        return true;
    // An Ogg page header has 27 fixed bytes, the last of which is read below, so shorter data is
    // turned away first.
    if (size < 27 || std::memcmp(data, "OggS", 4) != 0)
        return false;
    // Byte 26 counts the entries of the segment table, one byte each, and the first packet follows
    // that table. With one entry the packet starts at byte 28, so at least 35 bytes are needed to
    // compare the seven of the Vorbis signature.
    const size_t packet = 27 + size_t(data[26]);
    return size >= packet + 7 && std::memcmp(data + packet, "\x01vorbis", 7) == 0;
}

// Gives each caller its own decoder and read position over the same encoded bytes. The result is
// null when the decoder refuses them.
std::unique_ptr<PcmSource> OpenSample(const std::shared_ptr<const std::vector<uint8_t>>& encoded)
{
    return OpenPcmSource(std::make_unique<SharedBytes>(encoded));
}

} // namespace

// A loaded sound together with the settings its channels start from. Volume and pan are copied
// into a channel when SampleGetChannel hands it out, so changing them later does not touch
// channels already in use.
struct AudioMixer::Sample {
    std::shared_ptr<const std::vector<uint8_t>> encoded;
    int maxPlaybacks = 1;
    uint32_t flags = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    // Handles of the channels made so far, at most maxPlaybacks of them. They are kept for reuse
    // after stopping and leave the mixer with the sample.
    std::vector<AudioHandle> channels;
};

// One voice, either a stream or one playback of a sample. Volume runs from 0 to 1 and pan from -1
// (left) to 1 (right).
struct AudioMixer::Channel {
    AudioHandle id = 0;
    AudioHandle sample = 0; // 0 for a stream
    std::unique_ptr<PcmSource> source;
    uint32_t flags = 0;
    int state = kChannelStopped;
    // Counts frames mixed, not frames read: the source may be ahead of it until MixChannel seeks
    // back.
    int64_t position = 0; // frames
    uint64_t started = 0; // order of the last start, for reusing the oldest channel
    float volume = 1.0f;
    float pan = 0.0f;

    // A linear change counted in mixed frames, so it stands still while the channel is paused. The
    // total must be above zero because Step divides by it; a change without duration is applied
    // directly instead.
    struct Slide {
        bool active = false;
        float from = 0, to = 0;
        int64_t done = 0, total = 0;
        // The value for the frame about to be mixed; moves one frame on.
        float Step()
        {
            // The first step gives the start value and the last one stops just short of the
            // target: from 1 to 0 over 4 frames yields 1, 0.75, 0.5, 0.25. MixChannel therefore
            // stores the exact target once the slide turns inactive.
            float value = from + (to - from) * static_cast<float>(done) / static_cast<float>(total);
            if (++done >= total)
                active = false;
            return value;
        }
    };
    Slide volumeSlide, panSlide;
    // Marks a fade that ends in a stop. MixChannel acts on it once the volume slide is no longer
    // active.
    bool stopAfterSlide = false;
};

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() { Free(); }

bool AudioMixer::Init(std::unique_ptr<AudioOutput> output)
{
    Free();
    // Started without holding the lock, so an output that calls Mix at once is not blocked by this
    // function; it gets silence, as Free has just removed all channels. When the start fails the
    // mixer stays unavailable.
    if (!output || !output->Start(*this))
        return false;
    std::lock_guard lock(m_mutex);
    m_output = std::move(output);
    m_available = true;
    return true;
}

void AudioMixer::Free()
{
    std::unique_ptr<AudioOutput> output;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock so that a second call finds nothing to stop; Init and the
        // destructor can both call Free whatever the state.
        output = std::move(m_output);
    }
    if (output)
        output->Stop(); // outside the lock: the output's thread may be waiting in Mix
    std::lock_guard lock(m_mutex);
    m_available = false;
    m_samples.clear();
    m_channels.clear();
    m_syncs.clear();
    m_fired.clear();
}

bool AudioMixer::IsAvailable() const
{
    std::lock_guard lock(m_mutex);
    return m_available;
}

AudioHandle AudioMixer::NewHandle(uint32_t kind)
{
    AudioHandle id = kind << 28 | (m_nextId & 0x0FFFFFFF);
    // The counter runs from 1 to 0x0FFFFFFF and then returns to 1, staying within the 28 bits
    // below the kind. All kinds draw from the same counter, and Free does not reset it.
    m_nextId = m_nextId % 0x0FFFFFFF + 1;
    return id;
}

// The caller must hold the lock, and the pointer is good only while it does: once the lock is
// released another thread may erase the channel.
AudioMixer::Channel* AudioMixer::FindChannel(AudioHandle handle)
{
    auto it = m_channels.find(handle);
    return it == m_channels.end() ? nullptr : it->second.get();
}

AudioHandle AudioMixer::SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags)
{
    if (!data || size == 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!LooksLikeSound(bytes, size))
        return 0;
    // The caller's buffer is copied, so it can be released after the call. Copying and probing
    // both happen before the lock is taken and do not hold up mixing.
    auto encoded = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
    // A WAV file opens at no cost: its header and first frames must decode, so one without
    // sound is refused.
    if (IsWave(bytes, size)) {
        std::unique_ptr<PcmSource> probe = OpenSample(encoded);
        int16_t first[2 * 16];
        if (!probe || probe->Read(first, 16) <= 0)
            return 0;
    }
    std::lock_guard lock(m_mutex);
    if (!m_available)
        return 0;
    auto sample = std::make_unique<Sample>();
    sample->encoded = std::move(encoded);
    // At least one playback, otherwise SampleGetChannel could never make a channel for this
    // sample.
    sample->maxPlaybacks = std::max(1, maxPlaybacks);
    sample->flags = flags;
    AudioHandle id = NewHandle(kSampleKind);
    m_samples[id] = std::move(sample);
    return id;
}

bool AudioMixer::SampleFree(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_samples.find(handle);
    if (it == m_samples.end())
        return false;
    // Channels go before the sample because their list lives inside it. Syncs already queued for
    // them are discarded later by DeliverSyncs, which no longer finds them.
    for (AudioHandle channel : it->second->channels) {
        DropSyncs(channel);
        m_channels.erase(channel);
    }
    m_samples.erase(it);
    return true;
}

bool AudioMixer::SampleStop(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_samples.find(handle);
    if (it == m_samples.end())
        return false;
    for (AudioHandle id : it->second->channels)
        if (Channel* channel = FindChannel(id))
            StopChannel(*channel);
    return true;
}

// Chooses a channel in three steps: a stopped one, then a new one while below the playback limit,
// then one taken from a sound still in use. It comes back stopped and rewound, so the caller still
// has to call ChannelPlay. Until then it counts as stopped and a second call can return the same
// handle.
AudioHandle AudioMixer::SampleGetChannel(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_samples.find(handle);
    if (it == m_samples.end())
        return 0;
    Sample& sample = *it->second;
    Channel* chosen = nullptr;
    for (AudioHandle id : sample.channels) {
        Channel* channel = FindChannel(id);
        // A paused channel is not free, but it can still be taken over in the last step.
        if (channel && channel->state == kChannelStopped) {
            chosen = channel;
            break;
        }
    }
    if (!chosen && static_cast<int>(sample.channels.size()) < sample.maxPlaybacks) {
        auto channel = std::make_unique<Channel>();
        channel->id = NewHandle(kSampleChannelKind);
        channel->sample = handle;
        channel->source = OpenSample(sample.encoded);
        if (!channel->source)
            return 0;
        channel->flags = sample.flags;
        chosen = channel.get();
        sample.channels.push_back(channel->id);
        m_channels[channel->id] = std::move(channel);
    }
    if (!chosen) {
        for (AudioHandle id : sample.channels) {
            Channel* channel = FindChannel(id);
            if (!channel)
                continue;
            // With the override flag the channel furthest into the sound is taken, otherwise the
            // one started longest ago. With two channels whose start numbers are 5 and 9, a third
            // request takes number 5.
            bool better = !chosen || ((sample.flags & kAudioOverridePosition) ? channel->position > chosen->position
                                                                             : channel->started < chosen->started);
            if (better)
                chosen = channel;
        }
    }
    if (!chosen)
        return 0;
    StopChannel(*chosen);
    // A reused channel keeps its handle, so syncs set for the previous playback would otherwise
    // fire for the new one.
    DropSyncs(chosen->id);
    chosen->source->Seek(0);
    chosen->position = 0;
    chosen->volume = sample.volume;
    chosen->pan = sample.pan;
    return chosen->id;
}

AudioHandle AudioMixer::AddStream(std::unique_ptr<PcmSource> source, uint32_t flags)
{
    if (!source)
        return 0;
    std::lock_guard lock(m_mutex);
    // Tested again although the callers did so: they open the source without the lock, and Free
    // may have run meanwhile.
    if (!m_available)
        return 0;
    auto channel = std::make_unique<Channel>();
    channel->id = NewHandle(kStreamKind);
    channel->source = std::move(source);
    channel->flags = flags;
    AudioHandle id = channel->id;
    m_channels[id] = std::move(channel);
    return id;
}

AudioHandle AudioMixer::StreamCreateFile(const char* path, uint64_t offset, uint64_t length, uint32_t flags)
{
    if (!path || !IsAvailable())
        return 0;
    return AddStream(OpenFileStream(path, offset, length), flags);
}

AudioHandle AudioMixer::StreamCreateMemory(const void* data, size_t size, uint32_t flags)
{
    if (!data || size == 0 || !IsAvailable())
        return 0;
    return AddStream(OpenPcmSource(MakeMemoryBytes(data, size)), flags);
}

bool AudioMixer::StreamFree(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    // Only streams are freed here. A sample's channels belong to its list and go with SampleFree.
    if (KindOf(handle) != kStreamKind || !m_channels.count(handle))
        return false;
    DropSyncs(handle);
    m_channels.erase(handle);
    return true;
}

// The caller must hold the lock. Position, volume and pan stay as they are, so a later ChannelPlay
// without restart goes on from the same place, at whatever volume an interrupted slide had
// reached.
void AudioMixer::StopChannel(Channel& channel)
{
    channel.source->Release(); // a stopped stream holds no decoder
    channel.state = kChannelStopped;
    channel.volumeSlide.active = false;
    channel.panSlide.active = false;
    channel.stopAfterSlide = false;
}

void AudioMixer::DropSyncs(AudioHandle channel)
{
    // Moves on through the iterator erase returns, as the erased one is no longer valid.
    for (auto it = m_syncs.begin(); it != m_syncs.end();)
        it = it->second.channel == channel ? m_syncs.erase(it) : std::next(it);
}

bool AudioMixer::ChannelPlay(AudioHandle handle, bool restart)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel)
        return false;
    // A channel that has reached its end is rewound even without restart, since there would be
    // nothing left to play.
    if (restart || channel->position >= channel->source->Length()) {
        channel->source->Seek(0);
        channel->position = 0;
    }
    // Resuming from a pause keeps the old number, so a pause does not make a channel look newer
    // when SampleGetChannel seeks the oldest.
    if (restart || channel->state == kChannelStopped)
        channel->started = ++m_startCounter;
    channel->state = kChannelPlaying;
    return true;
}

bool AudioMixer::ChannelPause(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel || channel->state != kChannelPlaying)
        return false;
    channel->state = kChannelPaused;
    return true;
}

bool AudioMixer::ChannelStop(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel)
        return false;
    StopChannel(*channel);
    return true;
}

int AudioMixer::ChannelIsActive(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    return channel ? channel->state : kChannelStopped;
}

bool AudioMixer::ChannelSetAttributes(AudioHandle handle, int volume, int pan)
{
    std::lock_guard lock(m_mutex);
    // For a sample handle this changes the defaults for channels handed out later, not those now
    // playing.
    if (KindOf(handle) == kSampleKind) {
        auto it = m_samples.find(handle);
        if (it == m_samples.end())
            return false;
        if (volume >= 0)
            it->second->volume = VolumeOf(volume);
        if (pan != kPanUnchanged)
            it->second->pan = PanOf(pan);
        return true;
    }
    Channel* channel = FindChannel(handle);
    if (!channel)
        return false;
    if (volume >= 0) {
        channel->volume = VolumeOf(volume);
        // A directly set volume replaces a running slide and also cancels a fade that was to end
        // in a stop; otherwise the next mixed frame would overwrite the new value.
        channel->volumeSlide.active = false;
        channel->stopAfterSlide = false;
    }
    if (pan != kPanUnchanged) {
        channel->pan = PanOf(pan);
        channel->panSlide.active = false;
    }
    return true;
}

bool AudioMixer::ChannelSlideAttributes(AudioHandle handle, int volume, int pan, int ms)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel)
        return false;
    const int64_t frames = FramesOfMs(ms);
    if (volume >= 0 || volume == kVolumeStop) {
        float target = volume == kVolumeStop ? 0.0f : VolumeOf(volume);
        // An ordinary volume slide clears the mark, so fading back up rescues a channel that was
        // fading out to stop.
        channel->stopAfterSlide = volume == kVolumeStop;
        if (frames <= 0) {
            channel->volume = target;
            channel->volumeSlide.active = false;
            if (channel->stopAfterSlide)
                StopChannel(*channel);
        } else {
            // Starts from the current volume, which MixChannel updates on each frame, so replacing
            // a half-finished slide makes no jump.
            channel->volumeSlide = {true, channel->volume, target, 0, frames};
        }
    }
    if (pan != kPanUnchanged) {
        if (frames <= 0) {
            channel->pan = PanOf(pan);
            channel->panSlide.active = false;
        } else {
            channel->panSlide = {true, channel->pan, PanOf(pan), 0, frames};
        }
    }
    return true;
}

int AudioMixer::ChannelIsSliding(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel)
        return 0;
    return (channel->volumeSlide.active ? kSlidingVolume : 0) | (channel->panSlide.active ? kSlidingPan : 0);
}

bool AudioMixer::ChannelGetAttributes(AudioHandle handle, int* volume, int* pan)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel)
        return false;
    // Rounded rather than cut off, because a slide leaves values between whole percents: 0.756 is
    // reported as 76. Either pointer may be null.
    if (volume)
        *volume = static_cast<int>(std::lround(channel->volume * 100.0f));
    if (pan)
        *pan = static_cast<int>(std::lround(channel->pan * 100.0f));
    return true;
}

int64_t AudioMixer::ChannelSeconds2Bytes(AudioHandle handle, double seconds)
{
    std::lock_guard lock(m_mutex);
    // Written as a negated comparison so that NaN gives 0 too, as negative times do.
    if (!FindChannel(handle) || !(seconds > 0))
        return 0;
    // Cut to whole frames before scaling, so the result is a multiple of 4: 0.5 seconds is 22050
    // frames, or 88200 bytes.
    return static_cast<int64_t>(seconds * kMixRate) * kBytesPerFrame;
}

int64_t AudioMixer::ChannelGetLength(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    return channel ? channel->source->Length() * kBytesPerFrame : -1;
}

int64_t AudioMixer::ChannelGetPosition(AudioHandle handle)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    return channel ? channel->position * kBytesPerFrame : -1;
}

bool AudioMixer::ChannelSetPosition(AudioHandle handle, int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    Channel* channel = FindChannel(handle);
    if (!channel || bytes < 0)
        return false;
    // Rounds down to a frame boundary, so byte 10 becomes frame 2.
    const int64_t frame = bytes / kBytesPerFrame;
    // The exact end is accepted if the source allows it. The stored position changes only after
    // the seek succeeds, which keeps the two in step on failure.
    if (frame > channel->source->Length() || !channel->source->Seek(frame))
        return false;
    channel->position = frame;
    return true;
}

AudioHandle AudioMixer::ChannelSetSync(AudioHandle channel, int kind, int64_t position, AudioSyncHandler handler)
{
    std::lock_guard lock(m_mutex);
    if (!FindChannel(channel) || (kind != kSyncPosition && kind != kSyncEnd) || !handler)
        return 0;
    AudioHandle id = NewHandle(kSyncKind);
    // The position is in bytes and matters only for position syncs. A sync stays registered after
    // firing, so on a looping channel it can fire on each pass until it is removed.
    m_syncs[id] = Sync{channel, kind, position, id, std::move(handler)};
    return id;
}

bool AudioMixer::ChannelRemoveSync(AudioHandle channel, AudioHandle sync)
{
    std::lock_guard lock(m_mutex);
    auto it = m_syncs.find(sync);
    // The sync must belong to the given channel; a mismatched pair removes nothing.
    if (it == m_syncs.end() || it->second.channel != channel)
        return false;
    m_syncs.erase(it);
    return true;
}

void AudioMixer::DeliverSyncs()
{
    std::vector<Fired> fired;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the queue under a short lock. Syncs reached while the handlers run wait
        // for the next call.
        fired.swap(m_fired);
    }
    for (const Fired& f : fired) {
        AudioSyncHandler handler;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_syncs.find(f.sync);
            if (it == m_syncs.end())
                continue; // removed after it was reached
            // The handler is copied so that it can run without the lock. It may then call back
            // into the mixer, and may even remove its own sync without destroying the function
            // being run.
            handler = it->second.handler;
        }
        handler(f.sync, f.channel);
    }
}

void AudioMixer::FireSyncs(AudioHandle channel, int kind, int64_t from, int64_t to)
{
    for (const auto& [id, sync] : m_syncs) {
        if (sync.channel != channel || sync.kind != kind)
            continue;
        // The range includes its start but not its end, so adjoining blocks do not fire a sync
        // twice. A block covering bytes 0 to 400 leaves a sync at 400 to the next block, which
        // starts there.
        if (kind == kSyncEnd || (sync.position >= from && sync.position < to))
            m_fired.push_back({id, channel});
    }
}

// Adds up to the given number of frames to the accumulator, with the lock held by Mix. Each turn
// reads one stretch, and a loop point inside the block starts another: if 512 frames are wanted
// and 200 remain, the first turn mixes 200 and the second takes 312 from the beginning.
void AudioMixer::MixChannel(Channel& channel, float* accumulator, int frames)
{
    int done = 0;
    while (done < frames && channel.state == kChannelPlaying) {
        const int want = frames - done;
        m_scratch.resize(static_cast<size_t>(want) * 2);
        const int got = channel.source->Read(m_scratch.data(), want);
        int mixed = 0;
        bool slideStopped = false;
        for (; mixed < got; ++mixed) {
            float volume = channel.volume;
            if (channel.volumeSlide.active) {
                volume = channel.volumeSlide.Step();
                channel.volume = channel.volumeSlide.active ? volume : channel.volumeSlide.to;
            }
            float pan = channel.pan;
            if (channel.panSlide.active) {
                pan = channel.panSlide.Step();
                channel.pan = channel.panSlide.active ? pan : channel.panSlide.to;
            }
            // Pan only lowers the opposite side: at 0.5 the left gets half the volume and the
            // right all of it, and at 0 both are at full volume.
            const float left = volume * (pan > 0 ? 1.0f - pan : 1.0f);
            const float right = volume * (pan < 0 ? 1.0f + pan : 1.0f);
            float* out = accumulator + 2 * (done + mixed);
            out[0] += m_scratch[2 * mixed] * left;
            out[1] += m_scratch[2 * mixed + 1] * right;
            // Checked after the frame is added, so the last frame of the fade is heard and is
            // counted in the position.
            if (channel.stopAfterSlide && !channel.volumeSlide.active) {
                ++mixed;
                slideStopped = true;
                break;
            }
        }
        const int64_t from = channel.position;
        channel.position += mixed;
        // Fired before a loop can reset the position, and ahead of the end sync, so the queue
        // keeps the order in which things were reached.
        FireSyncs(channel.id, kSyncPosition, from * kBytesPerFrame, channel.position * kBytesPerFrame);
        done += mixed;
        if (slideStopped) {
            StopChannel(channel);
            if (mixed < got)
                channel.source->Seek(channel.position); // frames read past the stop
            // Leaves before the end test, so a fade that stops the channel does not count as
            // reaching the end of the sound.
            break;
        }
        // The length test catches a sound that ends exactly with the block. The read was then
        // complete, and the end would otherwise be noticed one block late.
        if (got < want || channel.position >= channel.source->Length()) {
            FireSyncs(channel.id, kSyncEnd, 0, 0);
            // A pass that gave nothing from the start would loop for ever: stop instead.
            const bool emptyPass = got == 0 && from == 0;
            if ((channel.flags & kAudioLoop) && !emptyPass && channel.source->Seek(0)) {
                channel.position = 0;
                // Continues filling the same block, so a loop leaves no gap of silence.
                continue;
            }
            StopChannel(channel);
        }
    }
}

// Fills out with two values per frame, and with silence when nothing is playing.
void AudioMixer::Mix(int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    std::lock_guard lock(m_mutex);
    m_accumulator.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (auto& [id, channel] : m_channels)
        if (channel->state == kChannelPlaying)
            MixChannel(*channel, m_accumulator.data(), frames);
    // Clamping waits until all channels are summed, as the float total may pass the 16-bit range:
    // 30000 plus 10000 becomes 32767 rather than wrapping to a negative value.
    for (size_t i = 0; i < m_accumulator.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(m_accumulator[i]), -32768L, 32767L));
}

} // namespace qg::platform
