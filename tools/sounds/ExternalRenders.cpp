/*
 * Turns scores and lines of text into sound by running command-line programs, asking the sound
 * cache first. Both renders build a key from their input and options, take the cached WAV if it
 * decodes, and otherwise hand a command line to RunForWav, which runs it, decodes the WAV and
 * caches it. Scores share one MIDI file and one render, which is then cut apart at the same start
 * times that placed them.
 */
#include "tools/sounds/ExternalRenders.h"

#include <cmath>
#include <filesystem>

#include "platform/File.h"
#include "tools/sounds/ExternalProgram.h"
#include "tools/sounds/Mastering.h"

namespace qg::tools {
namespace {

constexpr int kRenderRate = 44100;
constexpr int kSilenceMs = 1000;

// A work file, and its folder and the folder's parent once they are empty.
void RemoveWorkFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Removing a folder that still holds files fails and the error is ignored, so the folders go
    // only with the last work file in them.
    std::filesystem::remove(folder, ignored);
    std::filesystem::remove(folder.parent_path(), ignored);
}

// What the program wrote to its log, for a failure's message.
std::string LogOf(const std::string& path)
{
    std::vector<uint8_t> bytes;
    platform::ReadWholeNativeFile(path, bytes);
    std::string text(bytes.begin(), bytes.end());
    return text.size() > 400 ? text.substr(0, 400) : text;
}

// The result of a program that wrote a WAV file, kept under key.
bool RunForWav(const std::vector<std::string>& argv, const std::string& wavPath, const std::string& key,
               const SoundCache& cache, Pcm& pcm, std::string& error)
{
    const std::string log = wavPath + ".log";
    const int status = RunProgram(argv, log);
    std::vector<uint8_t> bytes;
    // An exit status of 0 is not enough: the WAV must also be read and decoded before its bytes
    // are cached. On failure the WAV and the log stay in the work folder.
    if (status != 0 || !platform::ReadWholeNativeFile(wavPath, bytes) || !DecodeWav(bytes, pcm)) {
        error = argv[0] + (status < 0 ? " could not be started (is it installed?)" : " failed: " + LogOf(log));
        return false;
    }
    cache.Keep(key, bytes);
    RemoveWorkFile(wavPath);
    RemoveWorkFile(log);
    return true;
}

} // namespace

bool RenderScores(const std::vector<Score>& scores, double tailSeconds, const SoundCache& cache,
                  const std::string& job, std::vector<Pcm>& renders, std::string& error)
{
    // Slots begin on whole tens of milliseconds, which are whole frames.
    std::vector<int> startMs;
    std::vector<int> lengthMs;
    int at = 0;
    for (const Score& score : scores) {
        // Rounds up to the next 10 ms. A score of 12.345 s with a 2 s tail is 1434.5 hundredths,
        // which becomes 1435, so its slot is 14350 ms and the next score starts at 15350 ms.
        const int ms = static_cast<int>(std::ceil((score.Seconds() + tailSeconds) * 100)) * 10;
        startMs.push_back(at);
        lengthMs.push_back(ms);
        at += ms + kSilenceMs;
    }
    const std::vector<uint8_t> midi = WriteMidi(scores, startMs, at);
    std::error_code ignored;
    const auto soundfontSize = std::filesystem::file_size(kGeneralMidiSoundfont, ignored);
    const std::vector<std::string> options = {"-ni", "-q", "-r", std::to_string(kRenderRate), "-g", "0.3",
                                              "-o", "synth.dynamic-sample-loading=1", "-C", "0",
                                              "-T", "wav", "-O", "s16"};
    CacheKey key;
    // The soundfont counts by its path and size, not its contents; one of another size leads to a
    // new render.
    key.Add("fluidsynth").Add(kGeneralMidiSoundfont).Add(std::to_string(soundfontSize)).Add(midi);
    for (const std::string& option : options)
        key.Add(option);
    const std::string name = key.Hex() + ".wav";

    Pcm all;
    std::vector<uint8_t> kept;
    if (!(cache.Find(name, kept) && DecodeWav(kept, all))) {
        const std::string folder = cache.WorkFolder(job);
        const std::string midiPath = folder + "/scores.mid", wavPath = folder + "/scores.wav";
        if (!platform::WriteNativeFileAtomic(midiPath, midi)) {
            error = "cannot write " + midiPath;
            return false;
        }
        std::vector<std::string> argv = {"fluidsynth"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), {"-F", wavPath, kGeneralMidiSoundfont, midiPath});
        const bool rendered = RunForWav(argv, wavPath, name, cache, all, error);
        // Comes after RunForWav has removed its own files, so on success the emptied folder goes
        // too, and before the check, so a failed run also drops the MIDI file.
        RemoveWorkFile(midiPath);
        if (!rendered)
            return false;
    }
    if (all.channels != 2 || all.rate != kRenderRate) {
        error = "the synthesizer wrote an unexpected format";
        return false;
    }
    renders.clear();
    for (size_t i = 0; i < scores.size(); ++i) {
        // 10 ms are 441 frames at this rate, so the division leaves no remainder: 15350 ms is
        // frame 676935.
        const size_t from = static_cast<size_t>(startMs[i]) * kRenderRate / 1000;
        const size_t frames = static_cast<size_t>(lengthMs[i]) * kRenderRate / 1000;
        renders.push_back(Cut(all, from, frames));
        renders.back().values.resize(frames * 2, 0); // a render cut short at its end is silent there
    }
    return true;
}

bool Speak(const std::string& text, const SpeakingVoice& voice, const SoundCache& cache, Pcm& speech,
           std::string& error)
{
    const std::vector<std::string> options = {"-v", voice.voice, "-s", std::to_string(voice.wordsPerMinute),
                                              "-p", std::to_string(voice.pitch)};
    CacheKey key;
    key.Add("espeak-ng").Add(text);
    for (const std::string& option : options)
        key.Add(option);
    const std::string name = key.Hex() + ".wav";
    std::vector<uint8_t> kept;
    if (cache.Find(name, kept) && DecodeWav(kept, speech))
        return true;
    // The key in the file name keeps different lines apart in the shared folder.
    const std::string wavPath = cache.WorkFolder("speech") + "/" + name;
    std::vector<std::string> argv = {"espeak-ng"};
    argv.insert(argv.end(), options.begin(), options.end());
    // The "--" ends the options, so a text that begins with a dash is still spoken.
    argv.insert(argv.end(), {"-w", wavPath, "--", text});
    return RunForWav(argv, wavPath, name, cache, speech, error);
}

} // namespace qg::tools
