/*
 * Checks how a track animation is read from bytes, posed at a frame and drawn. TwoTracks describes
 * one small animation, WriteVqan turns it into bytes and CQGAnimationFile reads them back, so the
 * reading tests can compare with known values or overwrite chosen bytes first. The posing test
 * builds its tracks by hand and needs no bytes. The drawing test gives the file to a layer and
 * looks at what Render records.
 */
#include <memory>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "VqanWriter.h"
#include "engine/animation/CQGAnimationFile.h"

using namespace qg::tools;

namespace {

// The matrix is written row by row, so the translation sits in the third and sixth places.
VqanMatrix Moved(float x, float y) { return {1, 0, x, 0, 1, y}; }

// One single-part track that holds at (5, 6) and one two-part track that fades in while moving.
VqanFile TwoTracks()
{
    VqanFile file;
    // Frames count from 0: the single key lasts 20 frames and the pair of keys 10 + 10, so both
    // tracks end with frame 19.
    file.lastFrame = 19;
    file.framesPerSecond = 12;
    file.imageSlotCount = 3;
    VqanTrack single;
    single.parts = {{2, Moved(99, 99)}}; // the compact form keeps no matrix
    single.keys = {{0, 20, 255, Moved(5, 6)}};
    VqanTrack pair;
    pair.parts = {{0, Moved(0, 0)}, {1, Moved(30, 0)}};
    // A key holds the interpolate flag, the duration in frames, alpha and the matrix.
    pair.keys = {{1, 10, 0, Moved(0, 0)}, {0, 10, 200, Moved(100, 40)}};
    file.tracks = {single, pair};
    return file;
}

} // namespace

TEST(AnimationFile, ReadsTracksWithTheCompactSinglePart)
{
    const std::vector<uint8_t> bytes = WriteVqan(TwoTracks());
    CQGAnimationFile file;
    ASSERT_TRUE(file.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(file.m_lastFrame, 19);
    EXPECT_EQ(file.m_framesPerSecond, 12);
    EXPECT_EQ(file.m_imageSlotCount, 3);
    ASSERT_EQ(file.m_tracks.size(), 2u);
    ASSERT_EQ(file.m_tracks[0].parts.size(), 1u);
    EXPECT_EQ(file.m_tracks[0].parts[0].imageSlot, 2);
    // The (99, 99) written for the only part is gone and the default matrix stands in its place;
    // parts of the two-part track keep theirs.
    EXPECT_EQ(file.m_tracks[0].parts[0].matrix, CQGMatrix());
    ASSERT_EQ(file.m_tracks[1].parts.size(), 2u);
    EXPECT_EQ(file.m_tracks[1].parts[1].matrix.tx(), 30);
    ASSERT_EQ(file.m_tracks[1].keys.size(), 2u);
    EXPECT_TRUE(file.m_tracks[1].keys[0].interpolate);
    EXPECT_EQ(file.m_tracks[1].keys[1].alpha, 200);
    EXPECT_EQ(file.m_tracks[1].keys[1].matrix.ty(), 40);
    // A negative rate leaves the rate read from the file in force.
    file.SetFrameRate(-1);
    EXPECT_EQ(file.m_framesPerSecond, 12);
    file.SetFrameRate(30);
    EXPECT_EQ(file.m_framesPerSecond, 30);
}

TEST(AnimationFile, DamagedFilesFailTheReadAndLeaveNoTracks)
{
    const std::vector<uint8_t> good = WriteVqan(TwoTracks());
    struct Case {
        const char* what;
        size_t at;
        // Numbers are 16 bits, high byte first: 00 03 is slot 3, one past the valid slots 0 to 2,
        // and FF F0 is a count of -16.
        std::vector<uint8_t> bytes;
    };
    // Offsets: header 12; track 0: part count 12, slot 14, key count 16, key 18..44; track 1:
    // part count 45, first slot 47.
    const std::vector<Case> cases{
        {"bad magic", 0, {'V', 'Q', 'A', 'X'}},
        {"negative track count", 8, {0xFF, 0xFE}},
        {"negative slot count", 10, {0x80, 0x00}},
        {"slot past the count", 14, {0x00, 0x03}},
        {"negative slot", 47, {0xFF, 0xFF}},
        {"negative part count", 45, {0xFF, 0xF0}},
        {"negative key count", 16, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // Overwriting in place keeps the length, so the read fails because of the value and not
        // because the data is short.
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<ptrdiff_t>(c.at));
        CQGAnimationFile file;
        EXPECT_FALSE(file.Read(bytes.data(), bytes.size()));
        // The bad slot at 47 is in the second track, so a failing read must also drop the track
        // before it.
        EXPECT_TRUE(file.m_tracks.empty());
    }
    // A short file reads zeros past its end: the missing tracks are empty.
    CQGAnimationFile file;
    // 14 bytes are the header and the first part count, which is 1; everything after that reads as
    // 0.
    ASSERT_TRUE(file.Read(good.data(), 14));
    ASSERT_EQ(file.m_tracks.size(), 2u);
    EXPECT_TRUE(file.m_tracks[1].parts.empty());
}

TEST(AnimationFile, PosesInterpolateTranslationAndAlphaOnly)
{
    CQGAnimationTrack track;
    CQGAnimationKey first;
    first.interpolate = true;
    first.duration = 10;
    first.alpha = 0;
    first.matrix = CQGMatrix(2, 0, 0, 0, 2, 0);
    CQGAnimationKey second;
    second.alpha = 200;
    second.matrix = CQGMatrix(1, 0, 100, 0, 1, -40);
    track.keys = {first, second};

    // The result is written into the track itself: pose, poseAlpha and currentKey.
    CQGAnimationFile::PoseTrack(0, track);
    EXPECT_EQ(track.poseAlpha, 0);
    EXPECT_EQ(track.pose, first.matrix);
    CQGAnimationFile::PoseTrack(5, track);
    EXPECT_EQ(track.poseAlpha, 100);
    // Halfway through 10 frames, x is 100 * 5 / 10 = 50 and y is -40 * 5 / 10 = -20, while the
    // scale of 2 stays that of the first key.
    EXPECT_EQ(track.pose, CQGMatrix(2, 0, 50, 0, 2, -20));
    CQGAnimationFile::PoseTrack(10, track);
    // Frame 10 is the first one after the 10 frames of key 0, so key 1 is current.
    EXPECT_EQ(track.currentKey, 1);
    EXPECT_EQ(track.poseAlpha, 200);

    // Keys of duration 0 at the start are passed over for the first pose.
    CQGAnimationTrack skipping;
    CQGAnimationKey a, b, c;
    a.alpha = 10;
    b.alpha = 20;
    c.alpha = 30;
    c.duration = 5;
    skipping.keys = {a, b, c};
    CQGAnimationFile::PoseTrack(0, skipping);
    EXPECT_EQ(skipping.currentKey, 2);
    EXPECT_EQ(skipping.poseAlpha, 30);
}

class AnimationFileDrawing : public DrawFixture {};

TEST_F(AnimationFileDrawing, DrawsStoppedPosesPartsLastFirstAndMovesOnlyWithImages)
{
    for (int id : {41, 42, 43})
        AddImage(id, 4, 4);
    VqanFile content = TwoTracks();
    // The first key of this track has alpha 0, which would hide both parts at the opening frame.
    content.tracks[1].keys[0].alpha = 80;
    VqanTrack hidden; // alpha 0: never drawn
    hidden.parts = {{0, kVqanIdentity}};
    hidden.keys = {{0, 1, 0, kVqanIdentity}};
    content.tracks.push_back(hidden);
    const std::vector<uint8_t> bytes = WriteVqan(content);
    auto* file = new CQGAnimationFile;
    ASSERT_TRUE(file->Read(bytes.data(), bytes.size()));
    file->m_x = 7;
    file->m_y = 3;
    // The layer owns the file from here on; the raw pointer is good only while the layer keeps it.
    layer->AddFrameProcessor(std::unique_ptr<CQGAnimationFile>(file), true);

    layer->Render();
    EXPECT_TRUE(drawn.empty()); // it never runs, so only a show-stopped file shows
    file->m_showStopped = true;
    layer->Render();
    EXPECT_TRUE(drawn.empty()); // no images mapped: the parts have image 0

    const int32_t wrong[] = {41, 42};
    // The number of ids must equal the 3 image slots of the file.
    EXPECT_FALSE(file->SetImageIds(wrong, 2));
    const int32_t ids[] = {41, 42, 43};
    ASSERT_TRUE(file->SetImageIds(ids, 3));
    const QGRect clip{0, 0, 50, 50};
    file->SetClipRect(&clip);
    layer->Render();
    // One part of the first track and two of the second; the hidden track adds none.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].image, images[43]);
    EXPECT_EQ(drawn[0].matrix.TransformPoint(0, 0), CQGVector2(12, 9)); // (5, 6) moved by (7, 3)
    EXPECT_EQ(drawn[0].alpha, 255);
    EXPECT_EQ(drawn[1].image, images[42]); // the second part first, so the first ends on top
    // The part offset (30, 0), the key at (0, 0) and the file position (7, 3) add up to (37, 3).
    EXPECT_EQ(drawn[1].matrix.TransformPoint(0, 0), CQGVector2(37, 3));
    EXPECT_EQ(drawn[1].alpha, 80);
    EXPECT_EQ(drawn[2].image, images[41]);
    EXPECT_EQ(drawn[2].clip, clip);
}
