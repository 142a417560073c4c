#include "tools/sounds/DemoSounds.h"

#include <cmath>

#include "tools/Dice.h"

namespace qg::tools {
namespace {

constexpr int kRate = 22050;

Pcm Decayed(const Pcm& pcm, int decayMs)
{
    Pcm out = pcm;
    for (size_t f = 0; f < out.Frames(); ++f) {
        const double g = std::exp(-1000.0 * static_cast<double>(f) / (static_cast<double>(decayMs) * out.rate));
        for (int c = 0; c < out.channels; ++c) {
            int16_t& v = out.values[f * out.channels + c];
            v = static_cast<int16_t>(std::lround(v * g));
        }
    }
    return out;
}

Pcm Pluck(double freq, int ms, int amplitude, int decayMs = 120)
{
    return Note(freq, ms, amplitude, {0.45, 0.2}, decayMs, 1, kRate);
}

Pcm Bell(double freq, int ms, int amplitude, int decayMs)
{
    // Inharmonic partials of a small bell.
    Pcm bell = Note(freq, ms, amplitude, {}, decayMs, 1, kRate);
    bell = Mixed(bell, Note(freq * 2.76, ms, amplitude / 3, {}, decayMs / 2, 1, kRate));
    return Mixed(bell, Note(freq * 5.4, ms, amplitude / 6, {}, decayMs / 3, 1, kRate));
}

Pcm Hiss(int ms, int amplitude, uint32_t seed, double smooth)
{
    return Noise(ms, amplitude, seed, smooth, 1, kRate);
}

Pcm Knock(int amplitude, uint32_t seed)
{
    return Mixed(Note(110, 160, amplitude, {0.6, 0.3}, 35, 1, kRate), Decayed(Hiss(60, amplitude / 2, seed, 0.5), 15));
}

Pcm Clink(double freq, int amplitude, uint32_t seed)
{
    return Mixed(Note(freq, 120, amplitude, {0.3}, 30, 1, kRate), Decayed(Hiss(30, amplitude / 3, seed, 0.1), 8));
}

// Notes one after another, each starting `step` ms after the last.
Pcm Run(const std::vector<double>& notes, int step, int noteMs, int amplitude, int decayMs = 120)
{
    Pcm out = Silence(0, 1, kRate);
    for (size_t i = 0; i < notes.size(); ++i)
        out = MixedAt(out, Pluck(notes[i], noteMs, amplitude, decayMs), static_cast<int>(i) * step);
    return out;
}

Pcm Creak(double from, double to, int ms, int amplitude)
{
    Pcm creak = Mixed(Sweep(from, to, ms, amplitude, 1, kRate, 20), Sweep(from * 2.02, to * 2.02, ms, amplitude / 2, 1, kRate, 20));
    return Swelling(creak, 35, 0.7);
}

Pcm Grind(int ms, int amplitude, uint32_t seed)
{
    return Mixed(Swelling(Hiss(ms, amplitude, seed, 0.93), 90, 0.5), Note(70, ms, amplitude / 3, {0.5, 0.4}, 0, 1, kRate));
}

// Speech-like syllables: a buzz with a pitch per syllable, each swelling and falling.
Pcm Speech(double pitch, int syllables, uint32_t seed, int amplitude)
{
    Dice dice(seed);
    Pcm out = Silence(60, 1, kRate);
    for (int i = 0; i < syllables; ++i) {
        const int len = 140 + dice.Below(60);
        const double p = pitch * (0.85 + 0.3 * dice.Unit()) * (i + 1 == syllables ? 0.85 : 1.0);
        Pcm syllable = Note(p, len, amplitude, {0.7, 0.5, 0.35, 0.25, 0.15, 0.1}, 0, 1, kRate);
        syllable = Swelling(syllable, len * 2, 0.85, -M_PI / 2);
        out = Joined(out, syllable);
        out = Joined(out, Silence(30 + dice.Below(30), 1, kRate));
    }
    return out;
}

void Samples(std::vector<DemoSound>& s)
{
    auto add = [&s](const char* id, Pcm pcm) { s.push_back({std::string("Data/Sounds/") + id + ".ogg", std::move(pcm)}); };
    // Interface.
    add("IDR_OGG_HINT_CLICK", Note(1800, 100, 10000, {0.3}, 20, 1, kRate));
    add("IDR_OGG_HINT_BOUNCE", Decayed(Sweep(500, 900, 160, 10000, 1, kRate), 90));
    add("IDR_OGG_HINT_END", MixedAt(Bell(880, 320, 8000, 140), Bell(1320, 240, 6000, 110), 80));
    add("IDR_OGG_HINT_POPUP", Sweep(400, 1200, 200, 8000, 1, kRate, 20));
    add("IDR_OGG_SHOW_OBJECT", Run({1568, 2093, 2637}, 60, 260, 7000, 80));
    add("OGG_SKIP_BUTTON_CHARGED", Run({523.25, 659.25, 783.99, 1046.5}, 100, 200, 8000));
    add("OGG_STORY_HINT_USED", MixedAt(Sweep(1200, 600, 220, 7000, 1, kRate, 15), Run({1568, 2093}, 60, 200, 5000, 60), 120));
    add("OGG_NEW_GOAL", MixedAt(Pluck(659.25, 500, 8000, 200), Pluck(987.77, 380, 7000, 180), 120));
    add("IDR_OGG_JOURNAL_ITEM_START", Swelling(Hiss(320, 9000, 21, 0.6), 640, 1.0, -M_PI / 2));
    add("IDR_OGG_JOURNAL_ITEM_FINISH", MixedAt(Knock(7000, 22), Bell(784, 300, 6000, 150), 60));
    // Hidden-object scenes.
    add("OGG_STORY_OPEN_HOG_SCREEN", Mixed(Swelling(Hiss(600, 7000, 31, 0.85), 1200, 1.0, -M_PI / 2), Sweep(300, 900, 600, 5000, 1, kRate, 60)));
    add("OGG_STORY_HOG_FIND_OBJECT", MixedAt(Bell(1318.5, 350, 8000, 150), Bell(1975.5, 260, 5000, 110), 40));
    add("OGG_STORY_HOG_COIN_FOUND", MixedAt(Clink(2093, 9000, 32), Clink(2637, 9000, 33), 70));
    add("OGG_STORY_HOG_BAD_CLICK", Note(140, 200, 9000, {0.8, 0.6, 0.4}, 150, 1, kRate));
    add("OGG_STORY_HOG_CLICK_PENALTY", MixedAt(Run({392, 329.63, 261.63}, 120, 180, 8000), Note(110, 200, 6000, {0.8, 0.6}, 150, 1, kRate), 300));
    add("OGG_STORY_HOG_HINT_USED", MixedAt(Sweep(800, 1600, 300, 7000, 1, kRate, 20), Run({2093, 2637}, 50, 160, 4000, 50), 200));
    add("OGG_HO_END", Run({523.25, 659.25, 783.99, 1046.5}, 80, 360, 7000, 180));
    // Puzzles.
    add("IDR_OGG_PUZZLE_DROP", Knock(10000, 41));
    add("OGG_COMPUTER_BEEP", Note(1000, 120, 7000, {0, 0.33, 0, 0.2}, 0, 1, kRate));
    {
        Dice dice(42);
        Pcm hack = Silence(0, 1, kRate);
        for (int i = 0; i < 6; ++i)
            hack = MixedAt(hack, Note(600 + 120 * dice.Below(8), 70, 6000, {0, 0.33}, 0, 1, kRate), i * 90);
        add("OGG_COMPUTER_HACK", hack);
    }
    add("OGG_FLIP_TILE", Mixed(Decayed(Hiss(40, 6000, 43, 0.2), 10), Sweep(300, 700, 130, 6000, 1, kRate)));
    add("IDR_OGG_WORDSEARCH_SELECT_LETTERS", Note(1200, 100, 6000, {0.2}, 25, 1, kRate));
    add("IDR_OGG_WORDSEARCH_WRONG_WORD", Run({220, 185}, 140, 160, 8000, 100));
    add("IDR_OGG_WORDSEARCH_FIND_WORD", Run({659.25, 880, 1108.7}, 100, 180, 7000));
    add("IDR_OGG_HIEROGLYPH_MOVIE", Grind(600, 8000, 44));
    add("OGG_DRAWER_OPEN", MixedAt(Swelling(Hiss(380, 7000, 45, 0.8), 760, 1.0, -M_PI / 2), Knock(5000, 46), 330));
    add("OGG_DRAWER_SHUT", MixedAt(Hiss(120, 5000, 47, 0.8), Knock(10000, 48), 90));
    add("OGG_COINS_FLIPPED", MixedAt(MixedAt(Clink(2400, 8000, 49), Clink(2800, 7000, 50), 90), Clink(2600, 7000, 51), 180));
    add("OGG_PAINT_BRUSH", Swelling(Hiss(400, 6000, 52, 0.5), 400, 0.9, -M_PI / 2));
    add("OGG_LOCK_CLICK", MixedAt(Note(2500, 40, 8000, {}, 10, 1, kRate), Note(1200, 70, 7000, {0.4}, 20, 1, kRate), 40));
    add("OGG_ROTATE_STONE_DISC", Grind(500, 8000, 53));
    // Story.
    add("IDR_OGG_CREAK1", Creak(260, 180, 500, 7000));
    add("IDR_OGG_CREAK2", Creak(180, 300, 450, 7000));
    add("IDR_OGG_DOOR1", MixedAt(Creak(220, 160, 420, 6000), Knock(9000, 54), 420));
    add("IDR_OGG_DOOR2", MixedAt(Knock(10000, 55), Note(1500, 50, 6000, {0.3}, 15, 1, kRate), 150));
    add("IDR_OGG_CHIMES", MixedAt(MixedAt(Bell(1046.5, 600, 6000, 300), Bell(1318.5, 480, 5000, 250), 120), Bell(1568, 360, 5000, 200), 240));
    {
        Pcm chains = Silence(0, 1, kRate);
        for (int i = 0; i < 5; ++i)
            chains = MixedAt(chains, Clink(1800 + 300 * (i % 3), 6000, 60 + i), i * 90);
        add("IDR_OGG_CHAINS", chains);
    }
    {
        Pcm gears = Silence(0, 1, kRate);
        for (int i = 0; i < 8; ++i)
            gears = MixedAt(gears, Clink(i % 2 ? 900 : 1300, 6000, 70 + i), i * 60);
        add("IDR_OGG_GEAR_MOVEMENT", gears);
    }
}

// An 8-note loop of 12 s over a bass note every two notes.
Pcm Track(const std::vector<double>& scale, double bass, uint32_t seed, int noteMs = 1500)
{
    Dice dice(seed);
    Pcm out = Silence(8 * noteMs, 1, kRate);
    for (int i = 0; i < 8; ++i) {
        const double n = scale[static_cast<size_t>(dice.Below(static_cast<int>(scale.size())))];
        out = MixedAt(out, Note(n, noteMs, 6500, {0.4, 0.15}, noteMs / 2, 1, kRate), i * noteMs);
        if (i % 2 == 0)
            out = MixedAt(out, Note(bass, 2 * noteMs, 4000, {0.3}, 2 * noteMs, 1, kRate), i * noteMs);
    }
    out.values.resize(static_cast<size_t>(8 * noteMs) * kRate / 1000);
    return out;
}

// A held chord that swells: the pad under a style's tracks.
Pcm Pad(double root)
{
    Pcm pad = Note(root, 12000, 2600, {0.2}, 0, 1, kRate);
    pad = Mixed(pad, Note(root * 1.5, 12000, 1800, {0.1}, 0, 1, kRate));
    pad = Mixed(pad, Note(root * 2, 12000, 1200, {}, 0, 1, kRate));
    return Swelling(pad, 6000, 0.35);
}

void Music(std::vector<DemoSound>& s)
{
    auto add = [&s](const std::string& id, Pcm pcm) { s.push_back({"Data/Music/" + id + ".ogg", std::move(pcm)}); };
    struct Style {
        const char* name;
        std::vector<double> scale;
        double bass;
    };
    const Style styles[] = {
        {"MYSTERY", {220, 246.94, 261.63, 293.66, 329.63, 392, 440}, 110},
        {"ADVENTURE", {293.66, 329.63, 369.99, 440, 493.88, 587.33}, 146.83},
        {"TRAVEL", {196, 220, 246.94, 293.66, 329.63, 349.23, 392}, 98},
        {"REGAL", {196, 261.63, 329.63, 392, 440, 523.25}, 130.81},
    };
    uint32_t seed = 100;
    for (const Style& style : styles) {
        for (int t = 1; t <= 4; ++t)
            add(std::string("MUSIC_") + style.name + "_" + std::to_string(t), Track(style.scale, style.bass, seed++));
        add(std::string("MUSIC_") + style.name + "_PAD", Pad(style.bass));
    }
    add("MUSIC_MAINMENU", Mixed(Track({261.63, 293.66, 329.63, 392, 440, 523.25}, 130.81, 7), Scaled(Pad(130.81), 0.7)));
    add("MUSIC_STORY_CREDITS", Joined(Track({293.66, 369.99, 440, 587.33, 739.99}, 146.83, 8, 750),
                                      Track({293.66, 369.99, 440, 587.33, 880}, 146.83, 9, 750)));
}

void Ambience(std::vector<DemoSound>& s)
{
    auto add = [&s](const std::string& path, Pcm pcm) { s.push_back({"Data/Ambience/" + path + ".ogg", std::move(pcm)}); };
    // The six ambiences: 8 s of filtered noise each, looped by the sequencer.
    add("ENV_INSIDE_MUSEUM", Swelling(Hiss(8000, 2500, 81, 0.96), 4000, 0.3));
    add("ENV_INSIDE_URBAN", Mixed(Hiss(8000, 2200, 82, 0.9), Note(100, 8000, 900, {0.5}, 0, 1, kRate)));
    add("ENV_OUTSIDE_NATURAL", Swelling(Hiss(8000, 2600, 83, 0.75), 2000, 0.5));
    add("ENV_OUTSIDE_URBAN", Mixed(Swelling(Hiss(8000, 3000, 84, 0.97), 2667, 0.4), Note(55, 8000, 800, {0.4}, 0, 1, kRate)));
    add("ENV_OUTSIDE_WATER", Swelling(Hiss(8000, 3200, 85, 0.85), 4000, 0.8));
    add("ENV_INSIDE_CASTLE", Mixed(Hiss(8000, 2600, 86, 0.985), Note(65, 8000, 600, {}, 0, 1, kRate)));
    // The recipes the ambient sounds of the scenes share (Global\Music.xml maps the ids).
    {
        Dice dice(90);
        Pcm birds = Silence(2000, 1, kRate);
        for (int i = 0; i < 7; ++i) {
            const double f = 2400 + 900 * dice.Unit();
            birds = MixedAt(birds, Sweep(f, f * 1.3, 70, 5000, 1, kRate, 10), 150 + i * 240 + dice.Below(60));
        }
        add("Birds", birds);
    }
    add("Wind", Swelling(Hiss(2500, 6000, 91, 0.97), 2500, 1.0, -M_PI / 2));
    add("Creak", MixedAt(Creak(240, 170, 700, 6000), Knock(7000, 92), 800));
    {
        Pcm steps = Silence(0, 1, kRate);
        for (int i = 0; i < 4; ++i)
            steps = MixedAt(steps, Knock(i % 2 ? 6000 : 7000, 93 + i), i * 450);
        add("Steps", steps);
    }
    {
        Pcm paper = Silence(0, 1, kRate);
        for (int i = 0; i < 3; ++i)
            paper = MixedAt(paper, Swelling(Hiss(250, 6000, 97 + i, 0.4), 500, 1.0, -M_PI / 2), i * 400);
        add("Paper", paper);
    }
    {
        Pcm water = Decayed(Hiss(700, 8000, 100, 0.7), 250);
        for (int i = 0; i < 4; ++i)
            water = MixedAt(water, Sweep(600 + 150 * i, 1200 + 150 * i, 60, 3000, 1, kRate, 10), 250 + i * 120);
        add("Water", water);
    }
    add("Bell", MixedAt(Bell(880, 1500, 6000, 600), Bell(1320, 1200, 3000, 500), 300));
    add("Murmur", Swelling(Hiss(2000, 5000, 101, 0.88), 260, 0.8));
}

void Voices(std::vector<DemoSound>& s)
{
    auto add = [&s](const std::string& id, Pcm pcm) { s.push_back({"Data/Voice/" + id + ".ogg", std::move(pcm)}); };
    const char* kinds[] = {"HOG", "PUZZLE", "ZOOM", "PICKUP", "USE", "INVENTORY", "NONE"};
    uint32_t seed = 200;
    for (const char* kind : kinds)
        for (int n = 1; n <= 3; ++n)
            add(std::string("OGG_HINT_") + kind + "_" + std::to_string(n), Speech(230, 6 + n / 3, seed++, 8000));
    // The aunt: the portrait's two pages (6.4 s), the phonograph over its crackle (6 s).
    add("VO_AUNT_PORTRAIT", MixedAt(Speech(190, 14, 301, 8000), Speech(185, 13, 302, 8000), 3600));
    {
        Pcm crackle = Hiss(6000, 1200, 303, 0.2);
        Dice dice(304);
        for (int i = 0; i < 40; ++i)
            crackle = MixedAt(crackle, Decayed(Hiss(15, 5000, 305 + i, 0.1), 4), dice.Below(5900));
        add("VO_AUNT_PHONOGRAPH", Mixed(crackle, MixedAt(Speech(195, 12, 350, 7000), Speech(190, 11, 351, 7000), 3200)));
    }
    // The options dialog plays it on the voice channel to try the voice volume.
    add("IDR_OGG_CHIME_E", Bell(659.25, 1200, 9000, 500));
}

} // namespace

bool MakeDemoSounds(const std::string& group, std::vector<DemoSound>& sounds)
{
    if (group == "samples")
        Samples(sounds);
    else if (group == "music")
        Music(sounds);
    else if (group == "ambience")
        Ambience(sounds);
    else if (group == "voices")
        Voices(sounds);
    else
        return false;
    return true;
}

bool IsSampleGroup(const std::string& group) { return group == "samples"; }

} // namespace qg::tools
