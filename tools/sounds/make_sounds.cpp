// Makes the demo sounds at build time as Ogg Vorbis files.
//   make_sounds STREAM_DIR SAMPLE_DIR [CLICK_SOURCE]
//       the engine's own: a few tones and noises, the button click as a WAV file, and a C++
//       source that builds the click into the program
//   make_sounds --group GROUP [--cache DIR] [--subtitles DIR] STREAM_DIR SAMPLE_DIR
//       one group of the game's sounds (DemoSounds.h), reusing what the cache holds; the voices
//       are spoken from the subtitle files below DIR, which are written again with their timings
//   make_sounds --check STAGE STREAM_LIST
//       checks the sounds staged below STAGE (SoundCheck.h); STREAM_LIST is Global\Music.xml
// Music, ambience and voice-over (played as streams) go below STREAM_DIR, effects (loaded whole
// as samples), the subtitle files and the click below SAMPLE_DIR, each as Data/<kind>/<name>.
#include "platform/File.h"
#include "tools/sounds/DemoSounds.h"
#include "tools/sounds/SoundCheck.h"
#include "tools/sounds/SoundSynth.h"

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qg::tools::Pcm;

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    return qg::platform::WriteNativeFileAtomic(path.string(), bytes);
}

bool WriteClickSource(const std::filesystem::path& path, const std::vector<uint8_t>& wav)
{
    std::string text = "// Made by make_sounds: the button click, a WAV file.\n"
                       "#include \"engine/sound/ClickSound.h\"\n\n"
                       "namespace {\nconst unsigned char kClick[] = {";
    for (size_t i = 0; i < wav.size(); ++i) {
        text += (i % 16 == 0) ? "\n    " : " ";
        text += std::to_string(wav[i]) + ",";
    }
    text += "\n};\n} // namespace\n\n"
            "const unsigned char* ClickSoundData() { return kClick; }\n"
            "size_t ClickSoundSize() { return sizeof kClick; }\n";
    // Unchanged, the source keeps its time, so the build compiles and links nothing again.
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<uint8_t> old;
    if (qg::platform::ReadWholeNativeFile(path.string(), old) && old == bytes)
        return true;
    return WriteFile(path, bytes);
}

// Notes in Hz, each noteMs long, one after another.
Pcm Melody(const std::vector<double>& notes, int noteMs, int amplitude)
{
    Pcm out = qg::tools::Tone(notes[0], noteMs, amplitude, 2, 44100, 30);
    for (size_t i = 1; i < notes.size(); ++i)
        out = qg::tools::Joined(out, qg::tools::Tone(notes[i], noteMs, amplitude, 2, 44100, 30));
    return out;
}

Pcm Click()
{
    // A short bright tick that decays fast, mono.
    Pcm tone = qg::tools::Tone(2200, 25, 14000, 1, 44100, 0);
    Pcm noise = qg::tools::Noise(25, 6000, 7, 0.2, 1, 44100);
    Pcm click = qg::tools::Mixed(tone, noise);
    const size_t n = click.values.size();
    for (size_t i = 0; i < n; ++i)
        click.values[i] = static_cast<int16_t>(click.values[i] * (1.0 - static_cast<double>(i) / n) *
                                               (1.0 - static_cast<double>(i) / n));
    return click;
}

// One group of the game's sounds; the groups are made by separate runs, side by side.
int MakeGroup(const std::string& group, const qg::tools::DemoSoundSetup& setup, const std::filesystem::path& streams,
              const std::filesystem::path& samples)
{
    std::vector<qg::tools::DemoSound> sounds;
    std::string error;
    if (!qg::tools::MakeDemoSounds(group, setup, sounds, error)) {
        std::fprintf(stderr, "make_sounds: %s: %s\n", group.c_str(), error.c_str());
        return error.rfind("no group", 0) == 0 ? 2 : 1;
    }
    for (const qg::tools::DemoSound& sound : sounds) {
        const std::filesystem::path& root = sound.archive == qg::tools::DemoSound::Archive::Samples ? samples : streams;
        const std::vector<uint8_t> bytes =
            sound.text.empty() ? setup.cache.Ogg(sound.pcm, sound.quality) : std::vector<uint8_t>(sound.text.begin(), sound.text.end());
        if (bytes.empty() || !WriteFile(root / sound.path, bytes)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", sound.path.c_str());
            return 1;
        }
    }
    return 0;
}

int Check(const std::string& stage, const std::string& streamList)
{
    const std::vector<std::string> faults = qg::tools::CheckStagedSounds(stage, streamList);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "make_sounds: %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--check") == 0)
        return Check(argv[2], argv[3]);
    if (argc >= 5 && std::strcmp(argv[1], "--group") == 0) {
        qg::tools::DemoSoundSetup setup;
        int at = 3;
        for (; at + 2 < argc && argv[at][0] == '-'; at += 2) {
            if (std::strcmp(argv[at], "--cache") == 0)
                setup.cache = qg::tools::SoundCache(argv[at + 1]);
            else if (std::strcmp(argv[at], "--subtitles") == 0)
                setup.subtitles = argv[at + 1];
            else
                break;
        }
        if (at + 2 == argc)
            return MakeGroup(argv[2], setup, argv[at], argv[at + 1]);
    }
    if (argc < 3 || argc > 4 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: make_sounds STREAM_DIR SAMPLE_DIR [CLICK_SOURCE]\n"
                             "       make_sounds --group GROUP [--cache DIR] [--subtitles DIR] STREAM_DIR SAMPLE_DIR\n"
                             "       make_sounds --check STAGE STREAM_LIST\n");
        return 2;
    }
    const std::filesystem::path streams = argv[1];
    const std::filesystem::path samples = argv[2];
    using namespace qg::tools;
    struct Item {
        const char* name;
        Pcm pcm;
    };
    const std::vector<Item> oggs = {
        {"Data/Music/Track1.ogg", Melody({261.63, 329.63, 392.00, 329.63, 293.66, 349.23, 440.00, 392.00}, 450, 9000)},
        {"Data/Music/Track2.ogg", Melody({220.00, 261.63, 329.63, 293.66, 246.94, 293.66, 392.00, 329.63}, 450, 9000)},
        {"Data/Music/Track3.ogg", Melody({196.00, 246.94, 293.66, 392.00, 349.23, 293.66}, 600, 9000)},
        {"Data/Music/Pad.ogg", Mixed(Tone(110.0, 4000, 5000, 2, 44100, 0), Tone(165.0, 4000, 3000, 2, 44100, 0))},
        {"Data/Music/Ambience.ogg", Noise(4000, 4000, 11, 0.97, 2, 44100)},
        {"Data/Music/Splash.ogg", Melody({392.00, 523.25, 659.25, 783.99}, 700, 9000)},
        // The start-up theme: a slow tune over a held fifth, long enough for the splash chain.
        {"Data/Music/SplashTheme.ogg",
         Mixed(Melody({392.00, 440.00, 493.88, 587.33, 523.25, 493.88, 440.00, 392.00, 329.63, 392.00, 440.00, 523.25,
                       493.88, 440.00, 392.00, 392.00},
                      500, 7000),
               Mixed(Tone(130.81, 8000, 3000, 2, 44100, 400), Tone(196.00, 8000, 2000, 2, 44100, 400)))},
        {"Data/Sounds/Chime.ogg", Mixed(Tone(880.0, 600, 8000), Tone(1320.0, 600, 5000))},
        {"Data/Sounds/Whoosh.ogg", Noise(500, 9000, 5, 0.9, 2, 44100)},
        {"Data/Sounds/Pop.ogg", Tone(300.0, 90, 12000)},
        {"Data/Voice/Hello.ogg", Melody({180.0, 200.0, 170.0, 210.0}, 300, 10000)},
    };
    for (const Item& item : oggs) {
        std::vector<uint8_t> bytes = EncodeOgg(item.pcm);
        const std::filesystem::path& root = std::string(item.name).rfind("Data/Sounds/", 0) == 0 ? samples : streams;
        if (bytes.empty() || !WriteFile(root / item.name, bytes)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", item.name);
            return 1;
        }
    }
    const std::vector<uint8_t> click = EncodeWav(Click());
    if (!WriteFile(samples / "Data/Sounds/Click.wav", click)) {
        std::fprintf(stderr, "make_sounds: cannot write the click\n");
        return 1;
    }
    if (argc > 3 && !WriteClickSource(argv[3], click)) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
