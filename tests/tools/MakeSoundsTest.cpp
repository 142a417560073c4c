#include "engine/sound/ClickSound.h"
#include "platform/AudioDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

TEST(MakeSounds, TheBuiltInClickIsTheClickFile)
{
    std::vector<uint8_t> file = ReadAll(std::string(QG_BINARY_DIR) + "/archive-stage/Resources/Data/Sounds/Click.wav");
    std::vector<uint8_t> builtIn(ClickSoundData(), ClickSoundData() + ClickSoundSize());
    EXPECT_EQ(builtIn, file);
}

} // namespace
