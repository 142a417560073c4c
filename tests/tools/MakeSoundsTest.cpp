#include "engine/sound/ClickSound.h"
#include "platform/AudioDecoder.h"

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

// The game's sounds have the lengths their uses expect: effects of 0.1 to 0.6 s, hint voices of
// 1 to 2 s, music loops of 12 s and ambiences of 8 s; none is silent, and none is missing.
TEST(MakeSounds, TheGameSoundsHaveTheLengthsTheirUsesExpect)
{
    struct Group {
        const char* folder;
        const char* prefix;
        int minMs, maxMs;
        size_t count;
    } groups[] = {
        {"Resources/Data/Sounds", "IDR_", 100, 600, 19},   {"Resources/Data/Sounds", "OGG_", 100, 600, 19},
        {"Resources2/Data/Voice", "OGG_HINT_", 1000, 2000, 21}, {"Resources2/Data/Music", "MUSIC_", 12000, 12000, 22},
        {"Resources2/Data/Ambience", "ENV_", 8000, 8000, 6},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(std::string(g.folder) + "/" + g.prefix);
        size_t count = 0;
        const std::filesystem::path folder = std::filesystem::path(QG_BINARY_DIR) / "archive-stage" / g.folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(g.prefix, 0) != 0)
                continue;
            SCOPED_TRACE(name);
            ++count;
            std::vector<uint8_t> bytes = ReadAll(entry.path().string());
            auto source = qg::platform::OpenPcmSource(qg::platform::MakeMemoryBytes(bytes.data(), bytes.size()));
            ASSERT_NE(source, nullptr);
            const int ms = static_cast<int>(source->Length() * 1000 / qg::platform::kMixRate);
            EXPECT_GE(ms, g.minMs - 1);
            EXPECT_LE(ms, g.maxMs);
            // Its first tenth of a second already sounds.
            std::vector<int16_t> frames(2 * qg::platform::kMixRate / 10);
            frames.resize(2 * static_cast<size_t>(source->Read(frames.data(), qg::platform::kMixRate / 10)));
            ASSERT_FALSE(frames.empty());
            auto [low, high] = std::minmax_element(frames.begin(), frames.end());
            EXPECT_GT(*high - *low, 2000);
        }
        EXPECT_EQ(count, g.count);
    }
}

TEST(MakeSounds, TheBuiltInClickIsTheClickFile)
{
    std::vector<uint8_t> file = ReadAll(std::string(QG_BINARY_DIR) + "/archive-stage/Resources/Data/Sounds/Click.wav");
    std::vector<uint8_t> builtIn(ClickSoundData(), ClickSoundData() + ClickSoundSize());
    EXPECT_EQ(builtIn, file);
}

} // namespace
