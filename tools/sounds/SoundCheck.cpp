/*
 * Walks the staged sound files and returns a message for each fault instead of stopping at the
 * first. The stream list is read first, since it decides which files have their seam measured; the
 * loops met on the walk are noted, so that those left over can be reported as missing. Voice clips
 * are then held against the times in their subtitle files.
 */
#include "tools/sounds/SoundCheck.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/AudioDecoder.h"
#include "platform/File.h"
#include "tools/sounds/DemoSounds.h"
#include "tools/sounds/Mastering.h"
#include "tools/sounds/SubtitleFile.h"

namespace fs = std::filesystem;

namespace qg::tools {
namespace {

constexpr int kTimingToleranceMs = 100;
// In units of MeasureSeam's ratio, where about 1 is as large as the steps inside the loop.
constexpr double kLoudestSeamStep = 1.5;
constexpr double kLargestSeamLevelChangeDb = 9.0;

std::string TextOf(const fs::path& path)
{
    std::vector<uint8_t> bytes;
    platform::ReadWholeNativeFile(path.string(), bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The decoder fills in bare samples, so the layout they are taken to have, stereo at the mixer's
// rate, is set here.
bool Decode(const fs::path& path, Pcm& pcm)
{
    std::vector<uint8_t> bytes;
    pcm = Pcm{2, platform::kMixRate, {}};
    return platform::ReadWholeNativeFile(path.string(), bytes) && platform::DecodeWholeSound(bytes.data(), bytes.size(), pcm.values);
}

// The stream files (below Data, with forward slashes) that the list marks Loop="true".
std::set<std::string> LoopingStreams(const std::string& list)
{
    std::set<std::string> loops;
    const std::string text = TextOf(list);
    for (size_t at = text.find("<Music"); at != std::string::npos; at = text.find("<Music", at + 1)) {
        const std::string element = text.substr(at, text.find('>', at) - at);
        const size_t src = element.find("Src=\"\\");
        if (element.find("Loop=\"true\"") == std::string::npos || src == std::string::npos)
            continue;
        std::string path = element.substr(src + 6, element.find('"', src + 6) - src - 6);
        for (char& c : path)
            if (c == '\\')
                c = '/';
        loops.insert(path);
    }
    return loops;
}

} // namespace

std::vector<std::string> CheckStagedSounds(const std::string& stage, const std::string& streamList)
{
    std::vector<std::string> faults;
    const fs::path root = stage;
    const std::set<std::string> loops = LoopingStreams(streamList);
    // An unreadable or changed list would otherwise switch off the loop checks without a word.
    if (loops.empty())
        faults.push_back(streamList + " names no looping stream");
    std::set<std::string> seen;
    for (const fs::path& folder : {root / "Resources2", root / "Resources" / "Data" / "Sounds"}) {
        std::error_code error;
        // With the error code a missing folder gives an empty walk instead of an exception; its
        // loops are then reported below.
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".ogg")
                continue;
            // Files of Resources2 are named from that folder, the sounds from Resources, so the
            // latter begin with Data/Sounds.
            const std::string name = fs::relative(entry.path(), folder == root / "Resources2" ? folder : root / "Resources").generic_string();
            Pcm pcm;
            if (!Decode(entry.path(), pcm)) {
                faults.push_back(name + " does not decode");
                continue;
            }
            size_t clipped = 0;
            // Counts values rather than frames, so a stereo frame can add two. A single one is
            // enough for a fault.
            for (int16_t v : pcm.values)
                clipped += v == 32767 || v == -32768;
            if (clipped > 0)
                faults.push_back(name + " clips (" + std::to_string(clipped) + " samples at full scale)");
            if (loops.count(name)) {
                seen.insert(name);
                const Seam seam = MeasureSeam(pcm);
                if (seam.stepRatio > kLoudestSeamStep || seam.levelChangeDb > kLargestSeamLevelChangeDb)
                    faults.push_back(name + " clicks where it loops (a step " + std::to_string(seam.stepRatio) +
                                     " times its largest steps, the level changing " + std::to_string(seam.levelChangeDb) + " dB)");
            }
        }
    }
    // A loop that did not decode was not noted as seen, so it is listed here as well.
    for (const std::string& loop : loops)
        if (!seen.count(loop))
            faults.push_back(loop + " loops but was not made");
    for (const VoiceLine& line : DemoVoiceLines()) {
        const fs::path clip = root / "Resources2" / "Data" / "Voice" / (line.id + ".ogg");
        const std::string text = TextOf(root / "Resources" / "Data" / "Adventures" / "Subtitles" / line.subtitle);
        Pcm pcm;
        std::vector<int> timing;
        std::vector<std::string> pages;
        std::string error;
        if (!Decode(clip, pcm) || !ReadSubtitleTiming(text, timing) || !ReadSubtitlePages(text, pages, error)) {
            faults.push_back(line.id + " or its subtitle " + line.subtitle + " is missing");
            continue;
        }
        const int ms = static_cast<int>(pcm.Frames() * 1000 / platform::kMixRate);
        // The timing holds one entry more than there are pages, and its last entry is compared
        // with the clip's length: 3 pages need 4 times. With a last time of 5000 ms a clip of 5100
        // ms still passes and one of 5101 does not.
        if (timing.size() != pages.size() + 1 || std::abs(ms - timing.back()) > kTimingToleranceMs)
            faults.push_back(line.id + " lasts " + std::to_string(ms) + " ms, its subtitle " + line.subtitle + " " +
                             std::to_string(timing.back()) + " ms");
    }
    return faults;
}

} // namespace qg::tools
