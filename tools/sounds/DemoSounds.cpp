#include "tools/sounds/DemoSounds.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/File.h"
#include "tools/Dice.h"
#include "tools/sounds/DemoMusic.h"
#include "tools/sounds/ExternalRenders.h"
#include "tools/sounds/Mastering.h"
#include "tools/sounds/SubtitleFile.h"

namespace qg::tools {
namespace {

constexpr int kRate = 22050;

// The kinds' levels (dB of full scale, while sounding) and ceilings. Music is the reference;
// effects sit a little above it, voices above both so that they stay clear over ducked music;
// the pads and ambiences lie well under the tracks they go with.
struct Level {
    double level;
    double ceiling;
};
constexpr Level kMusic = {-20, -1};
constexpr Level kPad = {-29, -6};
constexpr Level kEffect = {-18, -3};
constexpr Level kVoice = {-17, -1};
constexpr Level kAmbience = {-33, -12};
constexpr Level kAmbientSound = {-31, -10};

Pcm Levelled(const Pcm& pcm, Level level) { return Normalised(pcm, level.level, level.ceiling); }

// ---- Building blocks of the effects (mono, 22050 Hz) ----

Pcm Decayed(const Pcm& pcm, int decayMs)
{
    Pcm out = pcm;
    for (size_t f = 0; f < out.Frames(); ++f) {
        const double g = std::exp(-1000.0 * static_cast<double>(f) / (static_cast<double>(decayMs) * out.rate));
        out.values[f] = static_cast<int16_t>(std::lround(out.values[f] * g));
    }
    return out;
}

// A rise over attackMs, then an exponential fall.
Pcm Shaped(const Pcm& pcm, int attackMs, int decayMs)
{
    Pcm out = Decayed(pcm, decayMs);
    const size_t attack = static_cast<size_t>(attackMs) * kRate / 1000;
    for (size_t f = 0; f < std::min(attack, out.Frames()); ++f)
        out.values[f] = static_cast<int16_t>(out.values[f] * static_cast<double>(f) / static_cast<double>(attack));
    return out;
}

Pcm Hiss(int ms, int amplitude, uint32_t seed) { return Noise(ms, amplitude, seed, 0.0, 1, kRate); }

// Noise between two frequencies.
Pcm Band(int ms, int amplitude, uint32_t seed, double lowHz, double highHz)
{
    return LowPassed(HighPassed(Hiss(ms, amplitude, seed), lowHz), highHz);
}

// A struck body: decaying partials at the ratios, each with its share and decay.
struct Mode {
    double ratio;
    double share;
    int decayMs;
};
Pcm Struck(double freq, int ms, int amplitude, const std::vector<Mode>& modes)
{
    Pcm out = Silence(ms, 1, kRate);
    for (const Mode& m : modes)
        out = Mixed(out, Note(freq * m.ratio, ms, static_cast<int>(amplitude * m.share), {}, m.decayMs, 1, kRate));
    return out;
}

// Wood knocked: a low body and the click of the hit.
Pcm Knock(double freq, int amplitude, uint32_t seed)
{
    const Pcm body = Struck(freq, 220, amplitude, {{1, 1, 45}, {2.31, 0.5, 25}, {3.9, 0.3, 15}});
    return Mixed(body, Shaped(Band(40, amplitude / 2, seed, 800, 5000), 1, 8));
}

// Small metal: inharmonic ringing partials and a bright tick.
Pcm Clink(double freq, int amplitude, uint32_t seed, int ringMs = 220)
{
    const Pcm ring = Struck(freq, ringMs * 2, amplitude, {{1, 1, ringMs}, {2.76, 0.55, ringMs / 2}, {5.4, 0.3, ringMs / 3}, {8.93, 0.15, ringMs / 4}});
    return Mixed(ring, Shaped(Band(15, amplitude / 3, seed, 3000, 9000), 0, 4));
}

// A bell: a long hum and inharmonic partials.
Pcm Bell(double freq, int ms, int amplitude, int decayMs)
{
    return Struck(freq, ms, amplitude, {{0.5, 0.35, decayMs * 2}, {1, 1, decayMs}, {1.19, 0.45, decayMs * 3 / 4}, {1.5, 0.3, decayMs / 2},
                                        {2.0, 0.35, decayMs / 2}, {2.74, 0.2, decayMs / 3}});
}

// Paper moving: bright noise in quick uneven flutters.
Pcm Rustle(int ms, int amplitude, uint32_t seed)
{
    Pcm noise = Band(ms, amplitude, seed, 1500, 8000);
    Dice dice(seed);
    const size_t frames = noise.Frames();
    double g = 0, target = 0;
    for (size_t f = 0; f < frames; ++f) {
        if (f % (kRate / 100) == 0)
            target = 0.2 + 0.8 * dice.Unit();
        g += (target - g) * 0.01;
        const double edge = std::min(1.0, std::min(static_cast<double>(f), static_cast<double>(frames - f)) / (kRate / 25.0));
        noise.values[f] = static_cast<int16_t>(noise.values[f] * g * edge);
    }
    return noise;
}

// Wood under strain: a stick-slip buzz whose rate wanders from one pitch to another.
Pcm Creak(double fromHz, double toHz, int ms, int amplitude, uint32_t seed)
{
    Pcm out = Silence(ms, 1, kRate);
    Dice dice(seed);
    const size_t frames = out.Frames();
    double phase = 0;
    for (size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / static_cast<double>(frames);
        const double rate = (fromHz + (toHz - fromHz) * t) * (1 + 0.08 * std::sin(2 * M_PI * 3 * t) + 0.04 * (dice.Unit() - 0.5));
        phase += rate / kRate;
        if (phase >= 1) {
            phase -= 1;
            const double g = std::sin(M_PI * t);
            out.values[f] = static_cast<int16_t>(amplitude * g * (0.7 + 0.3 * dice.Unit()));
        }
    }
    // The impulses ring in the wood's body.
    return Mixed(LowPassed(HighPassed(out, 300), 2500), Scaled(LowPassed(out, 700), 0.6));
}

// A whoosh through the air: noise whose band rises and falls as it swells.
Pcm Whoosh(int ms, int amplitude, uint32_t seed, double lowHz, double highHz)
{
    const Pcm low = Swelling(Band(ms, amplitude, seed, lowHz, lowHz * 2.5), ms * 2, 1.0, -M_PI / 2);
    const Pcm high = Swelling(Band(ms, amplitude / 2, seed + 1, highHz / 2.5, highHz), ms * 2, 1.0, -M_PI / 2);
    return MixedAt(low, Decayed(high, ms / 2), ms / 4);
}

// Notes one after another, each `step` ms after the last, plucked.
Pcm Run(const std::vector<double>& notes, int step, int noteMs, int amplitude, int decayMs = 160)
{
    Pcm out = Silence(0, 1, kRate);
    for (size_t i = 0; i < notes.size(); ++i)
        out = MixedAt(out, Note(notes[i], noteMs, amplitude, {0.5, 0.25, 0.12}, decayMs, 1, kRate), static_cast<int>(i) * step);
    return out;
}

// Bell-like chimes one after another.
Pcm Chimes(const std::vector<double>& notes, int step, int amplitude, int decayMs)
{
    Pcm out = Silence(0, 1, kRate);
    for (size_t i = 0; i < notes.size(); ++i)
        out = MixedAt(out, Bell(notes[i], decayMs * 3, amplitude, decayMs), static_cast<int>(i) * step);
    return out;
}

// Stone on stone: low noise in grinding pulses.
Pcm Grind(int ms, int amplitude, uint32_t seed)
{
    const Pcm rumble = Swelling(Band(ms, amplitude, seed, 60, 600), 110, 0.6);
    const Pcm grit = Swelling(Band(ms, amplitude / 3, seed + 1, 1500, 5000), 70, 0.8);
    return FadedOut(Mixed(rumble, grit), ms / 4);
}

// Several clicks of a mechanism, one after another.
Pcm Ratchet(int count, int stepMs, double freq, int amplitude, uint32_t seed)
{
    Pcm out = Silence(0, 1, kRate);
    for (int i = 0; i < count; ++i)
        out = MixedAt(out, Clink(freq * (i % 2 ? 1.12 : 1), amplitude, seed + static_cast<uint32_t>(i), 40), i * stepMs);
    return out;
}

void Effects(std::vector<DemoSound>& s)
{
    auto add = [&s](const char* id, const Pcm& pcm) {
        s.push_back({DemoSound::Archive::Samples, std::string("Data/Sounds/") + id + ".ogg", Levelled(pcm, kEffect), 0.3f, {}});
    };
    // Interface: the hint's flight, chimes for news, paper for the journal.
    add("IDR_OGG_HINT_CLICK", Mixed(Clink(2600, 9000, 1, 60), Knock(900, 4000, 2)));
    add("IDR_OGG_HINT_BOUNCE", Mixed(Decayed(Sweep(700, 1100, 180, 6000, 1, kRate, 5), 80), Clink(1760, 5000, 3, 90)));
    add("IDR_OGG_HINT_END", Chimes({1318.5, 1975.5}, 90, 7000, 180));
    add("IDR_OGG_HINT_POPUP", Mixed(Whoosh(260, 8000, 4, 300, 4000), Chimes({1568}, 0, 3000, 120)));
    add("IDR_OGG_SHOW_OBJECT", Chimes({1568, 2093, 2637}, 70, 6000, 150));
    add("OGG_SKIP_BUTTON_CHARGED", Chimes({783.99, 1046.5, 1318.5, 1568}, 90, 6000, 200));
    add("OGG_STORY_HINT_USED", MixedAt(Whoosh(300, 8000, 5, 400, 5000), Chimes({2093, 2637}, 60, 4000, 120), 160));
    add("OGG_NEW_GOAL", Chimes({659.25, 987.77, 1318.5}, 110, 7000, 260));
    add("IDR_OGG_JOURNAL_ITEM_START", Rustle(420, 12000, 6));
    add("IDR_OGG_JOURNAL_ITEM_FINISH", MixedAt(Rustle(200, 9000, 7), Knock(420, 6000, 8), 150));
    // Taking an item: it flies off with a swish and lands in the bar with a soft tap.
    add("OGG_ITEM_TO_INVENTORY", MixedAt(Whoosh(320, 8000, 9, 500, 6000), Knock(520, 5000, 10), 300));
    // Hidden-object scenes.
    add("OGG_STORY_OPEN_HOG_SCREEN", MixedAt(Whoosh(520, 9000, 11, 200, 3000), Chimes({1046.5}, 0, 3000, 200), 300));
    add("OGG_STORY_HOG_FIND_OBJECT", MixedAt(Whoosh(200, 6000, 12, 600, 6000), Chimes({1318.5, 1975.5}, 50, 6000, 160), 60));
    add("OGG_STORY_HOG_COIN_FOUND", MixedAt(Clink(2093, 9000, 13, 260), Clink(2637, 8000, 14, 260), 80));
    add("OGG_STORY_HOG_BAD_CLICK", Knock(180, 10000, 15));
    add("OGG_STORY_HOG_CLICK_PENALTY", MixedAt(Run({392, 329.63, 261.63}, 120, 260, 7000, 140), Knock(140, 8000, 16), 330));
    add("OGG_STORY_HOG_HINT_USED", MixedAt(Whoosh(320, 7000, 17, 500, 6000), Chimes({2093, 2637}, 50, 4000, 110), 180));
    add("OGG_HO_END", Chimes({523.25, 659.25, 783.99, 1046.5}, 90, 6000, 260));
    // Puzzles: pieces, tiles, the wire board's turns, drawers and locks.
    add("IDR_OGG_PUZZLE_DROP", Mixed(Knock(330, 10000, 18), Clink(1200, 3000, 19, 50)));
    add("OGG_COMPUTER_BEEP", Note(1200, 110, 8000, {0, 0.3, 0, 0.15}, 0, 1, kRate));
    {
        Dice dice(20);
        Pcm keys = Silence(0, 1, kRate);
        for (int i = 0; i < 6; ++i)
            keys = MixedAt(keys, Clink(1400 + 300 * dice.Below(4), 6000, 21 + static_cast<uint32_t>(i), 30), i * 85 + dice.Below(20));
        add("OGG_COMPUTER_HACK", keys);
    }
    add("OGG_FLIP_TILE", MixedAt(Whoosh(90, 5000, 27, 800, 6000), Knock(700, 9000, 28), 70));
    add("IDR_OGG_WORDSEARCH_SELECT_LETTERS", Knock(1100, 6000, 29));
    add("IDR_OGG_WORDSEARCH_WRONG_WORD", Run({233.08, 196}, 150, 220, 8000, 130));
    add("IDR_OGG_WORDSEARCH_FIND_WORD", Chimes({880, 1108.7, 1318.5}, 90, 6000, 180));
    add("IDR_OGG_HIEROGLYPH_MOVIE", Grind(600, 10000, 30));
    add("OGG_DRAWER_OPEN", MixedAt(Grind(380, 7000, 31), Knock(240, 7000, 32), 340));
    add("OGG_DRAWER_SHUT", MixedAt(Grind(160, 6000, 33), Knock(200, 10000, 34), 130));
    add("OGG_COINS_FLIPPED", MixedAt(MixedAt(Clink(2400, 8000, 35, 200), Clink(2800, 7000, 36, 200), 90), Clink(2600, 7000, 37, 200), 180));
    add("OGG_PAINT_BRUSH", Swelling(Band(420, 9000, 38, 400, 3000), 420, 0.9, -M_PI / 2));
    add("OGG_LOCK_CLICK", MixedAt(Clink(3200, 7000, 39, 30), Mixed(Knock(600, 8000, 40), Clink(1500, 5000, 41, 60)), 45));
    add("OGG_ROTATE_STONE_DISC", Grind(500, 10000, 42));
    // Story: wood, doors, the house's clocks.
    add("IDR_OGG_CREAK1", Creak(90, 60, 560, 12000, 43));
    add("IDR_OGG_CREAK2", Creak(70, 120, 480, 12000, 44));
    add("IDR_OGG_DOOR1", MixedAt(Creak(60, 45, 480, 9000, 45), Knock(110, 11000, 46), 440));
    add("IDR_OGG_DOOR2", MixedAt(Knock(100, 11000, 47), Clink(1800, 4000, 48, 60), 120));
    add("IDR_OGG_CHIMES", Chimes({1046.5, 1318.5, 1568, 2093}, 130, 6000, 260));
    {
        Pcm chains = Silence(0, 1, kRate);
        for (int i = 0; i < 6; ++i)
            chains = MixedAt(chains, Clink(1700 + 260 * (i % 3), 6000, 49 + static_cast<uint32_t>(i), 70), i * 70);
        add("IDR_OGG_CHAINS", chains);
    }
    add("IDR_OGG_GEAR_MOVEMENT", Mixed(Ratchet(8, 60, 1300, 6000, 55), Scaled(Grind(480, 5000, 64), 0.5)));
}

// ---- Ambiences ----

// Noise that loops: made longer than the loop, the overrun faded into its start with equal
// power, so the seam can not be heard.
Pcm LoopedBed(int ms, int amplitude, uint32_t seed, double lowHz, double highHz)
{
    const int fadeMs = 2000;
    const Pcm long_ = Band(ms + fadeMs, amplitude, seed, lowHz, highHz);
    Pcm out = Cut(long_, 0, static_cast<size_t>(ms) * kRate / 1000);
    const size_t fade = static_cast<size_t>(fadeMs) * kRate / 1000;
    for (size_t f = 0; f < fade; ++f) {
        const double t = (static_cast<double>(f) + 0.5) / static_cast<double>(fade);
        out.values[f] = static_cast<int16_t>(std::lround(out.values[f] * std::sin(M_PI / 2 * t) +
                                                         long_.values[out.Frames() + f] * std::cos(M_PI / 2 * t)));
    }
    return out;
}

// A swelling that repeats a whole number of times in the loop.
Pcm Breathing(const Pcm& pcm, int loopMs, int times, double depth)
{
    return Swelling(pcm, loopMs / times, depth);
}

// One bird's phrase: quick chirps of a few notes, rising or trilling.
Pcm Birdsong(uint32_t seed)
{
    Dice dice(seed);
    Pcm out = Silence(0, 1, kRate);
    const double base = 2600 + 1400 * dice.Unit();
    const int notes = 3 + dice.Below(5);
    int at = 0;
    for (int i = 0; i < notes; ++i) {
        const double f = base * (0.85 + 0.35 * dice.Unit());
        const int ms = 40 + dice.Below(70);
        const double to = f * (dice.Below(2) ? 1.25 : 0.8);
        out = MixedAt(out, Swelling(Sweep(f, to, ms, 7000, 1, kRate, 8), ms * 2, 0.6, -M_PI / 2), at);
        at += ms + 20 + dice.Below(50);
    }
    return out;
}

// A pigeon's soft coo: a low hum bending up and down, three times.
Pcm Coo(uint32_t seed)
{
    Dice dice(seed);
    Pcm out = Silence(0, 1, kRate);
    int at = 0;
    for (int i = 0; i < 3; ++i) {
        const int ms = i == 0 ? 260 : 420;
        const double f = 420 + 40 * dice.Unit();
        const Pcm hum = Joined(Sweep(f * 0.9, f * 1.1, ms / 2, 7000, 1, kRate, 30), Sweep(f * 1.1, f * 0.85, ms / 2, 7000, 1, kRate, 30));
        out = MixedAt(out, LowPassed(hum, 900), at);
        at += ms + 80;
    }
    return out;
}

// A crow's caw: a harsh falling call, twice.
Pcm Caw(uint32_t seed)
{
    Pcm out = Silence(0, 1, kRate);
    for (int i = 0; i < 2; ++i) {
        Pcm call = Mixed(Note(620, 300, 6000, {0.9, 0.8, 0.7, 0.6, 0.5, 0.4}, 0, 1, kRate), Band(300, 3000, seed + static_cast<uint32_t>(i), 800, 3000));
        call = Swelling(call, 600, 1.0, -M_PI / 2);
        out = MixedAt(out, LowPassed(call, 3000), i * 420);
    }
    return out;
}

// A gull's cry: a high call that bends up, then down.
Pcm Gull(uint32_t seed)
{
    Dice dice(seed);
    Pcm out = Silence(0, 1, kRate);
    for (int i = 0; i < 2 + dice.Below(2); ++i) {
        const double f = 1500 + 300 * dice.Unit();
        Pcm cry = Joined(Sweep(f, f * 1.4, 120, 6000, 1, kRate, 20), Sweep(f * 1.4, f * 0.9, 260, 6000, 1, kRate, 40));
        cry = Mixed(cry, Scaled(Joined(Sweep(2 * f, 2.8 * f, 120, 6000, 1, kRate, 20), Sweep(2.8 * f, 1.8 * f, 260, 6000, 1, kRate, 40)), 0.4));
        out = MixedAt(out, cry, i * 480);
    }
    return out;
}

// Water against wood: low surges and a few drops.
Pcm Lap(uint32_t seed, int ms)
{
    Dice dice(seed);
    Pcm out = Swelling(Band(ms, 9000, seed, 120, 900), ms, 1.0, -M_PI / 2);
    for (int i = 0; i < 4; ++i) {
        const double f = 700 + 900 * dice.Unit();
        out = MixedAt(out, Decayed(Sweep(f, f * 1.8, 40, 3500, 1, kRate, 5), 25), 100 + dice.Below(std::max(1, ms - 200)));
    }
    return out;
}

// A clock's tick and tock: a sharp click with a small ringing body.
Pcm Tick(double freq, int amplitude, uint32_t seed)
{
    return Mixed(Shaped(Band(12, amplitude, seed, 2000, 9000), 0, 3), Struck(freq, 80, amplitude / 2, {{1, 1, 18}, {2.3, 0.5, 10}}));
}

// Footsteps on boards, far off.
Pcm Steps(uint32_t seed)
{
    Pcm out = Silence(0, 1, kRate);
    for (int i = 0; i < 4; ++i)
        out = MixedAt(out, LowPassed(Knock(95 + 10 * (i % 2), 9000, seed + static_cast<uint32_t>(i)), 1500), i * 520);
    return out;
}

void Ambiences(std::vector<DemoSound>& s)
{
    auto add = [&s](const std::string& path, const Pcm& pcm, Level level) {
        s.push_back({DemoSound::Archive::Streams, "Data/Ambience/" + path + ".ogg", Levelled(pcm, level), 0.2f, {}});
    };
    constexpr int kLoopMs = 16000;
    // The hall and the study: the still air of a big room, a draught at the windows.
    add("ENV_INSIDE_MUSEUM", Mixed(Breathing(LoopedBed(kLoopMs, 9000, 81, 40, 400), kLoopMs, 2, 0.3),
                                   Breathing(LoopedBed(kLoopMs, 2500, 82, 600, 2500), kLoopMs, 1, 0.8)),
        kAmbience);
    // The kitchen and the small rooms: room air and a fire crackling in the grate.
    {
        Pcm room = LoopedBed(kLoopMs, 8000, 83, 60, 700);
        Dice dice(84);
        for (int i = 0; i < 40; ++i)
            room = MixedAt(room, Shaped(Band(8 + dice.Below(20), 9000 + dice.Below(12000), 85 + static_cast<uint32_t>(i), 600, 6000), 0, 6),
                           dice.Below(kLoopMs - 200));
        add("ENV_INSIDE_URBAN", room, kAmbience);
    }
    // The clock gallery and the library: the room's air and a slow clock, tick and tock.
    {
        Pcm room = LoopedBed(kLoopMs, 8000, 130, 50, 500);
        for (int i = 0; i < kLoopMs / 1000; ++i)
            room = MixedAt(room, Tick(i % 2 ? 1900 : 1500, 14000, 131 + static_cast<uint32_t>(i)), i * 1000 + 100);
        add("ENV_INSIDE_CASTLE", room, kAmbience);
    }
    // The garden room, the terrace and the roof: a breeze, leaves and birds.
    {
        Pcm air = Breathing(LoopedBed(kLoopMs, 7000, 140, 200, 3000), kLoopMs, 2, 0.6);
        Dice dice(141);
        for (int i = 0; i < 7; ++i)
            air = MixedAt(air, Scaled(Birdsong(142 + static_cast<uint32_t>(i)), 0.5 + 0.4 * dice.Unit()), 300 + i * 2150 + dice.Below(500));
        add("ENV_OUTSIDE_URBAN", air, kAmbience);
    }
    // Out in the grounds: wind in the trees and a bird far off.
    {
        Pcm air = Breathing(LoopedBed(kLoopMs, 9000, 150, 150, 2500), kLoopMs, 1, 0.7);
        air = MixedAt(air, Scaled(Birdsong(151), 0.35), 5000);
        air = MixedAt(air, Scaled(Birdsong(152), 0.3), 12000);
        add("ENV_OUTSIDE_NATURAL", air, kAmbience);
    }
    // The boathouse: water lapping at the boards, a surge now and then.
    {
        Pcm water = Breathing(LoopedBed(kLoopMs, 9000, 160, 80, 1200), kLoopMs, 4, 0.7);
        for (int i = 0; i < 6; ++i)
            water = MixedAt(water, Lap(161 + static_cast<uint32_t>(i), 900 + 150 * (i % 3)), 400 + i * 2550);
        add("ENV_OUTSIDE_WATER", water, kAmbience);
    }

    // The scenes' ambient sounds (Global\Music.xml maps their ids onto these).
    add("Songbird1", Birdsong(170), kAmbientSound);
    add("Songbird2", MixedAt(Birdsong(171), Birdsong(172), 700), kAmbientSound);
    add("Pigeons", Coo(173), kAmbientSound);
    add("Crow", Caw(174), kAmbientSound);
    add("Gulls", Gull(175), kAmbientSound);
    add("Breeze", Swelling(Band(2600, 9000, 176, 200, 2500), 5200, 1.0, -M_PI / 2), kAmbientSound);
    add("Gust", Swelling(Band(1800, 9000, 177, 300, 4000), 3600, 1.0, -M_PI / 2), kAmbientSound);
    add("Creak", Creak(80, 55, 700, 12000, 178), kAmbientSound);
    add("RopeCreak", MixedAt(Creak(110, 80, 600, 12000, 179), Creak(90, 120, 500, 10000, 180), 800), kAmbientSound);
    add("Door", MixedAt(Creak(60, 45, 500, 8000, 181), LowPassed(Knock(100, 11000, 182), 1200), 480), kAmbientSound);
    add("Steps", Steps(183), kAmbientSound);
    add("Pages", MixedAt(Rustle(300, 12000, 187), Rustle(260, 10000, 188), 500), kAmbientSound);
    add("Splash", Lap(189, 900), kAmbientSound);
    add("Chime", Chimes({784, 659.25, 523.25}, 700, 7000, 700), kAmbientSound);
    add("ShipsBell", MixedAt(Bell(988, 2000, 8000, 700), Bell(988, 2000, 8000, 700), 450), kAmbientSound);
    add("Gears", Ratchet(10, 90, 1100, 6000, 190), kAmbientSound);
    add("Crackle", [] {
        Pcm fire = Band(1500, 2500, 200, 100, 900);
        Dice dice(201);
        for (int i = 0; i < 18; ++i)
            fire = MixedAt(fire, Shaped(Band(10, 9000, 202 + static_cast<uint32_t>(i), 800, 7000), 0, 5), dice.Below(1400));
        return fire;
    }(), kAmbientSound);
}

// ---- Voices ----

const SpeakingVoice kHintVoice = {"en-gb+f3", 150, 42};
const SpeakingVoice kAuntVoice = {"en-gb+f4", 150, 34};
constexpr int kLeadMs = 300;      // before the first page's words: its fade-in
constexpr int kPageGapMs = 800;   // between pages: one fades out as the next fades in
constexpr int kTailMs = 800;      // after the last words: the last page's fade-out

Pcm Phonograph(const Pcm& speech)
{
    // A record on a horn: a narrow band, and the needle's crackle and hiss around it.
    Pcm voice = LowPassed(LowPassed(HighPassed(HighPassed(speech, 350), 350), 3200), 3200);
    Pcm crackle = Scaled(Band(static_cast<int>(voice.Frames() * 1000 / kRate), 700, 303, 2000, 8000), 1.0);
    Dice dice(304);
    for (size_t i = 0; i < voice.Frames() / 1500; ++i)
        crackle = MixedAt(crackle, Shaped(Band(4, 6000, 305 + static_cast<uint32_t>(i), 1500, 9000), 0, 2),
                          dice.Below(static_cast<int>(voice.Frames() * 1000 / kRate)));
    return Mixed(voice, Scaled(crackle, 0.5));
}

bool Voices(const DemoSoundSetup& setup, std::vector<DemoSound>& s, std::string& error)
{
    for (const VoiceLine& line : DemoVoiceLines()) {
        const std::string source = setup.subtitles + "/" + line.subtitle;
        std::vector<uint8_t> bytes;
        std::vector<std::string> pages;
        if (!platform::ReadWholeNativeFile(source, bytes)) {
            error = "cannot read " + source;
            return false;
        }
        const std::string text(bytes.begin(), bytes.end());
        if (!ReadSubtitlePages(text, pages, error)) {
            error = source + " " + error;
            return false;
        }
        // Each page spoken by itself, the pages laid out with their pauses; a page is shown from
        // its first word, and the last one fades as its words end.
        Pcm clip = Silence(kLeadMs, 1, kRate);
        std::vector<int> timing;
        for (size_t i = 0; i < pages.size(); ++i) {
            Pcm speech;
            if (!Speak(pages[i], line.aunt ? kAuntVoice : kHintVoice, setup.cache, speech, error)) {
                error = source + ": " + error;
                return false;
            }
            if (speech.rate != kRate || speech.channels != 1) {
                error = "the speech engine wrote an unexpected format";
                return false;
            }
            speech = HighPassed(Trimmed(speech, 200), 90);
            if (i > 0)
                clip = Joined(clip, Silence(kPageGapMs, 1, kRate));
            timing.push_back(static_cast<int>(clip.Frames() * 1000 / kRate));
            clip = Joined(clip, speech);
        }
        clip = Joined(clip, Silence(kTailMs, 1, kRate));
        timing.push_back(static_cast<int>(clip.Frames() * 1000 / kRate));
        if (line.phonograph)
            clip = Phonograph(clip);
        s.push_back({DemoSound::Archive::Streams, "Data/Voice/" + line.id + ".ogg", Levelled(clip, kVoice), 0.3f, {}});
        s.push_back({DemoSound::Archive::Samples, "Data/Adventures/Subtitles/" + line.subtitle, {}, 0, WithSubtitleTiming(text, timing)});
    }
    // The options dialog plays it on the voice channel to try the voice volume.
    s.push_back({DemoSound::Archive::Streams, "Data/Voice/IDR_OGG_CHIME_E.ogg", Levelled(Bell(659.25, 1600, 9000, 500), kVoice), 0.3f, {}});
    return true;
}

// ---- Music ----

bool Music(const std::string& group, const DemoSoundSetup& setup, std::vector<DemoSound>& s, std::string& error)
{
    const std::vector<MusicPiece> pieces = DemoMusicPieces(group);
    std::vector<Score> scores;
    for (const MusicPiece& piece : pieces)
        scores.push_back(piece.score);
    std::vector<Pcm> renders;
    constexpr double kTailSeconds = 4;
    if (!RenderScores(scores, kTailSeconds, setup.cache, "music-" + group, renders, error))
        return false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const MusicPiece& piece = pieces[i];
        Pcm music;
        if (piece.loops) {
            music = FoldedLoop(renders[i], static_cast<size_t>(std::lround(piece.score.Seconds() * renders[i].rate)));
        } else {
            // A track ends when its last chord has died away.
            music = FadedOut(Trimmed(renders[i], 24), 400);
        }
        const bool pad = piece.id.size() > 4 && piece.id.compare(piece.id.size() - 4, 4, "_PAD") == 0;
        s.push_back({DemoSound::Archive::Streams, "Data/Music/" + piece.id + ".ogg", Levelled(music, pad ? kPad : kMusic), 0.2f, {}});
    }
    return true;
}

} // namespace

const std::vector<VoiceLine>& DemoVoiceLines()
{
    static const std::vector<VoiceLine> lines = [] {
        std::vector<VoiceLine> all;
        const char* kinds[][2] = {{"HOG", "Hog"},   {"PUZZLE", "Puzzle"},       {"ZOOM", "Zoom"}, {"PICKUP", "Pickup"},
                                  {"USE", "Use"},   {"INVENTORY", "Inventory"}, {"NONE", "None"}};
        for (const auto& kind : kinds)
            for (int n = 1; n <= 3; ++n)
                all.push_back({std::string("OGG_HINT_") + kind[0] + "_" + std::to_string(n),
                               std::string("Mother/Hint_") + kind[1] + "_" + std::to_string(n) + ".xml", false, false});
        all.push_back({"VO_AUNT_PORTRAIT", "Aunt/Portrait.xml", true, false});
        all.push_back({"VO_AUNT_PHONOGRAPH", "Aunt/Phonograph.xml", true, true});
        return all;
    }();
    return lines;
}

std::vector<std::string> DemoSoundGroups()
{
    std::vector<std::string> groups = {"samples", "ambience", "voices"};
    for (const std::string& music : DemoMusicGroups())
        groups.push_back("music-" + music);
    return groups;
}

bool MakeDemoSounds(const std::string& group, const DemoSoundSetup& setup, std::vector<DemoSound>& sounds, std::string& error)
{
    try {
        if (group == "samples")
            Effects(sounds);
        else if (group == "ambience")
            Ambiences(sounds);
        else if (group == "voices")
            return Voices(setup, sounds, error);
        else if (group.rfind("music-", 0) == 0 && !DemoMusicPieces(group.substr(6)).empty())
            return Music(group.substr(6), setup, sounds, error);
        else {
            error = "no group " + group;
            return false;
        }
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace qg::tools
