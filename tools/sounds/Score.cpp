/*
 * Turns note and chord text into timed notes, and scores into the bytes of one MIDI file. AddNotes
 * and AddChords cut the text into tokens, split those with SplitToken, read pitches through Key or
 * ReadChord and append with Put; both return the beat where the text ends, so that a further call
 * can carry on from it. Beats stay fractional until WriteMidi, which turns them into milliseconds,
 * gathers the events of the scores in one list, sorts it and writes a single track. Unreadable
 * text throws, by which time the notes of earlier tokens are already in the part.
 */
#include "tools/sounds/Score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace qg::tools {
namespace {

// The pitch class of a note name's letter and accidentals; the text after them in rest.
int PitchClass(std::string_view& text)
{
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        throw std::invalid_argument("no note name");
    int pc = kLetters[text[0] - 'A'];
    text.remove_prefix(1);
    // Repeated accidentals add up. A chord's quality is left in the text, since none begins with #
    // or b: Bbm7 gives 10 and leaves m7.
    while (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        pc += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    // In C++ % keeps the sign, so 12 is added first: Cb is -1 and becomes 11, while B# is 12 and
    // becomes 0.
    return (pc + 12) % 12;
}

// The MIDI key of a note name. Octaves count from -1, so C4 is 12 * (4 + 1) + 0 = 60 and A4 is 69.
// A minus sign is refused like other non-digits, which makes 0 the lowest octave that can be
// written.
int Key(std::string_view text)
{
    const int pc = PitchClass(text);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        throw std::invalid_argument("no octave");
    return 12 * (std::atoi(std::string(text).c_str()) + 1) + pc;
}

// The whole text as a number above 0. The copy gives strtod the terminating zero that a
// string_view lacks, and the end must land on that zero, so 1.5x is refused. Writing !(value > 0)
// turns away NaN along with 0 and negative numbers.
double Number(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != 0 || !(value > 0))
        throw std::invalid_argument("no length");
    return value;
}

// Bar lines count as blanks: they may mark bars for the reader, but are not checked against the
// beats.
std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \n\t|", at);
        if (start == std::string_view::npos)
            break;
        // For the last token find_first_of returns npos, which min turns into the end of the text.
        const size_t end = std::min(text.find_first_of(" \n\t|", start), text.size());
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// "what/length[@velocity]" split into its three pieces.
void SplitToken(std::string_view token, std::string_view& what, double& beats, int& velocity)
{
    // The last slash starts the length, because a chord may hold another for its bass: G/B/3 is
    // G/B for 3 beats. In D5/1.5@90 the slash is at 2 and the @ at 6, leaving the 3 characters
    // between them as the length.
    const size_t slash = token.rfind('/');
    const size_t at = token.find('@');
    if (slash == std::string_view::npos || (at != std::string_view::npos && at < slash))
        throw std::invalid_argument("no length in \"" + std::string(token) + "\"");
    what = token.substr(0, slash);
    const std::string_view length = token.substr(slash + 1, at == std::string_view::npos ? std::string_view::npos : at - slash - 1);
    try {
        beats = Number(length);
        // Without an @ the velocity keeps what the caller put in, the part's own. A fraction is
        // cut off before the clamp; @0 throws in Number.
        if (at != std::string_view::npos)
            velocity = std::clamp(static_cast<int>(Number(token.substr(at + 1))), 1, 127);
    } catch (const std::invalid_argument&) {
        // Number sees just its piece of the token, so its message is replaced by one that shows
        // the whole.
        throw std::invalid_argument("cannot read \"" + std::string(token) + "\"");
    }
}

struct Chord {
    int root = 0; // pitch class
    int bass = 0; // pitch class of the lowest note
    std::vector<int> intervals;
};

// PitchClass strips the root off the name, and what remains must match a quality exactly: Dm7/C
// leaves m7, with root 2 and bass 0. Without a slash the bass is the root.
Chord ReadChord(std::string_view text)
{
    Chord chord;
    const size_t slash = text.find('/');
    std::string_view name = text.substr(0, slash);
    chord.root = PitchClass(name);
    chord.bass = chord.root;
    if (slash != std::string_view::npos) {
        std::string_view bass = text.substr(slash + 1);
        chord.bass = PitchClass(bass);
        if (!bass.empty())
            throw std::invalid_argument("bad bass");
    }
    // Semitones above the root, in rising order. Each entry needs at least three, since the Picked
    // pattern takes the second and third tones by index.
    static const std::vector<std::pair<std::string_view, std::vector<int>>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},      {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},   {"sus2", {0, 2, 7}},  {"dim", {0, 3, 6}},
    };
    for (const auto& [suffix, intervals] : kQualities)
        if (name == suffix)
            chord.intervals = intervals;
    if (chord.intervals.empty())
        throw std::invalid_argument("unknown chord quality");
    return chord;
}

// Patterns shift the velocity for accents, so it is clamped here, where they hand in their notes.
// The key passes unchanged and is clamped in WriteMidi.
void Put(ScorePart& part, double beat, double beats, int key, int velocity)
{
    part.notes.push_back({beat, beats, key, std::clamp(velocity, 1, 127)});
}

// Bars are counted from beat 0 of the score, not from the chord. The small offset catches sums of
// fractions that fall just short: 2.9999999 in 3/4 would otherwise leave a remainder near 3
// instead of near 0.
bool BarStart(double beat, int beatsPerBar) { return std::fmod(beat + 1e-6, beatsPerBar) < 1e-3; }

// Variable-length quantity of a MIDI delta time.
void PutDelta(std::vector<uint8_t>& out, uint32_t value)
{
    // Seven bits go in a byte, and 32 bits need at most five. They are collected lowest first and
    // written in reverse, with the top bit set on all but the last byte out: 500 becomes 0x83
    // 0x74.
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while (value >>= 7)
        bytes[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n > 0)
        out.push_back(bytes[--n]);
}

} // namespace

// Keys joined by + share the token's start, length and velocity; a rest only moves the beat on.
double AddNotes(ScorePart& part, double beat, std::string_view text, int transpose)
{
    for (std::string_view token : Tokens(text)) {
        std::string_view what;
        double beats = 0;
        int velocity = part.velocity;
        SplitToken(token, what, beats, velocity);
        if (what != "r") {
            size_t from = 0;
            // Reaching size() itself lets an empty piece through to Key, which rejects it: A4+
            // throws instead of passing as A4. After the last piece from is size() + 1, which ends
            // the loop.
            while (from <= what.size()) {
                const size_t plus = std::min(what.find('+', from), what.size());
                try {
                    Put(part, beat, beats, Key(what.substr(from, plus - from)) + transpose, velocity);
                } catch (const std::invalid_argument&) {
                    throw std::invalid_argument("cannot read the note \"" + std::string(token) + "\"");
                }
                from = plus + 1;
            }
        }
        beat += beats;
    }
    return beat;
}

// Reads a chord for each token and lets the pattern place its notes between beat and end. There is
// no rest here: r is not a chord name and throws. The loops stop 1e-6 short of end, so that
// rounding in the summed beats does not add a stray note there.
double AddChords(ScorePart& part, double beat, std::string_view text, ChordPattern pattern, int octave, int beatsPerBar)
{
    for (std::string_view token : Tokens(text)) {
        std::string_view what;
        double beats = 0;
        int velocity = part.velocity;
        SplitToken(token, what, beats, velocity);
        Chord chord;
        try {
            chord = ReadChord(what);
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("cannot read the chord \"" + std::string(token) + "\"");
        }
        const int root = 12 * (octave + 1) + chord.root;
        // The bass note at or below the root, in the same octave.
        const int bass = 12 * (octave + 1) + chord.bass - (chord.bass > chord.root ? 12 : 0);
        std::vector<int> tones;
        for (int interval : chord.intervals)
            tones.push_back(root + interval);
        const double end = beat + beats;
        switch (pattern) {
        case ChordPattern::Held:
            for (int key : tones)
                Put(part, beat, beats, key, velocity);
            break;
        case ChordPattern::Rolled: {
            // Up to the octave and back without repeating either end: Dm at octave 4 gives 62 65
            // 69 74 69 65, six eighths that lead into 62 again. Notes ring for 1.5 beats, over the
            // next ones, but stop with the chord.
            std::vector<int> run = tones;
            run.push_back(root + 12);
            for (size_t i = run.size() - 2; i > 0; --i)
                run.push_back(run[i]);
            int step = 0;
            for (double b = beat; b < end - 1e-6; b += 0.5, ++step)
                Put(part, b, std::min(1.5, end - b), run[static_cast<size_t>(step) % run.size()],
                    velocity - (step % 2) * 10);
            break;
        }
        case ChordPattern::Waltz:
            for (double b = beat; b < end - 1e-6; b += 1) {
                // A chord that begins inside a bar gets no bass until the next bar starts.
                if (BarStart(b, beatsPerBar))
                    Put(part, b, std::min(1.0 * beatsPerBar, end - b), bass - 12, velocity + 6);
                else
                    for (int key : tones)
                        Put(part, b, 0.8, key, velocity - 12);
            }
            break;
        case ChordPattern::Picked: {
            // Bass an octave down, third tone, second tone an octave up, third tone: Dm at octave
            // 4 picks 50 69 77 69.
            const int picks[] = {bass - 12, tones[2], tones[1] + 12, tones[2]};
            int step = 0;
            for (double b = beat; b < end - 1e-6; b += 0.5, ++step)
                Put(part, b, std::min(1.0, end - b), picks[step % 4], velocity - (step % 2) * 8);
            break;
        }
        case ChordPattern::Bass: {
            // The chord's fifth, at or just above the bass note.
            int fifth = 12 * octave + (chord.root + 7) % 12;
            while (fifth < bass)
                fifth += 12;
            for (double b = beat; b < end - 1e-6; b += 1) {
                const double inBar = std::fmod(b + 1e-6, beatsPerBar);
                // The chord's first beat sounds its bass even in the middle of a bar, so a change
                // of chord is heard at once. The exact comparison works because b starts as a copy
                // of beat.
                if (b == beat || inBar < 1e-3)
                    Put(part, b, std::min(beatsPerBar == 4 ? 2.0 : 1.0 * beatsPerBar, end - b), bass, velocity);
                else if (beatsPerBar == 4 && std::fabs(inBar - 2) < 1e-3)
                    Put(part, b, std::min(2.0, end - b), fifth, velocity - 8);
            }
            break;
        }
        case ChordPattern::Pulse:
            for (double b = beat; b < end - 1e-6; b += 1)
                Put(part, b, 0.9, bass, velocity - (BarStart(b, beatsPerBar) ? 0 : 10));
            break;
        }
        beat = end;
    }
    return beat;
}

// Needs a start in startMs for each score and a bpm above 0. Parts past the fifteenth are left
// out, as one of the 16 channels is kept for drums.
std::vector<uint8_t> WriteMidi(const std::vector<Score>& scores, const std::vector<int>& startMs, int endMs)
{
    // (tick, order at that tick, bytes): controllers first, then note offs, then note ons.
    std::vector<std::tuple<int, int, std::vector<uint8_t>>> events;
    for (size_t s = 0; s < scores.size(); ++s) {
        const Score& score = scores[s];
        const int start = startMs[s];
        const double msPerBeat = 60000.0 / score.bpm;
        for (int channel = 0; channel < 16; ++channel) {
            const uint8_t cc = static_cast<uint8_t>(0xB0 | channel);
            // Controller 123 ends notes still held and 121 resets the controllers, on all
            // channels, so that nothing of the score before carries over.
            events.push_back({start, 0, {cc, 123, 0}});
            events.push_back({start, 0, {cc, 121, 0}});
        }
        for (size_t p = 0; p < score.parts.size() && p < 15; ++p) {
            const ScorePart& part = score.parts[p];
            const uint8_t channel = static_cast<uint8_t>(p < 9 ? p : p + 1); // 9 is the drum channel
            const uint8_t cc = 0xB0 | channel;
            events.push_back({start, 1, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(part.program & 0x7F)}});
            events.push_back({start, 1, {cc, 7, static_cast<uint8_t>(std::clamp(part.volume, 0, 127))}});
            events.push_back({start, 1, {cc, 10, static_cast<uint8_t>(std::clamp(part.pan, 0, 127))}});
            events.push_back({start, 1, {cc, 91, static_cast<uint8_t>(std::clamp(part.reverb, 0, 127))}});
            events.push_back({start, 1, {cc, 93, 0}});
            for (const ScoreNote& note : part.notes) {
                const int on = start + static_cast<int>(std::lround(note.beat * msPerBeat));
                // The end is rounded from the score's start, so errors do not add up, and lies 1
                // ms early to free the key before a repeat. At 90 bpm a note on beat 1 lasting 1
                // beat runs from 667 to 1332, and the next starts at 1333. The max keeps very
                // short notes at least 1 ms long.
                const int off = std::max(on + 1, start + static_cast<int>(std::lround((note.beat + note.beats) * msPerBeat)) - 1);
                const uint8_t key = static_cast<uint8_t>(std::clamp(note.key, 0, 127));
                events.push_back({off, 2, {static_cast<uint8_t>(0x80 | channel), key, 0}});
                // The velocity must already be in 1..127, as Put leaves it: MIDI reads a note on
                // with velocity 0 as a note off.
                events.push_back({on, 3, {static_cast<uint8_t>(0x90 | channel), key, static_cast<uint8_t>(note.velocity)}});
            }
        }
    }
    // Events of equal tick and order keep the sequence they were added in, which stable_sort
    // guarantees. Rising ticks also keep the unsigned deltas below from wrapping.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });

    std::vector<uint8_t> track;
    // 500 ticks a quarter note at 500000 microseconds a quarter note: a tick is a millisecond.
    PutDelta(track, 0);
    track.insert(track.end(), {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});
    int now = 0;
    for (const auto& [tick, order, bytes] : events) {
        PutDelta(track, static_cast<uint32_t>(tick - now));
        track.insert(track.end(), bytes.begin(), bytes.end());
        now = tick;
    }
    // The end of the track waits until endMs, or follows the last event at once if that is later.
    PutDelta(track, static_cast<uint32_t>(std::max(0, endMs - now)));
    track.insert(track.end(), {0xFF, 0x2F, 0});

    // A header of 6 bytes: format 0, one track, 0x01F4 = 500 ticks a quarter note. The track's
    // length follows its tag, high byte first, which is why the track is built before the file.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xF4};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    for (int shift : {24, 16, 8, 0})
        file.push_back(static_cast<uint8_t>(track.size() >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

} // namespace qg::tools
