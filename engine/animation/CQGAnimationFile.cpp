/*
 * Loads a big-endian animation file into tracks and paints each track in one fixed pose. Read has
 * to come first, since it drops earlier tracks and their image mapping; SetImageIds then turns
 * image slots into ids, and OnAttach poses the tracks at frame 0. Drawing uses only those stored
 * poses, so Process has nothing to advance and asks for no redraw.
 */
#include "engine/animation/CQGAnimationFile.h"

#include <bit>

#include "engine/base/CQGStream.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGHost.h"

namespace {

int32_t ReadInt16(CQGStream& stream)
{
    int32_t value = 0;
    stream.SerializeInt16(value);
    return value;
}

float ReadFloat(CQGStream& stream)
{
    // The bytes are read as an integer and then reinterpreted, not converted: the bits 0x3F800000
    // become 1.0.
    uint32_t bits = 0;
    stream.SerializeInt32(bits);
    return std::bit_cast<float>(bits);
}

// The first two rows of a matrix, row by row; the third row stays (0, 0, 1).
void ReadMatrix(CQGStream& stream, CQGMatrix& matrix)
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = ReadFloat(stream);
}

} // namespace

CQGAnimationFile::CQGAnimationFile() : CQGFrameProcessor(FRAME_PROCESSOR_ANIMATION_FILE) {}

CQGAnimationFile::~CQGAnimationFile()
{
}

bool CQGAnimationFile::Read(const void* bytes, size_t size)
{
    m_tracks.clear();
    m_imageIdsSet = false;
    CQGStream stream;
    stream.OpenReadMemory(bytes, size);
    uint32_t magic = 0;
    stream.SerializeInt32(magic);
    if (magic != kAnimationFileMagic)
        return false;
    const int lastFrame = ReadInt16(stream);
    const int framesPerSecond = ReadInt16(stream);
    const int trackCount = ReadInt16(stream);
    const int slotCount = ReadInt16(stream);
    // A negative count would turn into a huge size in the casts below.
    if (trackCount < 0 || slotCount < 0)
        return false;

    // The tracks are built in a local vector, so a failure halfway leaves m_tracks empty and the
    // header fields as they were.
    std::vector<CQGAnimationTrack> tracks(static_cast<size_t>(trackCount));
    for (CQGAnimationTrack& track : tracks) {
        const int partCount = ReadInt16(stream);
        if (partCount < 0)
            return false;
        track.parts.resize(static_cast<size_t>(partCount));
        for (CQGAnimationPart& part : track.parts) {
            part.imageSlot = ReadInt16(stream);
            // A lone part has no matrix in the file; DrawTracks then uses the track's pose by
            // itself.
            if (partCount > 1)
                ReadMatrix(stream, part.matrix);
            // The slot indexes the image list the layer maps; one outside it is a damaged file.
            if (part.imageSlot < 0 || part.imageSlot >= slotCount)
                return false;
        }
        const int keyCount = ReadInt16(stream);
        if (keyCount < 0)
            return false;
        track.keys.resize(static_cast<size_t>(keyCount));
        for (CQGAnimationKey& key : track.keys) {
            // Only the value 1 turns on movement; with another value the key holds its pose for
            // its whole duration.
            key.interpolate = stream.ReadByte() == 1;
            key.duration = stream.ReadByte();
            key.alpha = stream.ReadByte();
            ReadMatrix(stream, key.matrix);
        }
    }
    m_tracks = std::move(tracks);
    m_lastFrame = lastFrame;
    m_framesPerSecond = framesPerSecond;
    m_trackCount = trackCount;
    m_imageSlotCount = slotCount;
    return true;
}

bool CQGAnimationFile::SetImageIds(const int32_t* ids, int count)
{
    // Read has kept each slot below m_imageSlotCount, so an exact count keeps the index below
    // within ids.
    if (ids == nullptr || count != m_imageSlotCount)
        return false;
    for (CQGAnimationTrack& track : m_tracks)
        for (CQGAnimationPart& part : track.parts)
            part.imageId = ids[part.imageSlot];
    m_imageIdsSet = true;
    return true;
}

void CQGAnimationFile::SetClipRect(const QGRect* rect)
{
    m_clip.Set(rect);
}

void CQGAnimationFile::SetFrameRate(int framesPerSecond)
{
    if (framesPerSecond != -1)
        m_framesPerSecond = framesPerSecond;
}

void CQGAnimationFile::PoseTrack(int frame, CQGAnimationTrack& track)
{
    // A track without keys keeps its initial alpha of 0, and DrawTracks passes over it.
    if (track.keys.empty())
        return;
    // The search goes on from the key found last time, so a frame before that key has to start
    // over from the first one.
    if (frame < track.keyStartFrame) {
        track.currentKey = 0;
        track.keyStartFrame = 0;
    }
    const int lastKey = static_cast<int>(track.keys.size()) - 1;
    // With durations 10, 5 and 20, frame 12 leaves key 0, moves the start to 10 and stops at key
    // 1, two frames in. The last key is not left, whatever its duration, so its pose holds from
    // there on.
    while (track.currentKey < lastKey && frame - track.keyStartFrame >= track.keys[track.currentKey].duration) {
        track.keyStartFrame += track.keys[track.currentKey].duration;
        ++track.currentKey;
    }
    const CQGAnimationKey& key = track.keys[track.currentKey];
    track.pose = key.matrix;
    track.poseAlpha = key.alpha;
    // Moving needs a key to move toward and a duration to divide by.
    if (key.interpolate && track.currentKey < lastKey && key.duration > 0) {
        const CQGAnimationKey& next = track.keys[track.currentKey + 1];
        const int t = frame - track.keyStartFrame;
        const int d = key.duration;
        const float ft = static_cast<float>(t);
        const float fd = static_cast<float>(d);
        // Only the translation and alpha move; the other matrix elements stay as in this key until
        // the next one begins. From x 10 to 30 over 8 frames, frame 2 gives 10 + 20 * 2 / 8 = 15.
        track.pose.m[0][2] = key.matrix.tx() + (next.matrix.tx() - key.matrix.tx()) * ft / fd;
        track.pose.m[1][2] = key.matrix.ty() + (next.matrix.ty() - key.matrix.ty()) * ft / fd;
        // Integer division drops the fraction: from 255 to 0 over 4 frames, frame 1 gives 255 - 63
        // = 192.
        track.poseAlpha = key.alpha + (next.alpha - key.alpha) * t / d;
    }
}

void CQGAnimationFile::OnAttach()
{
    for (CQGAnimationTrack& track : m_tracks)
        PoseTrack(0, track);
    m_currentFrame = 0;
}

bool CQGAnimationFile::Process(int)
{
    return false;
}

void CQGAnimationFile::Pause(bool paused) { ChangeFrozenFlag(m_paused, paused); }

void CQGAnimationFile::Suspend(bool suspended) { ChangeFrozenFlag(m_suspended, suspended); }

void CQGAnimationFile::UpdatePauseClock()
{
    const bool frozen = m_paused || m_suspended;
    // A second reason to freeze does not restart an open span, and the span closes only when both
    // flags are clear.
    if (frozen && !m_inSpan) {
        m_spanStart = GameTime();
        m_inSpan = true;
    } else if (!frozen && m_inSpan) {
        m_inSpan = false;
    }
}

void CQGAnimationFile::Draw()
{
    // It never runs, so it shows only as a stopped processor.
    if (m_showStopped)
        DrawTracks();
}

void CQGAnimationFile::DrawTracks()
{
    if (!GetLayer())
        return;
    for (const CQGAnimationTrack& track : m_tracks) {
        if (track.poseAlpha <= 0)
            continue;
        CQGMatrix trackMatrix = track.pose;
        if (m_imageIdsSet && (m_x != 0 || m_y != 0))
            trackMatrix.Translate(static_cast<float>(m_x), static_cast<float>(m_y));
        const bool several = track.parts.size() > 1;
        // Parts are drawn from last to first, so the first part of a track ends up on top. Tracks
        // go forward, so a later track covers an earlier one.
        for (auto part = track.parts.rbegin(); part != track.parts.rend(); ++part) {
            CQGMatrix matrix = trackMatrix;
            if (several)
                CQGMatrix::Multiply(matrix, trackMatrix, part->matrix);
            GetLayer()->DrawImageById(part->imageId, 0, 0, nullptr, &matrix, track.poseAlpha, m_clip.Get());
        }
    }
}
