#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator figure (g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <memory>
#include <cstdio>
#include <fstream>
#include <string>

#include "DrawFixture.h"
#include "IvfWriter.h"
#include "engine/animation/CQGMoviePlayer.h"
#include "engine/base/CQGResourceArchive.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/base/ContentFile.h"
#include "tests/engine/base/TempProgramFolder.h"

using namespace qg::tools;

namespace {

// Frame i is a flat grey of luma 20 + 2i.
int LumaOf(int frame) { return 20 + 2 * frame; }

// Encodes the frames into an IVF file held in memory. Chroma of 128 is neutral, which leaves pure
// grey, and a flat picture loses little in compression. With 100 frames the luma reaches 20 + 2 *
// 99 = 218 and still fits a byte. A failure is reported with EXPECT because ASSERT cannot be used
// in a function that returns a value.
std::vector<uint8_t> MakeMovie(int width, int height, int frames)
{
    IvfOptions options;
    options.width = width;
    options.height = height;
    options.frameCount = frames;
    std::string error;
    std::vector<uint8_t> movie = EncodeIvf(
        options,
        [](int index, IvfPicture& p) {
            std::fill(p.y.begin(), p.y.end(), static_cast<uint8_t>(LumaOf(index)));
            std::fill(p.u.begin(), p.u.end(), 128);
            std::fill(p.v.begin(), p.v.end(), 128);
        },
        &error);
    EXPECT_FALSE(movie.empty()) << error;
    return movie;
}

// A file of this process that is removed when the test ends.
struct TempFile {
    // The process id and the serial keep names apart between parallel runs and within one run. The
    // stream is closed when the constructor ends, so the bytes are on disk before a test opens the
    // path.
    explicit TempFile(const std::vector<uint8_t>& bytes, const char* tag = "movie")
        : path("/tmp/qg_" + std::string(tag) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) +
               ".ivf")
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
    static inline int serial = 0;
};

// Encoded on first use and then shared, since encoding a hundred frames for each test would be
// slow. Tests that damage a movie must work on a copy.
const std::vector<uint8_t>& HundredFrames()
{
    static const std::vector<uint8_t> movie = MakeMovie(16, 16, 100);
    return movie;
}

// Counts decode calls by their skipped flag, and the pictures fetched afterwards. It lives outside
// the decoder, so a test can reset or read it while the player owns the decoder.
struct DecodeLog {
    int shown = 0;
    int skipped = 0;
    int pictures = 0;
};

// libvpx's decoder, counting what it is asked for.
class CountingDecoder : public CQGVpxDecoder {
public:
    explicit CountingDecoder(DecodeLog& log) : m_log(log) {}
    bool Decode(const uint8_t* data, size_t size, bool skipped) override
    {
        // Counted before the call is passed on, so a failing decode is counted too.
        ++(skipped ? m_log.skipped : m_log.shown);
        return CQGVpxDecoder::Decode(data, size, skipped);
    }
    bool GetFrame(CQGYuvFrame& frame) override
    {
        ++m_log.pictures;
        return CQGVpxDecoder::GetFrame(frame);
    }

private:
    DecodeLog& m_log;
};

// Counts directory entries, which include the two dot entries and the descriptor opened for the
// listing itself. Only the difference between two calls means something.
int OpenDescriptors()
{
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++n;
        ::closedir(dir);
    }
    return n;
}

} // namespace

class Movie : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        file = std::make_unique<TempFile>(HundredFrames());
    }
    // The layer takes ownership and the returned pointer is for inspection, valid until the layer
    // drops the player. The screen notice is switched on and the layer setting left as it was, so
    // Count finds one notice for each event.
    CQGMoviePlayer* Add(int period = 40)
    {
        auto* player = new CQGMoviePlayer(std::make_unique<CountingDecoder>(log));
        player->SetId(3);
        player->SetNotifyTarget(player->NotifiesLayer(), true);
        layer->AddFrameProcessor(std::unique_ptr<CQGMoviePlayer>(player), true);
        EXPECT_TRUE(player->Open(file->path.c_str(), period));
        return player;
    }
    int Count(int event) const
    {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.event == event;
        return n;
    }
    // The grey the frame image shows (its blue byte at the centre).
    static int Grey(const CQGMoviePlayer* player)
    {
        return static_cast<int>(player->FrameImage()->Pixel(8, 8) & 0xFF);
    }
    // Converts studio-range luma to full range in whole numbers: frame 25 has luma 70, and 54 *
    // 1164 / 1000 gives 62. Neighbouring frames differ by only 2 or 3, so a match within 2 can
    // also fit the frame next to it.
    static int GreyOf(int frame) { return (LumaOf(frame) - 16) * 1164 / 1000; }

    std::unique_ptr<TempFile> file;
    DecodeLog log;
};

TEST_F(Movie, FrameIndexAndAlphaFollowTheClock)
{
    struct Case {
        int period, fadeIn, fadeOut, elapsed, frame, alpha;
        bool ended;
    };
    // A fade-in of 10 frames gives 255 * 5 / 10 = 127 at frame 5. A fade-out of 10 counts down to
    // frame 99: 255 * 4 / 10 = 102 at frame 95 and 204 at frame 91, while frame 90 is still full.
    // Periods of 0 and -1 fall back to 40 ms, so 1000 ms is frame 25. In the last case 5000 / 10
    // lies far past the end, and the player stops at the last frame.
    const std::vector<Case> cases{
        {40, 0, 0, 1000, 25, 255, false},   {40, 10, 0, 200, 5, 127, false},
        {40, 10, 0, 400, 10, 255, false},   {40, 0, 10, 95 * 40, 95, 102, false},
        {40, 0, 10, 91 * 40, 91, 204, false}, {40, 0, 10, 90 * 40, 90, 255, false},
        {40, 0, 10, 99 * 40, 99, 0, true},  {0, 0, 0, 1000, 25, 255, false},
        {-1, 0, 0, 1000, 25, 255, false},   {10, 0, 0, 5000, 99, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " elapsed " << c.elapsed);
        CQGMoviePlayer* player = Add(c.period);
        player->SetFades(c.fadeIn, c.fadeOut);
        ASSERT_TRUE(player->Start());
        // The first step after Start only fixes time zero, so elapsed time is measured from 10000
        // and not from the Start call.
        At(10000);
        At(10000 + c.elapsed);
        EXPECT_EQ(player->GetAlpha(), c.alpha);
        EXPECT_EQ(player->HasEnded(), c.ended);
        // An ended movie has closed its source, so the frame number is checked only while it
        // plays.
        if (!c.ended) {
            EXPECT_EQ(player->Source().GetCurrentFrame(), c.frame);
            EXPECT_NEAR(Grey(player), GreyOf(c.frame), 2);
        }
        // Removed before the next case, so that one player at a time is on the layer.
        layer->DeleteFrameProcessor(player);
    }
}

TEST_F(Movie, StartDelaySendsTheStartWhenItHasRun)
{
    CQGMoviePlayer* player = Add();
    // The delay runs from the first step at 1000, so the movie starts at 3000. At 2999 there is
    // neither a notice nor anything drawn.
    player->SetStartDelay(2000);
    ASSERT_TRUE(player->Start());
    At(1000);
    At(2999);
    EXPECT_EQ(Count(NOTIFY_MOVIE_STARTED), 0);
    layer->Render();
    EXPECT_TRUE(drawn.empty());
    At(3000);
    EXPECT_EQ(Count(NOTIFY_MOVIE_STARTED), 1);
    EXPECT_EQ(player->Source().GetCurrentFrame(), 0);
    layer->Render();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].image, player->FrameImage());
    // The frame clock begins when the delay ends, not at the first step: 3040 - 3000 is one
    // period, so this is frame 1.
    At(3040);
    EXPECT_EQ(player->Source().GetCurrentFrame(), 1);
    EXPECT_EQ(Count(NOTIFY_MOVIE_STARTED), 1);
}

TEST_F(Movie, AJumpDecodesTheFramesBetweenWithoutShowingThem)
{
    CQGMoviePlayer* player = Add();
    ASSERT_TRUE(player->Start());
    At(1000);
    // Clears what decoding the first frame added, so that the counts below belong to the jump
    // alone.
    log = DecodeLog{};
    At(1400);
    EXPECT_EQ(player->Source().GetCurrentFrame(), 10);
    // Predicted frames build on earlier ones, so frames 1 to 9 must still be decoded. They are
    // marked as skipped, and one picture is fetched, for frame 10.
    EXPECT_EQ(log.skipped, 9);
    EXPECT_EQ(log.shown, 1);
    EXPECT_EQ(log.pictures, 1);
    EXPECT_NEAR(Grey(player), GreyOf(10), 2);
    At(1410); // still frame 10: nothing decoded
    EXPECT_EQ(log.shown, 1);
}

TEST_F(Movie, EndsOnceAndANewStartPlaysFromTheFirstFrame)
{
    CQGMoviePlayer* player = Add(10);
    ASSERT_TRUE(player->Start());
    At(1000);
    // At 10 ms a frame this is frame 98. The last frame, 99, is due at 1000 + 990 = 1990 and
    // brings the end notice, which later steps do not repeat.
    At(1980);
    EXPECT_EQ(Count(NOTIFY_MOVIE_ENDED), 0);
    At(1990);
    At(2000);
    At(3000);
    EXPECT_EQ(Count(NOTIFY_MOVIE_ENDED), 1);
    EXPECT_EQ(notices.back(), (Notice{"screen", 3, NOTIFY_MOVIE_ENDED, 0, 0}));
    // The file is released at the end while the frame image keeps its last picture, yet the layer
    // no longer draws it.
    EXPECT_FALSE(player->Source().IsOpen());
    EXPECT_NEAR(Grey(player), GreyOf(99), 2);
    drawn.clear();
    layer->Render();
    EXPECT_TRUE(drawn.empty());

    // The source was closed at the end, so this Start has to open the movie again. Frame 0 is in
    // the image before any step, and a second start notice is sent.
    ASSERT_TRUE(player->Start());
    EXPECT_EQ(player->Source().GetCurrentFrame(), 0);
    EXPECT_NEAR(Grey(player), GreyOf(0), 2);
    At(4000);
    At(4050);
    EXPECT_EQ(player->Source().GetCurrentFrame(), 5);
    EXPECT_EQ(Count(NOTIFY_MOVIE_STARTED), 2);
}

TEST_F(Movie, StartOnAMoviePlayedOnRewinds)
{
    CQGMoviePlayer* player = Add();
    ASSERT_TRUE(player->Start());
    At(1000);
    At(2200);
    ASSERT_EQ(player->Source().GetCurrentFrame(), 30);
    // The movie is still open at frame 30 (1200 / 40). Start goes back to frame 0 at once, and the
    // step at 5000 sets a new time zero.
    ASSERT_TRUE(player->Start());
    EXPECT_EQ(player->Source().GetCurrentFrame(), 0);
    EXPECT_NEAR(Grey(player), GreyOf(0), 2);
    At(5000);
    At(5080);
    EXPECT_EQ(player->Source().GetCurrentFrame(), 2);
}

TEST_F(Movie, PausedTimeDoesNotCount)
{
    CQGMoviePlayer* player = Add();
    ASSERT_TRUE(player->Start());
    At(1000);
    At(1100);
    // The game clock is set by hand around both Pause calls, because Pause receives only a flag.
    engine->SetGameTime(1100);
    player->Pause(true);
    At(5000);
    EXPECT_EQ(player->Source().GetCurrentFrame(), 2);
    engine->SetGameTime(5000);
    player->Pause(false);
    At(5060);
    // 100 ms before the pause and 60 ms after it make 160 ms, which is frame 4. Counting the
    // paused 3900 ms would have run past the end of the movie.
    EXPECT_EQ(player->Source().GetCurrentFrame(), 4);
}

TEST_F(Movie, PreloadShowsNothingUntilStart)
{
    auto* player = new CQGMoviePlayer;
    layer->AddFrameProcessor(std::unique_ptr<CQGMoviePlayer>(player), true);
    player->SetFile(file->path.c_str(), CQGMoviePlayer::kDefaultFramePeriod);
    // Preload decodes the first frame into the image but does not start the player, so nothing is
    // drawn. Start then shows that frame without waiting for a step.
    ASSERT_TRUE(player->Preload());
    EXPECT_NEAR(Grey(player), GreyOf(0), 2);
    layer->Render();
    EXPECT_TRUE(drawn.empty());
    ASSERT_TRUE(player->Start());
    layer->Render();
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(Movie, PlaysFromTheThirdArchiveInPlaceOrElseFromTheProgramFolder)
{
    TempProgramFolder folder;
    std::vector<uint8_t> archive;
    std::string error;
    // The entry name begins with a backslash and the name passed to Open does not, so the lookup
    // has to match the two forms. Disk.ivf is written only to the folder and tests the fallback.
    ASSERT_TRUE(BuildArchive({{"\\Data\\Movies\\Clip.ivf", HundredFrames()}}, archive, &error)) << error;
    folder.Write("Resources3.vqr", std::string(archive.begin(), archive.end()));
    folder.Write("Data\\Movies\\Disk.ivf", std::string(HundredFrames().begin(), HundredFrames().end()));
    engine->GetResourceManager()->OpenThirdArchive(folder.Path("Resources3.vqr").c_str());

    for (const char* name : {"Data\\Movies\\Clip.ivf", "Data\\Movies\\Disk.ivf"}) {
        SCOPED_TRACE(name);
        auto* player = new CQGMoviePlayer;
        layer->AddFrameProcessor(std::unique_ptr<CQGMoviePlayer>(player), true);
        ASSERT_TRUE(player->Open(name, 40));
        ASSERT_TRUE(player->Start());
        At(100);
        At(300);
        EXPECT_EQ(player->Source().GetCurrentFrame(), 5);
        EXPECT_NEAR(Grey(player), GreyOf(5), 2);
        layer->DeleteFrameProcessor(player);
    }
    auto* missing = new CQGMoviePlayer;
    layer->AddFrameProcessor(std::unique_ptr<CQGMoviePlayer>(missing), true);
    EXPECT_FALSE(missing->Open("Data\\Movies\\None.ivf", 40));
    // Start must fail as well after a failed Open, and leave nothing to draw.
    EXPECT_FALSE(missing->Start());
    layer->Render();
    EXPECT_TRUE(drawn.empty());
}

TEST(MovieSource, BadHeadersAreRefused)
{
    const std::vector<uint8_t>& good = HundredFrames();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // An IVF header has 32 bytes, so 31 is one too few. Width and height are little-endian 16-bit
    // values at offsets 12 and 14. 0xFFFF is 65535, while VP8 stores a size in 14 bits and ends at
    // 16383.
    std::vector<Case> cases{{"short header", std::vector<uint8_t>(good.begin(), good.begin() + 31)},
                            {"width 0", good},
                            {"height 0", good},
                            {"wider than VP8 codes", good}};
    cases[1].bytes[12] = cases[1].bytes[13] = 0;
    cases[2].bytes[14] = cases[2].bytes[15] = 0;
    cases[3].bytes[12] = cases[3].bytes[13] = 0xFF;
    const int descriptors = OpenDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file(c.bytes);
        CQGMovieFrameSource source;
        EXPECT_FALSE(source.OpenFile(file.path.c_str(), 40));
        EXPECT_FALSE(source.IsOpen());
    }
    // A refused file must be closed again, or each bad header would leave a descriptor open.
    EXPECT_EQ(OpenDescriptors(), descriptors);
    CQGMovieFrameSource source;
    EXPECT_FALSE(source.OpenFile("/nonexistent/movie.ivf", 40));
}

TEST(MovieSource, ReopeningClosesTheOldMovieFirst)
{
    TempFile file(HundredFrames());
    const int descriptors = OpenDescriptors();
    CQGMovieFrameSource source;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(source.OpenFile(file.path.c_str(), 40));
        ASSERT_TRUE(source.SeekTo(3));
    }
    // Three opens without a Close between them may hold only one descriptor. The seeks show that
    // each newly opened movie can be read.
    EXPECT_EQ(OpenDescriptors(), descriptors + 1);
    source.Close();
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST(MovieSource, DamagedFramesStopTheSeekAndKeepTheLastPicture)
{
    // Frame offsets: the header, then per frame 12 bytes and its data.
    std::vector<uint8_t> movie = MakeMovie(16, 16, 6);
    std::vector<size_t> frameAt;
    for (size_t at = 32; at + 12 <= movie.size();) {
        frameAt.push_back(at);
        // The size is little-endian, followed by an 8-byte timestamp, which makes 12 bytes. The
        // top byte is widened before its shift, as a large value would not fit an int.
        at += 12 + (movie[at] | movie[at + 1] << 8 | movie[at + 2] << 16 | size_t(movie[at + 3]) << 24);
    }
    ASSERT_EQ(frameAt.size(), 6u);

    // Frame 3 announces 9 MiB; the header promises 40 frames.
    std::vector<uint8_t> damaged = movie;
    const uint32_t huge = 9u << 20;
    for (int i = 0; i < 4; ++i)
        damaged[frameAt[3] + size_t(i)] = static_cast<uint8_t>(huge >> (8 * i));
    // Raises the promised count so that seeks to frames 6 to 39 are not turned down for their
    // number alone.
    SetIvfFrameCount(damaged, 40);
    TempFile file(damaged);
    CQGMovieFrameSource source;
    ASSERT_TRUE(source.OpenFile(file.path.c_str(), 40));
    CQGImage image;
    image.width = image.height = 16;
    image.bitsPerPixel = 32;
    image.AllocatePixels();
    ASSERT_TRUE(source.SeekTo(2));
    ASSERT_TRUE(source.CopyFrameToImage(&image));
    const uint32_t shown = image.Pixel(4, 4);
    EXPECT_FALSE(source.SeekTo(3));
    // Reaching frame 39 means decoding through the damaged frame 3, so this seek fails at the same
    // place.
    EXPECT_FALSE(source.SeekTo(39));
    EXPECT_EQ(image.Pixel(4, 4), shown);

    // A header that promises more frames than there are: the reads past the end fail.
    std::vector<uint8_t> longer = movie;
    SetIvfFrameCount(longer, 40);
    TempFile longerFile(longer);
    ASSERT_TRUE(source.OpenFile(longerFile.path.c_str(), 40));
    // Frames 0 to 5 are really there. Frame 6 is promised but missing, and 40 is outside even the
    // promised count, whose last index is 39.
    EXPECT_TRUE(source.SeekTo(5));
    EXPECT_FALSE(source.SeekTo(6));
    EXPECT_FALSE(source.SeekTo(40));

    // The last frame cut short.
    std::vector<uint8_t> cut(movie.begin(), movie.end() - 3);
    TempFile cutFile(cut);
    ASSERT_TRUE(source.OpenFile(cutFile.path.c_str(), 40));
    // Only the data of frame 5 is incomplete, so the frames before it must still be readable.
    EXPECT_TRUE(source.SeekTo(4));
    EXPECT_FALSE(source.SeekTo(5));
}

// Bytes the process holds on its heap.
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces malloc, so glibc's own figures would not show these blocks.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // glibc maps large blocks separately and leaves them out of uordblks. Without hblkhd a buffer
    // of several megabytes would go unnoticed.
    return info.uordblks + info.hblkhd;
#endif
}

// A frame size within the reader's limit but beyond the end of the file is damage: the read
// fails without setting aside the megabytes it announces (a few bytes would otherwise cost
// 12 MiB of buffer each time a movie is opened).
TEST(MovieSource, AFrameLongerThanTheFileTakesNoBuffer)
{
    std::vector<uint8_t> movie = MakeMovie(16, 16, 3);
    const size_t second = 32 + 12 + (movie[32] | movie[33] << 8 | movie[34] << 16 | size_t(movie[35]) << 24);
    // One below the limit, so the size check lets it pass and only a comparison with the file's
    // length can stop it.
    const uint32_t announced = CQGMovieFrameSource::kMaxFrameSize - 1;
    for (int i = 0; i < 4; ++i)
        movie[second + size_t(i)] = static_cast<uint8_t>(announced >> (8 * i));
    TempFile file(movie);
    CQGMovieFrameSource source;
    ASSERT_TRUE(source.OpenFile(file.path.c_str(), 40));
    ASSERT_TRUE(source.DecodeNextFrame());
    // Measured after one good frame, so the decoder's own working memory is already included and
    // does not count as growth.
    const size_t before = HeapInUse();
    EXPECT_FALSE(source.DecodeNextFrame());
    EXPECT_LT(HeapInUse(), before + (1u << 20));
    // The failed read leaves the frame number where the good one put it.
    EXPECT_EQ(source.GetCurrentFrame(), 1);
}

TEST(MovieSource, APictureLargerThanTheHeaderSaysIsCut)
{
    std::vector<uint8_t> movie = MakeMovie(32, 24, 2);
    // Rewrites the header to 8 x 6 while the coded pictures remain 32 x 24. The copy has to follow
    // the smaller size, or it would write past the end of the image below.
    movie[12] = 8;
    movie[13] = 0;
    movie[14] = 6;
    movie[15] = 0;
    TempFile file(movie);
    CQGMovieFrameSource source;
    ASSERT_TRUE(source.OpenFile(file.path.c_str(), 40));
    CQGImage image;
    image.width = 8;
    image.height = 6;
    image.bitsPerPixel = 32;
    image.AllocatePixels();
    ASSERT_TRUE(source.SeekTo(1));
    EXPECT_TRUE(source.CopyFrameToImage(&image));
    // The last pixel of the cut picture: luma 22 gives 6 * 1164 / 1000 = 6.
    EXPECT_NEAR(static_cast<int>(image.Pixel(7, 5) & 0xFF), (LumaOf(1) - 16) * 1164 / 1000, 2);
}

TEST(MovieSource, ReadsInPlaceAtAnOffsetOfASharedFile)
{
    // A hundred filler bytes stand in front of the movie, so reads that forget the base offset
    // find no valid header.
    std::vector<uint8_t> archive(100, 0xAB);
    archive.insert(archive.end(), HundredFrames().begin(), HundredFrames().end());
    TempFile file(archive);
    const int shared = OpenContentFile(file.path.c_str());
    ASSERT_NE(shared, kInvalidContentFile);
    {
        // The inner scope destroys the source before the descriptor is tried again below.
        CQGMovieFrameSource source;
        ASSERT_TRUE(source.Open(shared, 100, 40));
        EXPECT_EQ(source.GetWidth(), 16);
        EXPECT_EQ(source.GetFrameCount(), 100);
        EXPECT_TRUE(source.SeekTo(7));
    }
    // The borrowed file stays open for its other readers.
    uint8_t byte = 0;
    EXPECT_TRUE(ReadContentFileAt(shared, 0, &byte, 1));
    EXPECT_EQ(byte, 0xAB);
    CloseContentFile(shared);
}

namespace {

// Hands out one flat picture of the given Y, U and V.
class FlatDecoder : public CQGMovieDecoder {
public:
    // An 8 x 8 picture needs 64 luma samples and, with chroma halved both ways, 16 each for U and
    // V.
    FlatDecoder(uint8_t y, uint8_t u, uint8_t v) : m_y(64, y), m_u(16, u), m_v(16, v) {}
    bool Init() override { return true; }
    bool Decode(const uint8_t*, size_t, bool) override { return true; }
    bool GetFrame(CQGYuvFrame& frame) override
    {
        // The planes point into this object's vectors, so a frame is valid only as long as the
        // decoder lives.
        frame.planes[0] = m_y.data();
        frame.planes[1] = m_u.data();
        frame.planes[2] = m_v.data();
        frame.strides[0] = 8;
        frame.strides[1] = frame.strides[2] = 4;
        frame.width = frame.height = 8;
        return true;
    }
    bool Destroy() override { return true; }
    std::string ErrorDetail() const override { return {}; }

private:
    std::vector<uint8_t> m_y, m_u, m_v;
};

} // namespace

TEST(MovieSource, StudioRangeColoursConvertToFullRange)
{
    struct Case {
        uint8_t y, u, v;
        uint32_t rgb;
    };
    // Luma 16 is black and 235 is white. For 0/0/0 the luma part is about -18.6 and the chroma
    // adds about 154.2 to green, giving 135 or 0x87, while red and blue fall below zero and are
    // held at 0.
    const std::vector<Case> cases{
        {16, 128, 128, 0x000000}, {235, 128, 128, 0xFFFFFF}, {81, 90, 240, 0xFF0000},
        {145, 54, 34, 0x00FF01},  {41, 240, 110, 0x0000FF},  {0, 0, 0, 0x008700},
    };
    TempFile file(HundredFrames());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.y) << "/" << int(c.u) << "/" << int(c.v));
        CQGMovieFrameSource source(std::make_unique<FlatDecoder>(c.y, c.u, c.v));
        // The file supplies only a valid header and frames to step through. The decoder ignores
        // their bytes and returns its own picture.
        ASSERT_TRUE(source.OpenFile(file.path.c_str(), 40));
        ASSERT_TRUE(source.SeekTo(0));
        CQGImage image;
        image.width = image.height = 8;
        image.bitsPerPixel = 32;
        image.AllocatePixels();
        image.Clear(0xFF000000u);
        ASSERT_TRUE(source.CopyFrameToImage(&image));
        EXPECT_EQ(image.Pixel(3, 5), 0xFF000000u | c.rgb);
    }
}
