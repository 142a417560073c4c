/*
 * Drives a sound controller against a headless mixer on a manual clock and checks channel states,
 * levels and positions to the frame. Sound advances only when a test mixes it; end and position
 * syncs take effect on the controller's next Tick, so a test that waits for one must mix first and
 * tick after. Levels and slides live in the mixer and move without a tick. Times become frames at
 * 44.1 per millisecond, and positions are in bytes, four to a stereo 16-bit frame. Two tests do
 * without the shared fixture: one leaves the mixer uninitialised, the other opens an SDL output.
 */
#include "engine/sound/CQGSoundController.h"

#include "SoundTestRig.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace qg::platform;

namespace {

// GoogleTest builds a new fixture for each test, so loaded ids, volumes, the music limit and
// pauses do not carry over. Process-wide globals do.
class SoundControllerTest : public ::testing::Test {
protected:
    // Fixes the random sequence, so whatever draws on it repeats from run to run.
    void SetUp() override { SeedRandom(42); }

    // The frame loop: sound plays, then the controller's tick delivers the syncs and steps.
    void Run(int ms, int step = 10)
    {
        // Whole steps only: a time that is not a multiple of the step is overshot, so Run(15)
        // would mix 20 ms.
        for (int t = 0; t < ms; t += step) {
            rig.Mix(step);
            controller.Tick(step);
        }
    }
    // Loads a generated WAV as stream id. The id is part of the file name, so different ids within
    // a test get different files.
    bool Stream(int32_t id, int ms, bool loop = false)
    {
        std::string path = rig.WavFile("c" + std::to_string(id), ms);
        return controller.LoadStream(id, path.c_str(), 0, 0, loop);
    }
    // Applies the ducking limit itself, because PlayStream takes the level it is given: volume 80
    // under limit 60 starts at 60. The closing false asks for no end sync; tests that want the end
    // of the music to empty the slot pass true.
    void PlayMusic(int32_t id, bool restart = true)
    {
        controller.PlayStream(CQGStreamSlot::Music, id, restart, 0, 0.0, 0.0,
                              std::min(controller.GetMusicVolume(), controller.GetMusicLimit()), false);
    }

    // Must stay ahead of the controller: members are built in this order and destroyed in reverse,
    // so the mixer is initialised before the controller gets it and outlives it.
    SoundTestRig rig;
    CQGSoundController controller{rig.mixer};
};

TEST(SoundControllerNoDevice, EveryOperationIsANoOp)
{
    // Loads must fail and plays must do nothing here, with 0 as the handle for "no channel".
    AudioMixer mixer; // never initialised
    CQGSoundController controller(mixer);
    EXPECT_FALSE(controller.LoadSample(1, "/nonexistent.wav", false));
    EXPECT_FALSE(controller.LoadStream(2, "/nonexistent.ogg", 0, 0, false));
    EXPECT_FALSE(controller.LoadClickSound());
    controller.PlaySound(200, false);
    controller.PlayVoiceOver(2, 0.0, 0.0);
    controller.DuckMusic(500, 60);
    controller.SetAppActive(false);
    controller.Tick(10);
    EXPECT_EQ(controller.GetSoundChannel(200), 0u);
    // SetAppActive(false) above must not leave the controller suspended when there is no output.
    EXPECT_FALSE(controller.IsSuspended());
}

TEST_F(SoundControllerTest, SamplesPlayUpToTheirCap)
{
    // The last argument sets the cap: sample 1, loaded with true, has one channel that a second
    // play restarts, while sample 2, loaded with false, layers up to ten copies.
    ASSERT_TRUE(controller.LoadSample(1, rig.WavFile("loop", 500).c_str(), true));
    ASSERT_TRUE(controller.LoadSample(2, rig.WavFile("shot", 500).c_str(), false));
    // An id that is already loaded reports success without reading the path.
    EXPECT_TRUE(controller.LoadSample(2, "ignored: already loaded", false));
    // The file exists, but 0 ms leaves it without a single frame, and an empty sound counts as a
    // failed load.
    EXPECT_FALSE(controller.LoadSample(3, rig.WavFile("missing", 0).c_str(), false));

    controller.PlaySound(1, false);
    AudioHandle loop = controller.GetSoundChannel(1);
    rig.Mix(100);
    // Sample 1 goes on looping from here and supplies the separate 1000 in the final sum. That
    // sum, 11000, stays below the 16-bit ceiling of 32767, so clipping cannot hide a missing copy.
    controller.PlaySound(1, false);
    EXPECT_EQ(controller.GetSoundChannel(1), loop); // restarted, not layered
    EXPECT_EQ(rig.mixer.ChannelGetPosition(loop), 0);

    std::set<AudioHandle> channels;
    AudioHandle first = 0;
    for (int i = 0; i < 11; ++i) {
        controller.PlaySound(2, false);
        if (i == 0)
            first = controller.GetSoundChannel(2);
        channels.insert(controller.GetSoundChannel(2));
        // Moves the copies 44 frames apart, so that one of them is clearly the oldest when the
        // eleventh play needs a channel.
        rig.Mix(1);
    }
    EXPECT_EQ(channels.size(), 10u);
    EXPECT_EQ(controller.GetSoundChannel(2), first); // the eleventh took over the oldest
    // Ten copies sound together: 10 x 1000.
    EXPECT_EQ(rig.Mix(1)[0], 1000 + 10 * 1000);
}

TEST_F(SoundControllerTest, TheFileReaderSuppliesSampleBytes)
{
    std::vector<std::string> asked;
    // With a reader set, the bytes come from it and no such file has to exist. The path must
    // arrive unchanged, backslashes included.
    controller.SetFileReader([&](const char* path, std::vector<uint8_t>& bytes) {
        asked.push_back(path);
        qg::tools::Pcm pcm;
        // 200 interleaved values are 100 stereo frames, more than the 44 that Mix(1) takes below.
        pcm.values.assign(200, 500);
        bytes = qg::tools::EncodeWav(pcm);
        return true;
    });
    EXPECT_TRUE(controller.LoadSample(7, "Data\\Sounds\\Pop.wav", false));
    EXPECT_EQ(asked, std::vector<std::string>{"Data\\Sounds\\Pop.wav"});
    controller.PlaySound(7, false);
    EXPECT_EQ(rig.Mix(1)[0], 500);
}

TEST_F(SoundControllerTest, PauseSoundsSparesTheClick)
{
    ASSERT_TRUE(controller.LoadClickSound());
    ASSERT_TRUE(controller.LoadSample(5, rig.WavFile("long", 2000).c_str(), false));
    // 200 is the id under which LoadClickSound makes the click playable.
    controller.PlaySound(200, false);
    controller.PlaySound(5, false);
    AudioHandle click = controller.GetSoundChannel(200);
    ASSERT_NE(click, 0u);
    controller.PauseSounds(true);
    EXPECT_EQ(rig.State(click), kChannelPlaying);
    EXPECT_EQ(rig.State(controller.GetSoundChannel(5)), kChannelPaused);
    controller.PauseSounds(false);
    EXPECT_EQ(rig.State(controller.GetSoundChannel(5)), kChannelPlaying);
}

TEST_F(SoundControllerTest, StopSoundWithAndWithoutFade)
{
    ASSERT_TRUE(controller.LoadSample(1, rig.WavFile("a", 2000).c_str(), false));
    ASSERT_TRUE(Stream(9, 2000));
    controller.PlaySound(1, false);
    // GetSoundChannel returns the newest channel only, so the first handle is kept before the
    // second play replaces it.
    AudioHandle older = controller.GetSoundChannel(1);
    controller.PlaySound(1, false);
    controller.StopSound(1, 0);
    EXPECT_EQ(rig.State(older), kChannelStopped); // every channel of the sample
    EXPECT_EQ(rig.State(controller.GetSoundChannel(1)), kChannelStopped);

    controller.PlaySound(1, false);
    controller.StopSound(1, 100);
    // 99 ms is 4365 frames, short of the 4410 of a 100 ms fade; the 2 ms that follow bring it to
    // 4453 and the channel stops.
    rig.Mix(99);
    EXPECT_EQ(rig.State(controller.GetSoundChannel(1)), kChannelPlaying);
    rig.Mix(2);
    EXPECT_EQ(rig.State(controller.GetSoundChannel(1)), kChannelStopped);

    // A stream played as a sound stops too, though it has no sample.
    controller.PlaySound(9, false);
    // For an id loaded as a stream, the sound channel is the stream's own handle.
    ASSERT_EQ(controller.GetSoundChannel(9), controller.GetStream(9));
    controller.StopSound(9, 0);
    EXPECT_EQ(rig.State(controller.GetStream(9)), kChannelStopped);
}

TEST_F(SoundControllerTest, VoiceOverDucksTheMusicAndItsEndBringsItBack)
{
    controller.SetMusicVolume(80);
    controller.SetVoiceDuckLevel(60);
    ASSERT_TRUE(Stream(1, 5000));
    ASSERT_TRUE(Stream(2, 150));
    PlayMusic(1);
    AudioHandle music = controller.GetMusicChannel();
    EXPECT_EQ(rig.Volume(music), 80);

    controller.PlayVoiceOver(2, 0.0, 0.0);
    EXPECT_EQ(controller.GetMusicLimit(), 60);
    // The slide time scales with the change in level, here from 80 to 60. 100 ms is 4410 frames,
    // so stopping one frame short and then mixing one more pins the exact end.
    rig.MixFrames(4409); // 500 x 20 / 100 = 100 ms down
    EXPECT_EQ(rig.mixer.ChannelIsSliding(music), kSlidingVolume);
    rig.MixFrames(1);
    EXPECT_EQ(rig.mixer.ChannelIsSliding(music), 0);
    EXPECT_EQ(rig.Volume(music), 60);

    // The voice-over lasts 150 ms, or 6615 frames, of which 4410 have been mixed.
    rig.MixFrames(6615 - 4410); // the voice-over ends
    EXPECT_EQ(rig.State(controller.GetVoiceChannel()), kChannelStopped);
    // The voice has stopped in the mixer, but the limit rises only when a tick delivers its end
    // sync. Zero time is enough for that and leaves the slide back unstarted until the next mix.
    controller.Tick(0);
    EXPECT_EQ(controller.GetMusicLimit(), 100);
    rig.MixFrames(8819); // 1000 x 20 / 100 = 200 ms back
    EXPECT_EQ(rig.mixer.ChannelIsSliding(music), kSlidingVolume);
    rig.MixFrames(1);
    EXPECT_EQ(rig.Volume(music), 80);
}

TEST_F(SoundControllerTest, DuckMusicArithmetic)
{
    ASSERT_TRUE(Stream(1, 5000));
    struct Case {
        int volume, limit, time, newLimit;
        int slideMs; // 0: no slide
        int level;   // the music level afterwards
    };
    // The level is the smaller of volume and limit, and a slide lasts time x change / 100. From 60
    // to 80 over 1000 gives 200 ms. Volume 50 lies under both limits, so nothing moves. A time of
    // zero or less sets the level at once. A change of 1 over 10 would come to 0 ms but still
    // slides for 1 ms.
    const Case cases[] = {
        {80, 100, 500, 60, 100, 60},  {80, 60, 1000, 100, 200, 80}, {50, 100, 500, 60, 0, 50},
        {80, 100, 0, 40, 0, 40},      {80, 100, -5, 40, 0, 40},     {80, 100, 10, 79, 1, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " " << c.limit << " " << c.time << " " << c.newLimit);
        // Sets the starting limit without a slide, before PlayMusic reads it for the starting
        // level.
        controller.DuckMusic(0, c.limit);
        controller.SetMusicVolume(c.volume);
        PlayMusic(1);
        AudioHandle music = controller.GetMusicChannel();
        controller.DuckMusic(c.time, c.newLimit);
        EXPECT_EQ(controller.GetMusicLimit(), c.newLimit);
        if (c.slideMs > 0) {
            EXPECT_EQ(rig.mixer.ChannelIsSliding(music), kSlidingVolume);
            rig.MixFrames(c.slideMs * 441 / 10);
        }
        EXPECT_EQ(rig.mixer.ChannelIsSliding(music), 0);
        EXPECT_EQ(rig.Volume(music), c.level);
        // The sequencer's volume follows too, even though single music is playing and no playlist
        // runs.
        EXPECT_EQ(controller.GetSequencer().GetVolume(), c.level);
    }
}

TEST_F(SoundControllerTest, StreamStartedWhileSuspendedStaysPausedUntilAReplayWithoutRestart)
{
    ASSERT_TRUE(Stream(1, 5000));
    // Both slots must behave alike, so the same stream goes through each in turn.
    for (CQGStreamSlot slot : {CQGStreamSlot::Music, CQGStreamSlot::Voice}) {
        SCOPED_TRACE(slot == CQGStreamSlot::Music ? "music" : "voice");
        controller.PauseMusic(true); // the game's own pause: reactivation leaves it
        controller.SetAppActive(false);
        controller.PlayStream(slot, 1, true, 0, 0.0, 0.0, 70, false);
        AudioHandle stream = controller.GetStream(1);
        EXPECT_EQ(rig.State(stream), kChannelPaused);
        // Neither a restart nor a plain replay may start the stream while suspended, which is why
        // the position is still 0 after 100 ms of mixing.
        controller.PlayStream(slot, 1, false, 0, 0.0, 0.0, 70, false); // still suspended
        rig.Mix(100);
        EXPECT_EQ(rig.State(stream), kChannelPaused);
        EXPECT_EQ(rig.mixer.ChannelGetPosition(stream), 0);
        controller.SetAppActive(true);
        EXPECT_EQ(rig.State(stream), kChannelPaused);
        // With the application active again, the replay starts the stream although
        // PauseMusic(false) has not been called yet.
        controller.PlayStream(slot, 1, false, 0, 0.0, 0.0, 70, false);
        EXPECT_EQ(rig.State(stream), kChannelPlaying);
        rig.Mix(100);
        // 100 ms is 4410 frames of 4 bytes, counted from the start of the stream.
        EXPECT_EQ(rig.mixer.ChannelGetPosition(stream), 4 * 4410);
        // Playing id 0 empties the slot, so the next pass begins without a stream in either one.
        controller.PlayStream(slot, 0, true, 0, 0.0, 0.0, 70, false); // clear the slot
        controller.PauseMusic(false);
    }
}

TEST_F(SoundControllerTest, ReactivationResumesOnlyMusicThePauseOfTheApplicationStopped)
{
    ASSERT_TRUE(Stream(1, 5000));
    PlayMusic(1);
    AudioHandle music = controller.GetMusicChannel();
    controller.SetAppActive(false);
    EXPECT_EQ(rig.State(music), kChannelPaused);
    controller.SetAppActive(true);
    EXPECT_EQ(rig.State(music), kChannelPlaying);

    // This time the music is already paused when the application goes inactive, so reactivation
    // must leave it paused.
    controller.PauseMusic(true);
    controller.SetAppActive(false);
    controller.SetAppActive(true);
    EXPECT_EQ(rig.State(music), kChannelPaused);
    EXPECT_TRUE(controller.IsMusicPaused());
    controller.PauseMusic(false);
    EXPECT_EQ(rig.State(music), kChannelPlaying);
}

TEST_F(SoundControllerTest, ReactivationRestoresTheVoiceLevelTheEngineApplied)
{
    ASSERT_TRUE(Stream(2, 5000));
    struct Case {
        int applied; // the engine applies 0 while voice-over is switched off
    };
    // Level 0 shows that reactivation restores the applied level and not some audible default; 70
    // is the ordinary case.
    for (Case c : {Case{0}, Case{70}}) {
        controller.SetVoiceOverVolume(c.applied);
        controller.PlayVoiceOver(2, 0.0, 0.0);
        AudioHandle voice = controller.GetVoiceChannel();
        EXPECT_EQ(rig.Volume(voice), c.applied);
        controller.SetAppActive(false);
        // Deactivation silences the voice by its level, so the level to return to has to be kept
        // apart from the channel's.
        EXPECT_EQ(rig.Volume(voice), 0);
        controller.SetVoiceOverVolume(c.applied); // the options change it meanwhile: still silent
        EXPECT_EQ(rig.Volume(voice), 0);
        controller.SetAppActive(true);
        EXPECT_EQ(rig.Volume(voice), c.applied);
    }
}

TEST_F(SoundControllerTest, DeactivationPausesSoundsAndLeavesTheGamesPausesAlone)
{
    ASSERT_TRUE(controller.LoadSample(1, rig.WavFile("a", 3000).c_str(), false));
    ASSERT_TRUE(controller.LoadSample(2, rig.WavFile("b", 3000).c_str(), false));
    controller.PlaySound(1, false);
    // The second argument starts the sound paused, standing for a pause that belongs to the game.
    controller.PlaySound(2, true);
    AudioHandle playing = controller.GetSoundChannel(1), held = controller.GetSoundChannel(2);
    EXPECT_EQ(rig.State(held), kChannelPaused);
    controller.SetAppActive(false);
    EXPECT_EQ(rig.State(playing), kChannelPaused);
    controller.PlaySound(1, false); // nothing starts while suspended
    // The refused play also leaves the earlier channel in place, so it can still be resumed.
    EXPECT_EQ(controller.GetSoundChannel(1), playing);
    controller.SetAppActive(true);
    EXPECT_EQ(rig.State(playing), kChannelPlaying);
    EXPECT_EQ(rig.State(held), kChannelPaused);
}

TEST_F(SoundControllerTest, SyncsOfTheTwoSlots)
{
    controller.SetVoiceDuckLevel(60);
    controller.SetMusicVolume(100);
    ASSERT_TRUE(Stream(1, 200));
    ASSERT_TRUE(Stream(2, 2000));
    // The music's end sync clears the music slot.
    controller.PlayStream(CQGStreamSlot::Music, 1, true, 0, 0.0, 0.0, 100, true);
    // Twenty steps of 441 frames make exactly the stream's 8820, and the last tick delivers the
    // end sync.
    Run(200);
    EXPECT_EQ(controller.GetMusicChannel(), 0u);
    // A voice position sync stops the voice-over there and lets the music back up.
    controller.PlayVoiceOver(2, 0.0, 0.5);
    EXPECT_EQ(controller.GetMusicLimit(), 60);
    // The stop position, 0.5, is in seconds. 490 ms falls short of it and the next 20 ms pass it,
    // while the 2000 ms stream is far from its own end.
    Run(490);
    EXPECT_NE(controller.GetVoiceChannel(), 0u);
    Run(20);
    EXPECT_EQ(controller.GetVoiceChannel(), 0u);
    EXPECT_EQ(rig.State(controller.GetStream(2)), kChannelStopped);
    EXPECT_EQ(controller.GetMusicLimit(), 100);
}

TEST_F(SoundControllerTest, StartBeyondTheEndEndsAlmostAtOnce)
{
    ASSERT_TRUE(Stream(1, 100));
    controller.PlayStream(CQGStreamSlot::Music, 1, true, 0, 30.0, 0.0, 100, true);
    AudioHandle stream = controller.GetStream(1);
    // A start of 30 s in a 100 ms stream is pulled back to its last frame: 4410 frames, so index
    // 4409. One frame is left to play, and reaching the end then fires the sync that clears the
    // slot.
    EXPECT_EQ(rig.mixer.ChannelGetPosition(stream), 4 * 4409);
    Run(10);
    EXPECT_EQ(rig.State(stream), kChannelStopped);
    EXPECT_EQ(controller.GetMusicChannel(), 0u);
}

TEST_F(SoundControllerTest, MissingMusicFileIsRemembered)
{
    // The flag is global and outlives the fixture, so it is cleared before the test and again
    // after it.
    g_musicLoadFailed = false;
    std::string junk = rig.WavFile("junk", 10);
    // Overwrites the valid WAV, giving a file that exists but cannot be decoded. That load fails
    // without setting the flag; only the absent path below sets it.
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not a sound", f);
    std::fclose(f);
    EXPECT_FALSE(controller.LoadStream(1, junk.c_str(), 0, 0, false));
    EXPECT_FALSE(g_musicLoadFailed);
    EXPECT_FALSE(controller.LoadStream(2, (junk + ".gone").c_str(), 0, 0, false));
    EXPECT_TRUE(g_musicLoadFailed);
    g_musicLoadFailed = false;
}

TEST_F(SoundControllerTest, PlaylistAndSingleMusicReplaceEachOther)
{
    // Streams 4 and 5 loop because they serve as the two ambiences.
    for (int32_t id = 1; id <= 5; ++id)
        ASSERT_TRUE(Stream(id, 1000, id >= 4));
    controller.SetMusicVolume(90);
    PlayMusic(1);
    // A 0 ends the track list, and 99, which was never loaded, is skipped.
    const int32_t tracks[] = {2, 3, 99, 0};
    // The 0 ends this list as well, despite the count of 3 passed below: stream 2 is loaded, yet
    // only stream 1 becomes an effect.
    const int32_t effects[] = {1, 0, 2};
    controller.StartMusicPlaylist(tracks, false, 4, 5, effects, 3, 0);
    EXPECT_EQ(controller.GetMusicChannel(), 0u);
    EXPECT_EQ(rig.State(controller.GetStream(1)), kChannelStopped);
    EXPECT_TRUE(controller.IsSequencerActive());
    CQGMusicSequencer& sequencer = controller.GetSequencer();
    EXPECT_EQ(sequencer.GetTracks(), (std::vector<AudioHandle>{controller.GetStream(2), controller.GetStream(3)}));
    EXPECT_EQ(sequencer.GetEffects(), std::vector<AudioHandle>{controller.GetStream(1)});
    EXPECT_EQ(sequencer.GetCurrentAmbience(), controller.GetStream(4));
    EXPECT_EQ(sequencer.GetCurrentSecondAmbience(), controller.GetStream(5));
    Run(5000);
    EXPECT_EQ(sequencer.GetCurrentTrack(), controller.GetStream(2));

    // Pausing the music pauses the sequencer.
    controller.PauseMusic(true);
    EXPECT_EQ(rig.State(controller.GetStream(4)), kChannelPaused);
    controller.PauseMusic(false);

    // Single music stops the sequencer.
    PlayMusic(1);
    EXPECT_FALSE(controller.IsSequencerActive());
    EXPECT_TRUE(sequencer.IsStopped());
    EXPECT_EQ(controller.GetMusicChannel(), controller.GetStream(1));

    // StopMusic fades the single music; then the sequencer's direct play takes over.
    controller.StopMusic(100);
    // The slot empties at once while the stream is still fading. The mixer finishes the fade and
    // stops the stream by itself, so mixing without a tick is enough.
    EXPECT_EQ(controller.GetMusicChannel(), 0u);
    rig.Mix(100);
    EXPECT_EQ(rig.State(controller.GetStream(1)), kChannelStopped);
    controller.PlayMusicTracks(3, 4, 0, 0, 0.0, 0.0);
    EXPECT_TRUE(controller.IsSequencerActive());
    EXPECT_TRUE(sequencer.IsDirect());
    EXPECT_EQ(rig.State(controller.GetStream(3)), kChannelPlaying);
    controller.StopMusic(100);
    // With the sequencer active, StopMusic goes to it, and it reports stopped at once, without
    // waiting for the 100 ms.
    EXPECT_TRUE(sequencer.IsStopped());
}

TEST_F(SoundControllerTest, FadeOutVoiceOverAndSoundVolume)
{
    controller.SetVoiceDuckLevel(60);
    ASSERT_TRUE(Stream(2, 5000));
    controller.PlayVoiceOver(2, 0.0, 0.0);
    AudioHandle voice = controller.GetVoiceChannel();
    controller.FadeOutVoiceOver();
    // The slot and the music limit are released at once; only the stream lingers through its fade.
    EXPECT_EQ(controller.GetVoiceChannel(), 0u);
    EXPECT_EQ(controller.GetMusicLimit(), 100);
    // The fade takes 1100 ms, or 48510 frames: 1099 ms mixes 48465 and the next 2 ms bring it to
    // 48553.
    rig.Mix(1099);
    EXPECT_EQ(rig.State(voice), kChannelPlaying);
    rig.Mix(2);
    EXPECT_EQ(rig.State(voice), kChannelStopped);

    ASSERT_TRUE(controller.LoadSample(1, rig.WavFile("v", 3000).c_str(), false));
    controller.PlaySound(1, false);
    // Reaches the channel already playing, not just later plays.
    controller.SetSoundVolume(30);
    EXPECT_EQ(rig.Volume(controller.GetSoundChannel(1)), 30);
    controller.StopAllSounds();
    EXPECT_EQ(rig.State(controller.GetSoundChannel(1)), kChannelStopped);
}

} // namespace

namespace {

// The engine's start and end: the real output on SDL's dummy driver, the click, and a free that
// leaves every later call harmless.
TEST(SoundControllerOutput, OpensTheDeviceLoadsTheClickAndCloses)
{
    // A driver chosen in the environment wins. The variable has to be set before OpenOutput, when
    // SDL picks its driver.
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    CQGSoundController controller(mixer);
    ASSERT_TRUE(controller.OpenOutput(nullptr));
    EXPECT_TRUE(controller.IsAvailable());
    EXPECT_TRUE(controller.LoadClickSound());
    controller.PlaySound(200, false);
    EXPECT_NE(controller.GetSoundChannel(200), 0u);
    controller.CloseOutput();
    EXPECT_FALSE(controller.IsAvailable());
    controller.PlaySound(200, false);
    controller.Tick(10);
}

} // namespace

namespace {

// Adds nothing to its base; TEST_F takes the suite name from the fixture class, so this gives the
// playlist tests a name of their own.
class SoundControllerPlaylistTest : public SoundControllerTest {};

// A voice-over over scene music ducks the sequencer's channels, not a music channel.
TEST_F(SoundControllerPlaylistTest, VoiceOverDucksThePlaylist)
{
    // Stream 2 loops as the ambience, 1 is the track and 3 the voice-over. At 8000 ms the track is
    // long enough to be still playing after the 5000 ms run.
    for (int32_t id = 1; id <= 3; ++id)
        ASSERT_TRUE(Stream(id, 8000, id == 2));
    controller.SetMusicVolume(100);
    controller.SetVoiceDuckLevel(60);
    const int32_t tracks[] = {1, 0};
    controller.StartMusicPlaylist(tracks, true, 2, 0, nullptr, 0, 0);
    Run(5000);
    AudioHandle track = controller.GetSequencer().GetCurrentTrack();
    ASSERT_EQ(track, controller.GetStream(1));
    controller.PlayVoiceOver(3, 0.0, 0.0);
    rig.Mix(200); // 500 x 40 / 100
    EXPECT_EQ(rig.Volume(track), 60);
    // Track and ambience must both come down, since the duck applies to the sequencer as a whole.
    EXPECT_EQ(rig.Volume(controller.GetStream(2)), 60);
    EXPECT_EQ(controller.GetSequencer().GetVolume(), 60);
    // Lifts the limit directly, so no tick is needed before the slide back.
    controller.StopVoiceOver();
    rig.Mix(400); // 1000 x 40 / 100
    EXPECT_EQ(rig.Volume(track), 100);
}

TEST_F(SoundControllerPlaylistTest, SoundStartedPausedWaitsForTheGame)
{
    ASSERT_TRUE(controller.LoadSample(1, rig.WavFile("p", 1000).c_str(), false));
    controller.PlaySound(1, true);
    AudioHandle channel = controller.GetSoundChannel(1);
    EXPECT_EQ(rig.State(channel), kChannelPaused);
    controller.SetAppActive(false);
    controller.SetAppActive(true);
    EXPECT_EQ(rig.State(channel), kChannelPaused);
    // Only the game's own release starts the sound; the round trip through SetAppActive did not.
    controller.PauseSounds(false);
    EXPECT_EQ(rig.State(channel), kChannelPlaying);
}

} // namespace
