// The build's check of the staged sounds finds what it is there for: a sound that clips, a loop
// that clicks where it joins, a voice that outlasts its subtitle; and lets good ones pass.
#include "tools/sounds/SoundCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/engine/base/TempProgramFolder.h"
#include "tools/sounds/SoundSynth.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(qg::platform::WriteNativeFileAtomic(path.string(), bytes));
}

void Write(const fs::path& path, const std::string& text) { Write(path, std::vector<uint8_t>(text.begin(), text.end())); }

std::string Subtitle(int end)
{
    return "<Layer>\n  <StringArray ID=\"STRING_CHARACTER_TEXT\"><StringItem Display=\"Look there.\"/></StringArray>\n"
           "  <Constant ID=\"INT_CHARACTER_TIMING\" Type=\"INT_ARRAY\"><Item Value=\"300\"/> <Item Value=\"" +
           std::to_string(end) + "\"/></Constant>\n</Layer>\n";
}

bool Names(const std::vector<std::string>& faults, const std::string& start)
{
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(start, 0) == 0; });
}

TEST(SoundCheck, FindsClippingClickingLoopsAndVoicesThatOutlastTheirSubtitles)
{
    TempProgramFolder folder{true};
    const fs::path stage = folder.Host("stage");
    using qg::tools::EncodeOgg;
    using qg::tools::Tone;
    // 441 Hz over one second is a whole number of periods: it joins; 441.25 Hz stops at a peak.
    Write(stage / "Resources2/Data/Music/Joins.ogg", EncodeOgg(Tone(441, 1000, 8000, 2, 44100, 0)));
    Write(stage / "Resources2/Data/Music/Clicks.ogg", EncodeOgg(Tone(441.25, 1000, 8000, 2, 44100, 0)));
    // A square wave at full scale clips once decoded.
    qg::tools::Pcm square = Tone(200, 500, 1, 2, 44100, 0);
    for (int16_t& v : square.values)
        v = v >= 0 ? 32767 : -32768;
    Write(stage / "Resources/Data/Sounds/Loud.ogg", EncodeOgg(square));
    Write(stage / "Resources/Data/Sounds/Soft.ogg", EncodeOgg(Tone(300, 500, 8000)));
    // Two voices of 2 s: one subtitle ends with it, the other half a second later.
    Write(stage / "Resources2/Data/Voice/OGG_HINT_HOG_1.ogg", EncodeOgg(Tone(300, 2000, 8000)));
    Write(stage / "Resources/Data/Adventures/Subtitles/Mother/Hint_Hog_1.xml", Subtitle(2000));
    Write(stage / "Resources2/Data/Voice/OGG_HINT_HOG_2.ogg", EncodeOgg(Tone(300, 2000, 8000)));
    Write(stage / "Resources/Data/Adventures/Subtitles/Mother/Hint_Hog_2.xml", Subtitle(2500));
    const fs::path list = stage / "Music.xml";
    Write(list, std::string("<Layer>\n  <Music ID=\"A\" Src=\"\\Data\\Music\\Joins.ogg\" Loop=\"true\"/>\n"
                            "  <Music ID=\"B\" Src=\"\\Data\\Music\\Clicks.ogg\" Loop=\"true\"/>\n"
                            "  <Music ID=\"C\" Src=\"\\Data\\Music\\Gone.ogg\" Loop=\"true\"/>\n</Layer>\n"));

    const std::vector<std::string> faults = qg::tools::CheckStagedSounds(stage.string(), list.string());
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    SCOPED_TRACE(all);
    EXPECT_TRUE(Names(faults, "Data/Music/Clicks.ogg clicks"));
    EXPECT_FALSE(Names(faults, "Data/Music/Joins.ogg"));
    EXPECT_TRUE(Names(faults, "Data/Music/Gone.ogg loops but was not made"));
    EXPECT_TRUE(Names(faults, "Data/Sounds/Loud.ogg clips"));
    EXPECT_FALSE(Names(faults, "Data/Sounds/Soft.ogg"));
    EXPECT_TRUE(Names(faults, "OGG_HINT_HOG_2 lasts 2000 ms"));
    EXPECT_FALSE(Names(faults, "OGG_HINT_HOG_1 "));
    EXPECT_TRUE(Names(faults, "OGG_HINT_HOG_3 or its subtitle"));
}

} // namespace
