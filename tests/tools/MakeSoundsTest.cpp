#include "engine/sound/ClickSound.h"
#include "platform/AudioDecoder.h"
#include "tools/sounds/Mastering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sounds the build made decode with our own decoder, last as long as they were made to and
// are not silent.
TEST(MakeSounds, DemoSoundsDecodeToWhatWasMade)
{
    struct Case {
        const char* path;
        int ms;
    };
    const Case cases[] = {
        {"Resources2/Data/Music/Track1.ogg", 8 * 450}, {"Resources2/Data/Music/Track3.ogg", 6 * 600},
        {"Resources2/Data/Music/Pad.ogg", 4000},       {"Resources2/Data/Music/Ambience.ogg", 4000},
        {"Resources2/Data/Voice/Hello.ogg", 4 * 300},  {"Resources/Data/Sounds/Chime.ogg", 600},
        {"Resources/Data/Sounds/Pop.ogg", 90},         {"Resources/Data/Sounds/Click.wav", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes = ReadAll(std::string(QG_BINARY_DIR) + "/archive-stage/" + c.path);
        ASSERT_FALSE(bytes.empty());
        std::vector<int16_t> frames;
        ASSERT_TRUE(qg::platform::DecodeWholeSound(bytes.data(), bytes.size(), frames));
        EXPECT_EQ(frames.size() / 2, static_cast<size_t>(c.ms) * 441 / 10);
        auto [low, high] = std::minmax_element(frames.begin(), frames.end());
        EXPECT_GT(*high - *low, 2000);
    }
}

// The game's sounds have the lengths their uses expect and their kinds' levels: effects short,
// hint voices short enough for the next hint, music tracks long, pads and ambiences 16 s loops;
// each sounds within its first half second (a voice after its page's fade-in), each at its
// kind's level, and none is missing.
TEST(MakeSounds, TheGameSoundsHaveTheLengthsAndLevelsTheirUsesExpect)
{
    struct Group {
        const char* folder;
        const char* prefix;
        const char* suffix;
        int minMs, maxMs;
        double minDb, maxDb; // a sound whose peaks reach the ceiling stays below its level
        size_t count;
    } groups[] = {
        {"Resources/Data/Sounds", "IDR_", ".ogg", 60, 1500, -28, -17, 19},
        {"Resources/Data/Sounds", "OGG_", ".ogg", 60, 1500, -28, -17, 20},
        {"Resources2/Data/Voice", "OGG_HINT_", ".ogg", 1500, 3500, -21, -16, 21},
        {"Resources2/Data/Music", "MUSIC_", "_PAD.ogg", 16000, 16000, -31, -28, 4},
        {"Resources2/Data/Music", "MUSIC_", "_1.ogg", 25000, 90000, -22, -19, 4},
        {"Resources2/Data/Music", "MUSIC_STORY_", ".ogg", 25000, 90000, -22, -19, 1},
        {"Resources2/Data/Ambience", "ENV_", ".ogg", 16000, 16000, -38, -32, 6},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(std::string(g.folder) + "/" + g.prefix + "*" + g.suffix);
        size_t count = 0;
        const std::filesystem::path folder = std::filesystem::path(QG_BINARY_DIR) / "archive-stage" / g.folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const std::string suffix = g.suffix;
            if (name.rfind(g.prefix, 0) != 0 || name.size() < suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            SCOPED_TRACE(name);
            ++count;
            std::vector<uint8_t> bytes = ReadAll(entry.path().string());
            std::vector<int16_t> frames;
            ASSERT_TRUE(qg::platform::DecodeWholeSound(bytes.data(), bytes.size(), frames));
            const int ms = static_cast<int>(frames.size() / 2 * 1000 / qg::platform::kMixRate);
            EXPECT_GE(ms, g.minMs - 1);
            EXPECT_LE(ms, g.maxMs + 1);
            const std::vector<int16_t> start(frames.begin(), frames.begin() + std::min<size_t>(frames.size(), qg::platform::kMixRate));
            auto [low, high] = std::minmax_element(start.begin(), start.end());
            EXPECT_GT(*high - *low, 300);
            const double level = qg::tools::SoundingLevelDb(qg::tools::Pcm{2, qg::platform::kMixRate, frames});
            EXPECT_GE(level, g.minDb);
            EXPECT_LE(level, g.maxDb);
        }
        EXPECT_EQ(count, g.count);
    }
}

// The streams' archive stays small enough to ship.
TEST(MakeSounds, TheStreamsArchiveIsAtMost30MB)
{
    const auto size = std::filesystem::file_size(std::string(QG_PROGRAM_DIR) + "/Resources2.vqr");
    EXPECT_LE(size, 30u * 1000 * 1000);
}

TEST(MakeSounds, TheBuiltInClickIsTheClickFile)
{
    std::vector<uint8_t> file = ReadAll(std::string(QG_BINARY_DIR) + "/archive-stage/Resources/Data/Sounds/Click.wav");
    std::vector<uint8_t> builtIn(ClickSoundData(), ClickSoundData() + ClickSoundSize());
    EXPECT_EQ(builtIn, file);
}

} // namespace
