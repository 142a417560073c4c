#pragma once
// Our own mixer: samples held in memory with a cap on simultaneous playbacks, streams decoded
// from a file byte range, channels with volume and pan that can be set or slid (a slide to
// kVolumeStop stops the channel at its end), play / pause / stop, positions in bytes of 16-bit
// stereo at kMixRate, and position and end syncs.
//
// Mix() runs on the output's thread (or in a test that pulls it); everything else on the window
// thread. Syncs found while mixing are queued and only run from DeliverSyncs() on the caller's
// thread, so no handler ever races the rest of the program. A sync removed before delivery
// does not run.
#include "platform/AudioDecoder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qg::platform {

// Handles of samples, streams, channels and syncs; 0 is none. A stream is its own channel.
using AudioHandle = uint32_t;

// Flags of SampleLoad and StreamCreateFile.
constexpr uint32_t kAudioLoop = 4;
constexpr uint32_t kAudioOverridePosition = 0x10000; // a full sample reuses its furthest-played channel
constexpr uint32_t kAudioPrescan = 0x20000;          // accepted; lengths are always exact here

// ChannelIsActive results.
constexpr int kChannelStopped = 0;
constexpr int kChannelPlaying = 1;
constexpr int kChannelPaused = 3;

// Attribute values meaning "leave unchanged", and the slide target that stops the channel.
constexpr int kVolumeUnchanged = -1;
constexpr int kVolumeStop = -2;
constexpr int kPanUnchanged = -101;

// ChannelIsSliding bits.
constexpr int kSlidingVolume = 2;
constexpr int kSlidingPan = 4;

// Sync kinds.
constexpr int kSyncPosition = 0; // playback passes a byte position
constexpr int kSyncEnd = 2;      // playback reaches the end (every pass of a looping channel)

// Runs on the thread that calls DeliverSyncs, with the sync and the channel that reached it.
using AudioSyncHandler = std::function<void(AudioHandle sync, AudioHandle channel)>;

class AudioOutput;

class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts the output (it pulls Mix from then on); false when it cannot start. Init on an
    // initialised mixer frees it first.
    bool Init(std::unique_ptr<AudioOutput> output);
    // Stops the output and frees every sample, stream and sync.
    void Free();
    bool IsAvailable() const;

    // Decodes a WAV or OGG file held in memory; maxPlaybacks channels at most (at least 1);
    // flags kAudioLoop, kAudioOverridePosition. 0 when the data is no usable sound.
    AudioHandle SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags);
    // Stops and frees every channel of the sample.
    bool SampleFree(AudioHandle sample);
    bool SampleStop(AudioHandle sample);
    // A channel of the sample: a stopped one, else a new one below the cap, else the oldest
    // started one (with kAudioOverridePosition the one played furthest), stopped and rewound.
    AudioHandle SampleGetChannel(AudioHandle sample);

    // Opens length bytes at offset of a file (0, 0: the whole file) as a stream; flags
    // kAudioLoop, kAudioPrescan. 0 when the file is missing or not a usable sound. A stream
    // holds no open file, and no decoder while it is stopped.
    AudioHandle StreamCreateFile(const char* path, uint64_t offset, uint64_t length, uint32_t flags);
    // The same over a copy of bytes in memory.
    AudioHandle StreamCreateMemory(const void* data, size_t size, uint32_t flags);
    bool StreamFree(AudioHandle stream);

    // Plays from where the channel is (from the start with restart, or when it had ended).
    bool ChannelPlay(AudioHandle channel, bool restart);
    bool ChannelPause(AudioHandle channel);
    // Stops and ends any slide; the position stays.
    bool ChannelStop(AudioHandle channel);
    // kChannelStopped (also for unknown handles), kChannelPlaying or kChannelPaused.
    int ChannelIsActive(AudioHandle channel);

    // volume 0..100 or kVolumeUnchanged, pan -100..100 or kPanUnchanged; setting an attribute
    // ends its slide. On a sample handle it sets the defaults its new channels get.
    bool ChannelSetAttributes(AudioHandle handle, int volume, int pan);
    // Slides volume (0..100, kVolumeStop, or kVolumeUnchanged) and pan linearly over ms of
    // playback; a slide advances only while the channel plays. ms <= 0 applies at once.
    bool ChannelSlideAttributes(AudioHandle channel, int volume, int pan, int ms);
    // kSlidingVolume | kSlidingPan for the attributes being slid, 0 for none.
    int ChannelIsSliding(AudioHandle channel);
    // The current attributes, volume rounded to 0..100; false for an unknown channel.
    bool ChannelGetAttributes(AudioHandle channel, int* volume, int* pan);

    int64_t ChannelSeconds2Bytes(AudioHandle channel, double seconds);
    int64_t ChannelGetLength(AudioHandle channel);
    int64_t ChannelGetPosition(AudioHandle channel);
    // false (nothing moves) for a position beyond the end.
    bool ChannelSetPosition(AudioHandle channel, int64_t bytes);

    // kSyncPosition at a byte position, or kSyncEnd (position ignored).
    AudioHandle ChannelSetSync(AudioHandle channel, int kind, int64_t position, AudioSyncHandler handler);
    bool ChannelRemoveSync(AudioHandle channel, AudioHandle sync);

    // Runs the handlers of the syncs reached since the last call, in order.
    void DeliverSyncs();

    // Mixes frames stereo frames into out (16-bit interleaved).
    void Mix(int16_t* out, int frames);

private:
    struct Sample;
    struct Channel;
    struct Sync {
        AudioHandle channel;
        int kind;
        int64_t position;
        AudioHandle id;
        AudioSyncHandler handler;
    };
    struct Fired {
        AudioHandle sync;
        AudioHandle channel;
    };

    Channel* FindChannel(AudioHandle handle);
    AudioHandle NewHandle(uint32_t kind);
    AudioHandle AddStream(std::unique_ptr<PcmSource> source, uint32_t flags);
    void StopChannel(Channel& channel);
    void DropSyncs(AudioHandle channel);
    void MixChannel(Channel& channel, float* accumulator, int frames);
    void FireSyncs(AudioHandle channel, int kind, int64_t from, int64_t to);

    mutable std::mutex m_mutex;
    std::unique_ptr<AudioOutput> m_output;
    bool m_available = false;
    uint32_t m_nextId = 1;
    uint64_t m_startCounter = 0;
    std::map<AudioHandle, std::unique_ptr<Sample>> m_samples;
    std::map<AudioHandle, std::unique_ptr<Channel>> m_channels;
    std::map<AudioHandle, Sync> m_syncs;
    std::vector<Fired> m_fired;
    std::vector<float> m_accumulator;
    std::vector<int16_t> m_scratch;
};

} // namespace qg::platform
