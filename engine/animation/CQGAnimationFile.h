#pragma once
// A picture assembled from image parts, read from a binary animation file (magic "VQAN", all
// numbers big-endian): tracks of one or more parts, each track posed by keys that give its
// matrix and alpha and may move linearly toward the next key. The processor is never set
// running: it shows the pose of frame 0, taken when it is attached.
//
// File layout: header (magic, last frame, frames per second, track count, image slot count;
// int16 each after the magic); per track a part count P, then for P = 1 one int16 image slot,
// otherwise P records of an int16 slot and six floats (the first two matrix rows); then a key
// count and that many keys of interpolate (byte, 1 = moves), duration in frames (byte), alpha
// (byte) and six floats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/animation/CQGFrameProcessor.h"
#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"

inline constexpr uint32_t kAnimationFileMagic = 0x5651414Eu; // "VQAN"

struct CQGAnimationPart {
    int32_t imageSlot = 0;
    int32_t imageId = 0; // 0 until the slots are mapped
    CQGMatrix matrix;
};

struct CQGAnimationKey {
    bool interpolate = false;
    int32_t duration = 0; // frames
    int32_t alpha = 0;
    CQGMatrix matrix;
};

struct CQGAnimationTrack {
    std::vector<CQGAnimationPart> parts;
    std::vector<CQGAnimationKey> keys;
    int32_t currentKey = 0;
    int32_t keyStartFrame = 0;
    CQGMatrix pose;
    int32_t poseAlpha = 0;
};

class CQGAnimationFile : public CQGFrameProcessor {
public:
    CQGAnimationFile();
    ~CQGAnimationFile() override;
    CQGAnimationFile(const CQGAnimationFile&) = delete;
    CQGAnimationFile& operator=(const CQGAnimationFile&) = delete;

    // Reads a whole file. False for a wrong magic, a negative count or a part whose image slot
    // lies outside the header's slot count; the processor then has no tracks. Bytes missing at
    // the end read as zeros.
    bool Read(const void* bytes, size_t size);
    // ids holds one image id per slot; false (nothing mapped) unless count is the slot count.
    bool SetImageIds(const int32_t* ids, int count);
    // A copy, or none for null.
    void SetClipRect(const QGRect* rect);
    // Replaces the file's frames per second unless it is -1.
    void SetFrameRate(int framesPerSecond);
    // Poses the track at frame f.
    static void PoseTrack(int frame, CQGAnimationTrack& track);

    void Pause(bool paused) override;
    void OnAttach() override;
    bool Process(int now) override;
    void Draw() override;
    void Suspend(bool suspended) override;

    int m_x = 0;
    int m_y = 0;
    QGOptionalRect m_clip;
    bool m_imageIdsSet = false;
    std::vector<CQGAnimationTrack> m_tracks;
    int m_lastFrame = 0;
    int m_framesPerSecond = 0;
    int m_trackCount = 0;
    int m_imageSlotCount = 0;
    bool m_showStopped = false;
    bool m_showFinished = false;
    bool m_showDelayed = true;
    int m_currentFrame = 0;
    bool m_paused = false;
    bool m_suspended = false;

private:
    void DrawTracks();
    void UpdatePauseClock() override;

    int m_spanStart = 0;
    bool m_inSpan = false;
};
