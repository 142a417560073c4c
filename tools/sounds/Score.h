#pragma once
// Music as a score: parts of notes on General MIDI instruments, written down in a small text
// form and rendered by a synthesizer from a Standard MIDI File.
//
// Notes: "D5/1.5" is D in the fifth octave (middle C is C4) held 1.5 beats; "A4+C5/2" sounds
// both; "r/1" rests; "@90" after the length sets the loudness (1..127, else the part's).
// Chords: "Dm/3" is a D minor chord for 3 beats; qualities m, 7, m7, maj7, sus4, dim, and a bass
// after a slash ("G/B"). A pattern spreads each chord over its beats.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qg::tools {

struct ScoreNote {
    double beat = 0;
    double beats = 1;
    int key = 60;
    int velocity = 80;
};

struct ScorePart {
    int program = 0; // General MIDI program, 0..127
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int velocity = 80;
    std::vector<ScoreNote> notes;
};

struct Score {
    double bpm = 90;
    double beats = 0; // the piece's length; a loop repeats after exactly this many beats
    std::vector<ScorePart> parts;
    double Seconds() const { return beats * 60.0 / bpm; }
};

// How a chord is spread over its beats.
enum class ChordPattern {
    Held,    // the chord held for its length
    Rolled,  // broken upwards and back in eighths
    Waltz,   // bass on the first beat, the chord on the others
    Picked,  // low, high, middle, high in eighths
    Bass,    // the bass note on the bar's first beat and, in 4/4, the fifth on its third
    Pulse,   // the bass note on every beat
};

// Appends the notes written in text from beat on; the beat after the last. Throws
// std::invalid_argument naming the token it cannot read.
double AddNotes(ScorePart& part, double beat, std::string_view text, int transpose = 0);
// Appends chords in the pattern, around octave (the chord's root in it), with beatsPerBar
// telling the pattern where bars begin. The beat after the last chord.
double AddChords(ScorePart& part, double beat, std::string_view text, ChordPattern pattern, int octave,
                 int beatsPerBar);

// One MIDI file (format 0, a millisecond a tick) holding the scores one after another, each
// starting at the matching whole millisecond of startMs on fresh controllers.
std::vector<uint8_t> WriteMidi(const std::vector<Score>& scores, const std::vector<int>& startMs, int endMs);

} // namespace qg::tools
