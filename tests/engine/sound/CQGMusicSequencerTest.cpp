/*
 * Drives the music sequencer against a mixer whose time moves only when a test mixes, so fades,
 * gaps and countdowns can be checked to the 10 ms step. The usual path is to fill the lists, call
 * Begin, then run steps in which the mixer plays, track ends are delivered and the sequencer
 * counts down. Tests either let a stream run out or report its end by hand, and compare the
 * sequencer's idea of what is current with the channel's real state. Gaps, shuffles and effects
 * draw on the shared random generator, so expected values depend on its seed and on the order of
 * draws.
 */
#include "engine/sound/CQGMusicSequencer.h"

#include "SoundTestRig.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace qg::platform;

namespace {

// Gives the tests one mixer rig, two short tracks, two looping ambiences and a sequencer at volume
// 80.
class MusicSequencerTest : public ::testing::Test {
protected:
    // The fixed seed makes gaps and shuffles repeat from run to run. Stream lengths are in
    // milliseconds; the ambiences loop, so they stop only when something stops them, while the
    // tracks run out after 200 and 300 ms.
    void SetUp() override
    {
        SeedRandom(1234);
        track1 = rig.Stream(200);
        track2 = rig.Stream(300);
        ambience = rig.Stream(1000, true);
        secondAmbience = rig.Stream(1000, true);
        sequencer.SetVolume(80);
    }

    // The frame loop: sound plays, its syncs are delivered, then the sequencer steps.
    void Run(int ms, int step = 10)
    {
        // The order matters: a track that ends during Mix is reported before Update, so the gap it
        // opens already loses this step's 10 ms. Time moves in whole steps, so Run(15) would play
        // 20 ms.
        for (int t = 0; t < ms; t += step) {
            rig.Mix(step);
            rig.mixer.DeliverSyncs();
            sequencer.Update(step);
        }
    }
    // Replaces the lists without stopping what is playing, so a test can call it in mid-play and
    // let the next Begin decide what goes on. A handle of 0 means no such ambience.
    void Playlist(std::initializer_list<AudioHandle> tracks, AudioHandle amb, AudioHandle amb2,
                  std::initializer_list<AudioHandle> effects = {})
    {
        sequencer.Reset(false);
        for (AudioHandle t : tracks) {
            // Without this sync the sequencer would not hear that the track ran out, and no gap
            // would follow.
            sequencer.AddEndSync(t);
            sequencer.AddTrack(t);
        }
        sequencer.SetAmbience(amb);
        sequencer.SetSecondAmbience(amb2);
        for (AudioHandle e : effects)
            sequencer.AddEffect(e);
    }

    // Declared before the sequencer, which is built on rig.mixer; members are destroyed in
    // reverse, so the mixer also outlives it.
    SoundTestRig rig;
    CQGMusicSequencer sequencer{rig.mixer};
    AudioHandle track1 = 0, track2 = 0, ambience = 0, secondAmbience = 0;
};

TEST_F(MusicSequencerTest, FadeZeroStartsTheAmbienceAtOnceAndTheFirstTrackAfter5000Ms)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(0);
    EXPECT_FALSE(sequencer.IsStopped());
    EXPECT_EQ(sequencer.GetCurrentAmbience(), ambience);
    EXPECT_EQ(rig.State(ambience), kChannelPlaying);
    EXPECT_EQ(rig.Volume(ambience), 80);
    // 499 steps leave 10 ms on the 5000 ms wait; the next single step must start the track.
    Run(4990);
    EXPECT_EQ(sequencer.GetCurrentTrack(), 0u);
    EXPECT_EQ(rig.State(track1), kChannelStopped);
    Run(10);
    EXPECT_EQ(sequencer.GetCurrentTrack(), track1);
    EXPECT_EQ(rig.State(track1), kChannelPlaying);
    EXPECT_EQ(rig.Volume(track1), 80);
}

TEST_F(MusicSequencerTest, FadeStartsTheFirstTrackAtOnceAndSlidesItIn)
{
    Playlist({track1, track2}, ambience, 0);
    sequencer.Begin(1000);
    EXPECT_EQ(sequencer.GetCurrentTrack(), track1);
    EXPECT_EQ(rig.Volume(track1), 0);
    EXPECT_EQ(rig.mixer.ChannelIsSliding(track1), kSlidingVolume);
    // No wait is pending, because the first track is already running.
    EXPECT_EQ(sequencer.GetNextTrackCountdown(), 0);
    rig.Mix(100);
    // A tenth of the 1000 ms fade gives a tenth of the volume: 80 * 100 / 1000 = 8. Mixing alone
    // moves the slide; the sequencer needs no Update for it.
    EXPECT_EQ(rig.Volume(track1), 8);
}

TEST_F(MusicSequencerTest, ASingleTrackPlaysAgainAfterEveryGap)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(0);
    Run(5000);
    ASSERT_EQ(sequencer.GetCurrentTrack(), track1);
    for (int pass = 0; pass < 2; ++pass) {
        Run(200); // the track ends; its end sync opens a gap of 10 to 19 s
        EXPECT_EQ(sequencer.GetCurrentTrack(), 0u);
        int gap = sequencer.GetNextTrackCountdown();
        // The lower bound is one step short of 10000 because the step that delivers the end also
        // counts down.
        EXPECT_TRUE(gap >= 10000 - 10 && gap <= 19000) << gap;
        EXPECT_EQ(sequencer.GetCurrentAmbience(), ambience); // no second ambience: it plays on
        // One step more than the countdown, so the restart falls within this run.
        Run(gap + 10);
        EXPECT_EQ(sequencer.GetCurrentTrack(), track1);
        EXPECT_EQ(rig.State(track1), kChannelPlaying);
    }
}

TEST_F(MusicSequencerTest, TracksCycleWithoutRepeatingTheLastOne)
{
    AudioHandle track3 = rig.Stream(100);
    Playlist({track1, track2, track3}, ambience, 0);
    sequencer.Begin(0);
    std::vector<AudioHandle> order;
    AudioHandle last = 0;
    // The limit keeps a stalled sequencer from looping without end. It leaves ample room: even
    // with gaps of 29 s, six starts need about 5 + 5 * 29 = 150 s of the 200.
    for (int t = 0; t < 200000 && order.size() < 6; t += 10) {
        Run(10);
        AudioHandle now = sequencer.GetCurrentTrack();
        // Counts a start when a track becomes current after none was; the gap between tracks makes
        // that edge visible even if the same track came twice.
        if (now && !last)
            order.push_back(now);
        last = now;
    }
    ASSERT_EQ(order.size(), 6u);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_NE(order[i], order[i - 1]) << i;
    // With no immediate repeats, two tracks could still alternate; the set shows that all three
    // had a turn.
    EXPECT_EQ(std::set<AudioHandle>(order.begin(), order.end()).size(), 3u);
}

// With a second ambience, gaps last 20 to 29 s and the cycle counter decides whether the main
// ambience rests during one: at 1 it drops to 0 and the ambience plays on, at 0 it returns to 1
// and the ambience pauses.
TEST_F(MusicSequencerTest, TrackEndCountdownsAndTheAmbienceCycle)
{
    Playlist({track1, track2}, ambience, secondAmbience);
    sequencer.Begin(0);
    EXPECT_EQ(sequencer.GetAmbienceCycle(), 1);
    EXPECT_EQ(sequencer.GetCurrentSecondAmbience(), secondAmbience);
    Run(5000);
    ASSERT_NE(sequencer.GetCurrentTrack(), 0u);

    // First gap: the counter drops, the ambience keeps playing.
    SeedRandom(77);
    // Draws the number the sequencer is about to draw; seeding again with 77 rewinds the generator
    // so both get the same gap.
    const int firstGap = (Random() % 10) * 1000 + 20000;
    SeedRandom(77);
    // Reported by hand rather than through a sync, so the countdown can be read whole, before an
    // Update takes 10 ms off.
    sequencer.OnTrackEnd(sequencer.GetCurrentTrack());
    EXPECT_EQ(sequencer.GetNextTrackCountdown(), firstGap);
    EXPECT_EQ(sequencer.GetAmbienceCycle(), 0);
    EXPECT_EQ(sequencer.GetAmbienceFadeOutCountdown(), 0);
    EXPECT_EQ(sequencer.GetAmbienceFadeInCountdown(), 0);
    Run(firstGap);
    ASSERT_NE(sequencer.GetCurrentTrack(), 0u);

    // Second gap: the ambience fades out after (gap - D) / 2 and comes back D later.
    SeedRandom(99);
    const int gap = (Random() % 10) * 1000 + 20000;
    // The second draw after the seed, so this expects the sequencer to draw the gap first and the
    // delay second. Swapping the draws there would break the test.
    const int delay = (Random() % 10) * 1000 + 5000;
    SeedRandom(99);
    sequencer.OnTrackEnd(sequencer.GetCurrentTrack());
    EXPECT_EQ(sequencer.GetNextTrackCountdown(), gap);
    EXPECT_EQ(sequencer.GetAmbienceCycle(), 1);
    EXPECT_EQ(sequencer.GetAmbienceFadeInCountdown(), delay);
    // Centres the silence in the gap. A gap of 24000 with a delay of 7000 fades out after 8500 and
    // back in at 15500, leaving 8500 until the next track. The result is a multiple of 500, so Run
    // meets it exactly.
    const int fadeOut = (gap - delay) / 2;
    EXPECT_EQ(sequencer.GetAmbienceFadeOutCountdown(), fadeOut);

    Run(fadeOut);
    // The ambience stops being current as soon as its fade begins, though the channel is still
    // heard.
    EXPECT_EQ(sequencer.GetCurrentAmbience(), 0u);
    EXPECT_EQ(rig.mixer.ChannelIsSliding(ambience), kSlidingVolume);
    // Long enough for the fade to finish, and below the shortest delay of 5000, so the remaining
    // run stays positive.
    Run(4000);
    EXPECT_EQ(rig.State(ambience), kChannelStopped);
    Run(delay - 4000);
    EXPECT_EQ(sequencer.GetCurrentAmbience(), ambience);
    EXPECT_EQ(rig.State(ambience), kChannelPlaying);
    EXPECT_EQ(sequencer.GetAmbienceFadeInCountdown(), 0);
    // Another channel's end changes nothing.
    const int before = sequencer.GetNextTrackCountdown();
    // The gap is still open here, with (gap - delay) / 2 left, so a wrongly accepted end would
    // draw a new countdown.
    sequencer.OnTrackEnd(secondAmbience);
    EXPECT_EQ(sequencer.GetNextTrackCountdown(), before);
}

// Begin compares the new ambience with the one playing: if it is the same, only the lists change
// and the current track goes on; if not, both are replaced.
TEST_F(MusicSequencerTest, BeginWithTheSameAmbienceKeepsTheMusicGoing)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(100);
    // Longer than the 100 ms fade-in, so no slide is left over to confuse the check below, and
    // shorter than track1's 200 ms, so it is still playing.
    Run(150);
    ASSERT_EQ(sequencer.GetCurrentTrack(), track1);
    const int64_t position = rig.mixer.ChannelGetPosition(ambience);

    Playlist({track2}, ambience, 0);
    sequencer.Begin(500);
    EXPECT_EQ(sequencer.GetCurrentTrack(), track1);
    EXPECT_EQ(sequencer.GetCurrentAmbience(), ambience);
    EXPECT_EQ(rig.State(track1), kChannelPlaying);
    EXPECT_EQ(rig.mixer.ChannelIsSliding(track1), 0);
    // Nothing was mixed in between, so an ambience that went on has exactly the same position; a
    // restart would show as a jump.
    EXPECT_EQ(rig.mixer.ChannelGetPosition(ambience), position);
    EXPECT_EQ(sequencer.GetTracks(), std::vector<AudioHandle>{track2});

    // A different ambience cross-fades everything.
    Playlist({track2}, secondAmbience, 0);
    sequencer.Begin(500);
    EXPECT_EQ(sequencer.GetCurrentAmbience(), secondAmbience);
    EXPECT_EQ(sequencer.GetCurrentTrack(), track2);
    Run(500);
    EXPECT_EQ(rig.State(ambience), kChannelStopped);
}

TEST_F(MusicSequencerTest, PausedSequencerIsFrozen)
{
    AudioHandle effect = rig.Stream(50);
    Playlist({track1}, ambience, secondAmbience, {effect});
    sequencer.Begin(0);
    Run(100);
    sequencer.SetPaused(true);
    EXPECT_EQ(rig.State(ambience), kChannelPaused);
    EXPECT_EQ(rig.State(secondAmbience), kChannelPaused);
    const int next = sequencer.GetNextTrackCountdown();
    const int effectCountdown = sequencer.GetEffectCountdown();
    const int64_t position = rig.mixer.ChannelGetPosition(ambience);
    // Far beyond the 4900 ms left before the track and the at most 4000 ms before an effect, so a
    // countdown that still ran would show.
    Run(30000);
    EXPECT_EQ(sequencer.GetNextTrackCountdown(), next);
    EXPECT_EQ(sequencer.GetEffectCountdown(), effectCountdown);
    EXPECT_EQ(rig.mixer.ChannelGetPosition(ambience), position);
    EXPECT_EQ(sequencer.GetCurrentTrack(), 0u);
    sequencer.SetPaused(false);
    EXPECT_EQ(rig.State(ambience), kChannelPlaying);
    // The wait resumes where it stopped, so exactly the remaining time brings the track.
    Run(next);
    EXPECT_EQ(sequencer.GetCurrentTrack(), track1);
}

TEST_F(MusicSequencerTest, EffectsComeEveryTwoToFourSecondsThroughTheShuffledList)
{
    std::vector<AudioHandle> effects;
    for (int i = 0; i < 4; ++i)
        effects.push_back(rig.Stream(20));
    Playlist({track1}, ambience, 0, {effects[0], effects[1], effects[2], effects[3]});
    sequencer.Begin(0);
    // Read after Begin, which shuffles the list; this order is what the plays below are held
    // against.
    std::vector<AudioHandle> shuffled = sequencer.GetEffects();
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), effects.begin()));
    std::vector<AudioHandle> played;
    for (int n = 0; n < 8; ++n) {
        // Read before another step runs, so the countdown drawn when the last effect started is
        // still whole.
        const int countdown = sequencer.GetEffectCountdown();
        EXPECT_TRUE(countdown == 2000 || countdown == 3000 || countdown == 4000) << countdown;
        // One step short of the start. The previous effect lasts 20 ms and is long over, so all
        // four must be silent.
        Run(countdown - 10);
        for (AudioHandle e : effects)
            EXPECT_NE(rig.State(e), kChannelPlaying);
        Run(10);
        AudioHandle now = 0;
        for (AudioHandle e : effects)
            if (rig.State(e) == kChannelPlaying)
                now = e;
        ASSERT_NE(now, 0u);
        int volume = 0, pan = 0;
        rig.mixer.ChannelGetAttributes(now, &volume, &pan);
        EXPECT_TRUE(pan >= -50 && pan <= 49) << pan;
        EXPECT_TRUE(volume >= 60 && volume <= 79) << volume; // 75..99 % of 80
        played.push_back(now);
    }
    // Eight plays are two rounds of four: the list is gone through in order and then again in the
    // same order, without a new shuffle.
    EXPECT_EQ(std::vector<AudioHandle>(played.begin(), played.begin() + 4), shuffled);
    EXPECT_EQ(std::vector<AudioHandle>(played.begin() + 4, played.end()), shuffled);
}

// A direct track takes over from the layered music. Without a duration it lasts until the stream
// runs out, here after 300 + 300 + 400 = 1000 ms, and then the layered ambience returns.
TEST_F(MusicSequencerTest, DirectPlayEndsWithItsTrackAndBringsTheLayersBack)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(0);
    Run(5000);
    ASSERT_EQ(sequencer.GetCurrentTrack(), track1);
    AudioHandle directAmbience = rig.Stream(3000, true);
    AudioHandle direct = rig.Stream(1000);
    // No AddEndSync is called for this track, so PlayDirect has to arrange for its end to be
    // noticed.
    sequencer.PlayDirect(direct, directAmbience, 0, 100, 0.0, 0.0);
    EXPECT_TRUE(sequencer.IsDirect());
    EXPECT_EQ(rig.State(direct), kChannelPlaying);
    Run(300);
    EXPECT_TRUE(sequencer.IsDirect()); // the layered track ran out while fading: no effect
    Run(300);
    EXPECT_EQ(rig.State(ambience), kChannelStopped); // faded out for the direct ambience
    Run(400);
    // The direct track ended by itself: the direct ambience fades over at least 500 ms, the
    // layered ambience comes back.
    EXPECT_FALSE(sequencer.IsDirect());
    EXPECT_EQ(rig.State(ambience), kChannelPlaying);
    EXPECT_EQ(rig.mixer.ChannelIsSliding(directAmbience), kSlidingVolume);
    // The fade given was 100 ms, but the ambience gets 500: still playing at 490, stopped by 510.
    Run(490);
    EXPECT_EQ(rig.State(directAmbience), kChannelPlaying);
    Run(20);
    EXPECT_EQ(rig.State(directAmbience), kChannelStopped);
    EXPECT_EQ(rig.Volume(ambience), 80);
}

TEST_F(MusicSequencerTest, WithoutADurationTheEndFadeStillSetsTheAmbiencesFade)
{
    AudioHandle directAmbience = rig.Stream(5000, true);
    AudioHandle direct = rig.Stream(100);
    // The 1000 ms fade is above the 500 ms minimum, so it applies in full once the 100 ms track
    // has run out.
    sequencer.PlayDirect(direct, directAmbience, 0, 1000, 0.0, 0.0);
    Run(100);
    EXPECT_FALSE(sequencer.IsDirect());
    Run(990);
    EXPECT_EQ(rig.State(directAmbience), kChannelPlaying);
    Run(10);
    EXPECT_EQ(rig.State(directAmbience), kChannelStopped);
}

TEST_F(MusicSequencerTest, DirectPlayWithADurationEndsWithItsFade)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(0);
    AudioHandle direct = rig.Stream(5000);
    // The last four arguments are fade-in and fade-out in milliseconds, then start position and
    // duration in seconds: 0.5 s gives the countdown of 500.
    sequencer.PlayDirect(direct, ambience, 200, 300, 1.0, 0.5);
    EXPECT_EQ(sequencer.GetDirectCountdown(), 500);
    EXPECT_EQ(sequencer.GetDirectAmbience(), 0u); // the same ambience goes on
    // The start position of 1.0 s at 44100 frames of 4 bytes each: 176400.
    EXPECT_EQ(rig.mixer.ChannelGetPosition(direct), 4 * 44100);
    EXPECT_EQ(rig.Volume(direct), 0);
    Run(500);
    EXPECT_FALSE(sequencer.IsDirect());
    // Direct play is over for the sequencer while the channel still fades, for the 300 ms given
    // above.
    EXPECT_EQ(rig.mixer.ChannelIsSliding(direct), kSlidingVolume);
    Run(300);
    EXPECT_EQ(rig.State(direct), kChannelStopped);
    EXPECT_EQ(rig.State(ambience), kChannelPlaying);
}

// A handle of 0 must not leave the sequencer in direct mode, because no track end would come to
// lead it out; the layered ambience and the wait for the first track are kept.
TEST_F(MusicSequencerTest, DirectPlayOfATrackThatDidNotOpenEndsAtOnce)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(0);
    sequencer.PlayDirect(0, secondAmbience, 0, 0, 0.0, 0.0);
    EXPECT_FALSE(sequencer.IsDirect());
    EXPECT_EQ(sequencer.GetCurrentAmbience(), ambience);
    Run(5000);
    EXPECT_EQ(sequencer.GetCurrentTrack(), track1); // the layers go on
}

TEST_F(MusicSequencerTest, FadeOutAndStopAll)
{
    AudioHandle effect = rig.Stream(1000);
    Playlist({track1}, ambience, secondAmbience, {effect});
    sequencer.Begin(100);
    // Played straight on the mixer, since the sequencer would wait at least 2000 ms for its first
    // effect. It lasts 1000 ms, so its stop after 300 ms comes from the fade.
    rig.mixer.ChannelPlay(effect, true);
    // With both flags false, the second ambience and the effects are spared, and so the sequencer
    // does not yet count as stopped.
    sequencer.FadeOut(200, false, false);
    EXPECT_EQ(sequencer.GetCurrentTrack(), 0u);
    EXPECT_EQ(sequencer.GetCurrentSecondAmbience(), secondAmbience);
    EXPECT_FALSE(sequencer.IsStopped());
    Run(200);
    EXPECT_EQ(rig.State(track1), kChannelStopped);
    EXPECT_EQ(rig.State(ambience), kChannelStopped);
    EXPECT_EQ(rig.State(secondAmbience), kChannelPlaying);
    EXPECT_EQ(rig.State(effect), kChannelPlaying);
    sequencer.FadeOut(100, true, true);
    EXPECT_TRUE(sequencer.IsStopped());
    rig.Mix(100);
    EXPECT_EQ(rig.State(secondAmbience), kChannelStopped);
    EXPECT_EQ(rig.State(effect), kChannelStopped);

    // The lists survived the fade-out, so Begin works again without a new Playlist.
    sequencer.Begin(0);
    Run(5000);
    ASSERT_EQ(rig.State(track1), kChannelPlaying);
    sequencer.StopAll();
    EXPECT_TRUE(sequencer.IsStopped());
    // Checked without mixing, so the stop has to be immediate and not a fade.
    EXPECT_EQ(rig.State(track1), kChannelStopped);
    EXPECT_EQ(sequencer.GetCurrentAmbience(), 0u);
}

// Equal seeds must give equal orders with no handle lost or doubled, and an empty list must pass
// through unchanged.
TEST(ShuffleHandles, IsAPermutationFixedByTheSeed)
{
    std::vector<AudioHandle> items{1, 2, 3, 4, 5, 6, 7};
    SeedRandom(5);
    std::vector<AudioHandle> a = items;
    ShuffleHandles(a);
    SeedRandom(5);
    std::vector<AudioHandle> b = items;
    ShuffleHandles(b);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), items.begin()));
    std::vector<AudioHandle> none;
    ShuffleHandles(none);
    EXPECT_TRUE(none.empty());
}

} // namespace

namespace {

TEST_F(MusicSequencerTest, StartRestartsATrackAndTheAmbienceWhenNothingPlays)
{
    Playlist({track1, track2}, ambience, 0);
    sequencer.Begin(0);
    sequencer.FadeOut(100, true, false); // the lists stay, nothing plays
    rig.Mix(100);
    sequencer.Start();
    EXPECT_NE(sequencer.GetCurrentTrack(), 0u);
    EXPECT_EQ(sequencer.GetCurrentAmbience(), ambience);
    EXPECT_EQ(sequencer.GetNextTrackCountdown(), 0);
    // Both channels start silent and slide in; which of the two tracks was picked is left open.
    for (AudioHandle channel : {sequencer.GetCurrentTrack(), ambience}) {
        EXPECT_EQ(rig.State(channel), kChannelPlaying);
        EXPECT_EQ(rig.Volume(channel), 0);
        EXPECT_EQ(rig.mixer.ChannelIsSliding(channel), kSlidingVolume);
    }
    // Covers the whole fade-in. Mix delivers no syncs, so even a track that runs out in this time
    // stays current for the sequencer.
    rig.Mix(500);
    EXPECT_EQ(rig.Volume(ambience), 80);
    // While a track plays, Start changes nothing.
    const AudioHandle current = sequencer.GetCurrentTrack();
    sequencer.Start();
    EXPECT_EQ(sequencer.GetCurrentTrack(), current);
}

TEST_F(MusicSequencerTest, SlideVolumeLeavesAChannelThatIsAlreadyFadingAlone)
{
    Playlist({track1}, ambience, 0);
    sequencer.Begin(1000); // the track and the ambience slide in over 1 s
    rig.Mix(500);
    // Setting the volume outright ends the ambience's slide, so one channel is now at rest and the
    // other still sliding when SlideVolume is called.
    rig.mixer.ChannelSetAttributes(ambience, 80, kPanUnchanged); // the ambience arrived early
    sequencer.SlideVolume(40, 100);
    EXPECT_EQ(sequencer.GetVolume(), 40);
    rig.Mix(100);
    EXPECT_EQ(rig.Volume(ambience), 40);
    EXPECT_EQ(rig.mixer.ChannelIsSliding(track1), kSlidingVolume); // still on its way to 80
    // Unlike SlideVolume, this applies at once to both channels, including the one that was
    // sliding.
    sequencer.SetVolume(30);
    EXPECT_EQ(rig.Volume(track1), 30);
    EXPECT_EQ(rig.Volume(ambience), 30);
}

} // namespace
