// On a real X display of 1024 x 768 (run by ctest under Xvfb): the real program, started over
// the built program folder with a player who exists already, is played by real mouse events. It
// shows the main menu's picture after its splash; after a click on Play and on the opening's
// Skip the first scene's picture; after a click on the coat the pocket's picture over it; and
// after a click on the fuse in the pocket the fuse's icon in the inventory bar. The window's
// pixels are read back from the X server at a few points and compared with the pictures' own
// pixels; every step waits for its picture, never for a fixed time. A second play sends the
// program's sound to SDL's disk driver and listens to what the menu, the hall and a hint give.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/QGGeometry.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "platform/AudioDecoder.h"
#include "platform/Paths.h"
#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

namespace fs = std::filesystem;
using real_program::OwnXServer;
using real_program::ProgramRun;

// A picture of the archive's staging folder, decoded as the game decodes it.
std::unique_ptr<CQGImage> StagedPicture(const char* relative)
{
    std::ifstream in(fs::path(QG_ARCHIVE_STAGE) / "Resources" / relative, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = std::make_unique<CQGImage>();
    if (bytes.empty() || !image->Decode(bytes.data(), bytes.size(), GetImageFileType(relative)))
        return nullptr;
    return image;
}

uint32_t PictureRgb(CQGImage& image, int x, int y)
{
    const uint8_t* p = image.Row(y) + image.BytesPerPixel() * x; // blue, green, red[, alpha]
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6)
            return false;
    return true;
}

// A point of the screen and the colour a picture puts there.
struct Probe {
    int x;
    int y;
    uint32_t rgb;
};

// The picture drawn with its top left at (left, top), seen at the given points of the screen;
// points where the picture is not opaque say nothing about it and are left out.
std::vector<Probe> PictureAt(CQGImage& picture, int left, int top, const std::vector<std::pair<int, int>>& points)
{
    std::vector<Probe> probes;
    for (const auto& [px, py] : points) {
        const int x = px - left, y = py - top;
        if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight())
            continue;
        if (picture.BytesPerPixel() == 4 && picture.Row(y)[4 * x + 3] != 255)
            continue;
        probes.push_back({px, py, PictureRgb(picture, x, y)});
    }
    return probes;
}

std::vector<Probe> PictureAt(CQGImage& picture, const std::vector<std::pair<int, int>>& points)
{
    return PictureAt(picture, 0, 0, points);
}

// Waits (up to seconds) until every probe shows its colour (or, with shown false, until one no
// longer does); last tells what was seen.
bool Shows(XTestDisplay& x, const std::vector<Probe>& probes, int seconds, std::string& last, bool shown = true)
{
    for (int i = 0; i < seconds * 5; ++i) {
        bool all = !probes.empty();
        last.clear();
        for (const Probe& probe : probes) {
            const uint32_t seen = x.Pixel(probe.x, probe.y);
            char text[64];
            std::snprintf(text, sizeof text, "(%d,%d) %06x want %06x; ", probe.x, probe.y, seen, probe.rgb);
            last += text;
            all = all && Near(seen, probe.rgb);
        }
        if (all == shown)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Where the automatic-hint question's No button shows, if it does. The question is drawn
// through the hall's opening zoom, which may have stopped anywhere on its way from none to 1.4
// about the letter: at a share t of the way a point u of the question shows at
// (u - focus) * (1 + 0.4 t) + focus + t * shift. The button (the first of its picture's four
// states, 161 x 44) lies at (532, 440) in the question's own place.
std::optional<QGPoint> ShownNoButton(XTestDisplay& x, CQGImage& button)
{
    constexpr float kFocusX = 460, kFocusY = 490, kShiftX = 52, kShiftY = -106;
    constexpr int kLeft = 532, kTop = 440, kWidth = 161, kHeight = 44;
    for (int step = 0; step <= 40; ++step) {
        const float t = static_cast<float>(step) / 40, scale = 1 + 0.4f * t;
        const auto shownX = [&](float u) { return (u - kFocusX) * scale + kFocusX + t * kShiftX; };
        const auto shownY = [&](float u) { return (u - kFocusY) * scale + kFocusY + t * kShiftY; };
        bool all = true;
        // Points of the button's face, away from its edge and from the word on it.
        for (const auto& [bx, by] : std::vector<std::pair<int, int>>{{20, 12}, {20, 32}, {40, 22}, {120, 22}, {140, 12}, {140, 32}}) {
            const int sx = static_cast<int>(std::lround(shownX(static_cast<float>(kLeft + bx))));
            const int sy = static_cast<int>(std::lround(shownY(static_cast<float>(kTop + by))));
            // The screen pixel shows the picture at the point it comes from.
            const int px = static_cast<int>(std::lround((static_cast<float>(sx) - kFocusX - t * kShiftX) / scale + kFocusX)) - kLeft;
            const int py = static_cast<int>(std::lround((static_cast<float>(sy) - kFocusY - t * kShiftY) / scale + kFocusY)) - kTop;
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight || !Near(x.Pixel(sx, sy), PictureRgb(button, px, py))) {
                all = false;
                break;
            }
        }
        if (all)
            return QGPoint{static_cast<int>(std::lround(shownX(kLeft + kWidth / 2.0f))),
                           static_cast<int>(std::lround(shownY(kTop + kHeight / 2.0f)))};
    }
    return std::nullopt;
}

// On a failed step: the screen as it was, saved beside the test's working folder.
std::string SavedScreen(XTestDisplay& x, const char* step)
{
    const std::string path = (fs::current_path() / ("xvfb_play_" + std::string(step) + ".ppm")).string();
    return x.SaveScreen(path.c_str(), 1024, 768) ? " (the screen is in " + path + ")" : std::string();
}

// The frames the program has played so far into its sound file (16-bit stereo at the mixing
// rate), from a frame on.
std::vector<int16_t> PlayedFrames(const fs::path& file, size_t from = 0)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * 4));
    std::vector<int16_t> frames;
    int16_t pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair))
        frames.insert(frames.end(), pair, pair + 2);
    return frames;
}

size_t PlayedFrameCount(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : static_cast<size_t>(size / 4);
}

constexpr size_t kWindowFrames = qg::platform::kMixRate / 100; // 10 ms

// The level of each 10 ms of stereo frames (RMS of both channels).
std::vector<double> Envelope(const std::vector<int16_t>& frames)
{
    std::vector<double> envelope;
    for (size_t at = 0; at + 2 * kWindowFrames <= frames.size(); at += 2 * kWindowFrames) {
        double sum = 0;
        for (size_t i = at; i < at + 2 * kWindowFrames; ++i)
            sum += static_cast<double>(frames[i]) * frames[i];
        envelope.push_back(std::sqrt(sum / (2 * kWindowFrames)));
    }
    return envelope;
}

double LevelDb(const std::vector<double>& envelope, size_t from, size_t count)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < from + count && i < envelope.size(); ++i, ++n)
        sum += envelope[i] * envelope[i];
    return n == 0 || sum <= 0 ? -200 : 20 * std::log10(std::sqrt(sum / static_cast<double>(n)) / 32768);
}

// Where the clip's envelope lies in the played one (a window index from `from` up to `to`) and
// how closely the two rise and fall together there (the correlation, up to 1).
struct Heard {
    size_t at = 0;
    double fit = -1;
};
Heard FindClip(const std::vector<double>& played, const std::vector<double>& clip, size_t from, size_t to)
{
    Heard best;
    const size_t n = clip.size();
    double clipMean = 0;
    for (double v : clip)
        clipMean += v / static_cast<double>(n);
    for (size_t at = from; at <= to && at + n <= played.size(); ++at) {
        double mean = 0;
        for (size_t i = 0; i < n; ++i)
            mean += played[at + i] / static_cast<double>(n);
        double both = 0, a = 0, b = 0;
        for (size_t i = 0; i < n; ++i) {
            both += (played[at + i] - mean) * (clip[i] - clipMean);
            a += (played[at + i] - mean) * (played[at + i] - mean);
            b += (clip[i] - clipMean) * (clip[i] - clipMean);
        }
        const double fit = a > 0 && b > 0 ? both / std::sqrt(a * b) : -1;
        if (fit > best.fit)
            best = {at, fit};
    }
    return best;
}


// Folders for a run below the temporary folder, with a player who exists already, so that Play
// goes straight into the story.
fs::path FoldersWithAPlayer(const char* name)
{
    const fs::path root = fs::temp_directory_path() / (name + std::to_string(getpid()));
    real_program::MakeHome(root);
    EXPECT_TRUE(real_program::PutPlayerInPlace(real_program::SavesOf(root), "Tess"));
    return root;
}

// Waits for the main menu's picture.
void ExpectTheMenu(XTestDisplay& x, CQGImage& menu)
{
    std::string last;
    // Away from the title, the buttons, the pendulum and the corner logo.
    EXPECT_TRUE(Shows(x, PictureAt(menu, {{40, 40}, {60, 620}, {990, 300}}), 90, last)) << last << SavedScreen(x, "menu");
}

// From the main menu into the hall: Play, the opening skipped, the automatic-hint question
// answered No and the hall's opening zoom ended.
void EnterTheHall(XTestDisplay& x, CQGImage& hall, CQGImage& button)
{
    std::string last;
    x.Click(512, 296);

    // The story's opening, captions on black, until its Skip takes.
    const std::vector<Probe> black = {{40, 40, 0}, {60, 620, 0}, {990, 300, 0}};
    EXPECT_TRUE(Shows(x, black, 30, last)) << last << SavedScreen(x, "opening");
    bool skipped = false;
    for (int round = 0; round < 10 && !skipped; ++round) {
        x.Click(920, 722);
        skipped = Shows(x, black, 2, last, false);
    }
    EXPECT_TRUE(skipped) << last << SavedScreen(x, "skip");

    // The automatic-hint question comes up once the hall has faded in. The hall opens with a
    // zoom on the letter (focus (460, 490), to 1.4 at the centre) that stands still under the
    // question wherever it had come to, and the question is drawn through it: the No button is
    // looked for along the zoom's way and clicked where it shows. A click on the scene then ends
    // the zoom. The zoom keeps the inventory bar up along the bottom.
    // Away from the scene's objects, its exits' sparkles, the button strip and the bar.
    const std::vector<Probe> hallShown = PictureAt(hall, {{30, 400}, {560, 300}, {700, 600}});
    bool shown = false, answered = false;
    for (int round = 0; round < 20 && !shown; ++round) {
        x.WarpTo(5, 5); // off the buttons, which light up under the pointer
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (const std::optional<QGPoint> no = answered ? std::nullopt : ShownNoButton(x, button)) {
            x.Click(no->x, no->y);
            answered = true;
        } else {
            x.Click(600, 330); // a clear spot of the hall: ends the zoom, or does nothing
        }
        x.WarpTo(5, 5); // the game draws its own pointer: away from the points looked at
        shown = Shows(x, hallShown, 2, last);
    }
    EXPECT_TRUE(answered) << SavedScreen(x, "question");
    ASSERT_TRUE(shown) << last << SavedScreen(x, "hall");
}

} // namespace

TEST(XvfbPlay, TheRealProgramIsPlayedFromTheMenuToAnItemInTheBar)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    XTestDisplay x;
    ASSERT_TRUE(x.CanClickAndRead());
    std::unique_ptr<CQGImage> menu = StagedPicture("Data/Menu/MainMenuBack.bmp");
    std::unique_ptr<CQGImage> hall = StagedPicture("Data/Adventures/Art/BMB/BMB_BACK.jpg");
    std::unique_ptr<CQGImage> pocket = StagedPicture("Data/Adventures/Art/BMB/BMB_COATPOCKETBACK.png");
    std::unique_ptr<CQGImage> fuse = StagedPicture("Data/Adventures/Art/Items/INV_FUSE.png");
    std::unique_ptr<CQGImage> button = StagedPicture("Data/UI/Button160.png");
    ASSERT_TRUE(menu && hall && pocket && fuse && button);

    const ProgramRun run(FoldersWithAPlayer("qg_xvfb_play_"));
    ASSERT_TRUE(run.Started());
    ExpectTheMenu(x, *menu);
    ASSERT_NO_FATAL_FAILURE(EnterTheHall(x, *hall, *button));

    std::string last;
    // The coat opens its pocket over the hall: the pocket's picture at (362, 234), away from the
    // key and the fuse in it.
    const std::vector<Probe> pocketShown = PictureAt(*pocket, 362, 234, {{512, 284}, {432, 404}, {592, 354}, {512, 494}});
    ASSERT_GE(pocketShown.size(), 3u);
    const std::vector<Probe> hallUnderPocket = PictureAt(*hall, {{512, 284}, {432, 404}, {592, 354}});
    bool opened = false;
    for (int round = 0; round < 3 && !opened; ++round) {
        // A click that did not take leaves the hall as it was; one that did is not repeated.
        if (round == 0 || Shows(x, hallUnderPocket, 1, last))
            x.Click(170, 350);
        opened = Shows(x, pocketShown, 10, last);
    }
    ASSERT_TRUE(opened) << last << SavedScreen(x, "pocket");

    // The fuse, taken from the pocket, flies into the bar's first cell (the cells lie at
    // x 187 + 65 k, y 678 while the bar is up); the pointer then rests on the bar, which keeps
    // it up.
    x.Click(540, 405);
    x.WarpTo(600, 720);
    const int iconLeft = 187 + (64 - fuse->GetWidth()) / 2, iconTop = 678 + (64 - fuse->GetHeight()) / 2;
    std::vector<std::pair<int, int>> cell;
    for (int dy = 8; dy < 64; dy += 8)
        for (int dx = 8; dx < 64; dx += 8)
            cell.emplace_back(iconLeft + dx, iconTop + dy);
    const std::vector<Probe> fuseInTheBar = PictureAt(*fuse, iconLeft, iconTop, cell);
    ASSERT_GE(fuseInTheBar.size(), 3u);
    EXPECT_TRUE(Shows(x, fuseInTheBar, 15, last)) << last << SavedScreen(x, "bar");
}

// The program's sound goes to a file through SDL's disk driver, in real time: the main menu
// plays its music, and the hall its own, over which the first hint speaks (the hint voice's
// clip is found in what was played by the way its loudness rises and falls). Nothing is silent
// and nothing clips.
TEST(XvfbPlay, TheMenuTheHallAndAHintAreHeard)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    XTestDisplay x;
    ASSERT_TRUE(x.CanClickAndRead());
    std::unique_ptr<CQGImage> menu = StagedPicture("Data/Menu/MainMenuBack.bmp");
    std::unique_ptr<CQGImage> hall = StagedPicture("Data/Adventures/Art/BMB/BMB_BACK.jpg");
    std::unique_ptr<CQGImage> button = StagedPicture("Data/UI/Button160.png");
    ASSERT_TRUE(menu && hall && button);
    // The first hint in the hall points at the cloakroom with one of the three voices of the
    // hidden-object exit.
    std::vector<std::vector<double>> voices;
    for (int n = 1; n <= 3; ++n) {
        std::ifstream in(fs::path(QG_ARCHIVE_STAGE) / "Resources2/Data/Voice" / ("OGG_HINT_HOG_" + std::to_string(n) + ".ogg"),
                         std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> frames;
        ASSERT_TRUE(qg::platform::DecodeWholeSound(bytes.data(), bytes.size(), frames)) << n;
        voices.push_back(Envelope(frames));
    }

    const fs::path root = FoldersWithAPlayer("qg_xvfb_sound_");
    const fs::path played = root / "played.raw";
    ProgramRun run(root, {.soundFile = played});
    ASSERT_TRUE(run.Started());
    ExpectTheMenu(x, *menu);
    const size_t menuFrom = PlayedFrameCount(played);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const size_t menuTo = PlayedFrameCount(played);
    ASSERT_NO_FATAL_FAILURE(EnterTheHall(x, *hall, *button));
    // The hall's music fades in, and the new-goal notice that waited for the greeting zoom
    // comes with its chime.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const size_t hallFrom = PlayedFrameCount(played);
    x.Click(512, 47); // the hint coin
    x.WarpTo(5, 5);
    std::this_thread::sleep_for(std::chrono::seconds(5));

    const std::vector<int16_t> frames = PlayedFrames(played);
    ASSERT_GT(frames.size() / 2, hallFrom + 4 * qg::platform::kMixRate) << "the sound did not keep pace";
    const std::vector<double> envelope = Envelope(frames);
    const double menuLevel = LevelDb(envelope, menuFrom / kWindowFrames, (menuTo - menuFrom) / kWindowFrames);
    EXPECT_GT(menuLevel, -40) << "the main menu is silent";
    EXPECT_LT(menuLevel, -8);
    EXPECT_GT(LevelDb(envelope, hallFrom / kWindowFrames - 100, 100), -45) << "the hall is silent";

    Heard best;
    for (const std::vector<double>& voice : voices) {
        const Heard heard = FindClip(envelope, voice, hallFrom / kWindowFrames, hallFrom / kWindowFrames + 200);
        if (heard.fit > best.fit)
            best = heard;
    }
    EXPECT_GT(best.fit, 0.6) << "the hint's voice is not heard";
    const double voiceLevel = LevelDb(envelope, best.at, 150);
    EXPECT_GT(voiceLevel, -30) << "the hint's voice is too quiet";
    EXPECT_LT(voiceLevel, -8);
    const size_t clipped = static_cast<size_t>(std::count_if(frames.begin(), frames.end(), [](int16_t v) { return v == 32767 || v == -32768; }));
    EXPECT_EQ(clipped, 0u) << "the sound clips";
}

// The X server goes away under the running program (a session that ends, a server that
// crashes): the program ends with a message, rather than waiting for the lost display for ever
// and keeping the one-copy lock from the next start.
TEST(XvfbPlay, TheProgramEndsWhenItsDisplayIsLost)
{
    const char* binary = std::getenv("QG_XVFB_SERVER");
    if (!std::getenv("QG_XVFB") || !binary)
        GTEST_SKIP() << "runs under Xvfb only, with an X server of its own";
    std::unique_ptr<CQGImage> menu = StagedPicture("Data/Menu/MainMenuBack.bmp");
    ASSERT_TRUE(menu);
    OwnXServer server(binary);
    ASSERT_FALSE(server.Name().empty());

    const fs::path root = fs::temp_directory_path() / ("qg_xvfb_lost_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* sub : {"data", "config", "runtime"})
        fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all);
    ProgramRun run(root, {.display = server.Name()});
    ASSERT_TRUE(run.Started());
    {
        // Closed before the server goes: a connection to a lost server would end this test too.
        XTestDisplay x(server.Name().c_str());
        ASSERT_TRUE(x.CanClickAndRead());
        std::string last;
        ASSERT_TRUE(Shows(x, PictureAt(*menu, {{40, 40}, {60, 620}, {990, 300}}), 90, last)) << last;
    }
    server.Kill();
    int status = 0;
    ASSERT_TRUE(run.Ended(60, status)) << "the program still runs a minute after its display went";
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
