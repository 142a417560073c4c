/*
 * Turns a table of styles, with their tunes and chords written as text, into scores for the music
 * renderer. A request for a group finds its style by lower-cased name; each of the style's
 * arrangements is then laid out theme after theme along one beat line, with one score part per
 * player, and its velocities are varied at the end. Pads and the two looping themes are built
 * beside these. The random seeds are constants, so varying one track does not depend on which
 * others were made.
 */
#include "tools/sounds/DemoMusic.h"

#include <algorithm>
#include <cmath>

#include "tools/Dice.h"

namespace qg::tools {
namespace {

// General MIDI programs, counted from 0.
enum Program {
    Harpsichord = 6, Celesta = 8, MusicBox = 10, Vibraphone = 11, Marimba = 12, Accordion = 21,
    NylonGuitar = 24, SteelGuitar = 25, AcousticBass = 32, Violin = 40, Cello = 42, Contrabass = 43,
    Pizzicato = 45, Harp = 46, Timpani = 47, Strings = 48, SlowStrings = 49, Choir = 52, Trumpet = 56,
    FrenchHorn = 60, Oboe = 68, Bassoon = 70, Clarinet = 71, Flute = 73, WarmPad = 89,
};

// Both strings list items with their length in beats after the last slash, so G/B/4 lasts four
// beats. Melody and chords of a theme must add up to the same length, because the melody alone
// decides where the next theme starts.
struct Theme {
    const char* melody;
    const char* chords;
};

// An instrument of an arrangement: its program, loudness (0..127), place (0 left .. 127 right)
// and, for a melody, how far it is moved (semitones); program -1 leaves the part out.
struct Player {
    // An empty {} in the tables keeps this -1 and so drops the player; {Harp, 78, 44} sets
    // program, volume and pan and leaves the transposition at 0.
    int program = -1;
    int volume = 100;
    int pan = 64;
    int transpose = 0;
};

struct Arrangement {
    const char* sections; // "AB": theme A, then B
    double tempo;         // against the style's
    Player lead;
    Player second;        // doubles the melody (an octave off, as transpose says)
    Player chords;
    ChordPattern pattern;
    int chordOctave;
    Player bass;
    ChordPattern bassPattern;
    Player held;          // the chords held softly under everything
};

struct Style {
    const char* name;
    double bpm;
    int beatsPerBar;
    Theme a, b;
    Theme ending;  // after the last section, so a track comes to rest on its key
    const char* pad; // the tonic's open fifths the pad holds, 8 beats each
    // Fill in all four: DemoMusicPieces arranges each of them, and an omitted one would have null
    // sections, which Arranged reads.
    Arrangement tracks[4];
};

// Mystery: the manor itself, calm and curious (D minor, a slow three). Adventure: brisk (E
// minor). Travel: the garden room and the lake, light and outdoors (G major). Regal: the
// clock gallery and the study, stately (C major).
const Style kStyles[] = {
    {"MYSTERY", 76, 3,
     {"A4/1 D5/1 E5/1 | F5/2 E5/1 | D5/1 C5/1 Bb4/1 | A4/3 | A4/1 D5/1 F5/1 | A5/2 G5/1 | F5/1 E5/1 D5/0.5 E5/0.5 | D5/3",
      "Dm/3 Bb/3 Gm/3 A/3 Dm/3 F/3 Gm/1.5 A/1.5 Dm/3"},
     {"C5/1 F5/1 A5/1 | G5/2 E5/1 | F5/1 D5/1 A4/1 | Bb4/2 D5/1 | G4/1 Bb4/1 D5/1 | C#5/2 E5/1 | F5/1.5 E5/0.5 D5/1 | C#5/2 A4/1",
      "F/3 C/3 Dm/3 Bb/3 Gm/3 A/3 Dm/3 A/3"},
     {"D5/6", "Dm/6"},
     "D3+A3+D4/8 D3+A3+A4/8",
     {{"AB", 1.0, {Celesta, 100}, {}, {Harp, 78, 44}, ChordPattern::Rolled, 3, {Cello, 70, 80}, ChordPattern::Bass, {Strings, 46}},
      {"BA", 0.95, {Clarinet, 96, 70}, {}, {Pizzicato, 72, 40}, ChordPattern::Waltz, 4, {}, ChordPattern::Bass, {SlowStrings, 50}},
      {"AB", 0.92, {Flute, 92, 60}, {Celesta, 60, 80, 12}, {Harp, 74, 40}, ChordPattern::Picked, 3, {Cello, 66, 84}, ChordPattern::Bass, {}},
      {"BA", 0.9, {Cello, 100, 56, -12}, {}, {Harp, 76, 76}, ChordPattern::Rolled, 4, {Contrabass, 60}, ChordPattern::Bass, {SlowStrings, 44}}}},
    {"ADVENTURE", 112, 4,
     {"E5/0.5 E5/0.5 G5/0.5 B5/0.5 A5/1 G5/1 | E5/2 G5/1 E5/1 | D5/0.5 D5/0.5 G5/0.5 B5/0.5 D6/1 B5/1 | A5/3 r/1 | "
      "E5/0.5 G5/0.5 B5/1 E6/1 D6/1 | C6/1 B5/1 G5/1 E5/1 | C5/1 E5/1 D#5/1 F#5/1 | E5/3 r/1",
      "Em/4 C/4 G/4 D/4 Em/4 C/4 Am/2 B/2 Em/4"},
     {"A5/1.5 G5/0.5 E5/1 C5/1 | D5/1.5 E5/0.5 F#5/2 | G5/1 B5/1 D6/1 B5/1 | G5/3 r/1 | A5/1 C6/1 B5/1 A5/1 | F#5/2 D#5/2 | "
      "E5/1 G5/1 B5/1 G5/1 | F#5/3 r/1",
      "Am/4 D/4 G/4 Em/4 Am/4 B/4 Em/4 B/4"},
     {"E5/8", "Em/8"},
     "E3+B3+E4/8 E3+B3+B4/8",
     {{"AB", 1.0, {Violin, 96}, {}, {Marimba, 80, 44}, ChordPattern::Picked, 3, {Pizzicato, 80, 80}, ChordPattern::Pulse, {Strings, 44}},
      {"BA", 0.96, {Oboe, 96, 70}, {}, {Pizzicato, 74, 40}, ChordPattern::Rolled, 4, {Contrabass, 74}, ChordPattern::Bass, {}},
      {"AB", 0.93, {Trumpet, 84, 60}, {}, {Strings, 64, 80}, ChordPattern::Held, 3, {Timpani, 70}, ChordPattern::Bass, {}},
      {"BA", 1.04, {Flute, 94, 64}, {Violin, 58, 84, -12}, {Marimba, 76, 40}, ChordPattern::Rolled, 4, {Pizzicato, 76}, ChordPattern::Pulse, {}}}},
    {"TRAVEL", 96, 4,
     {"D5/1.5 B4/0.5 G4/1 B4/1 | E5/2 D5/1 B4/1 | C5/1.5 E5/0.5 G5/1 E5/1 | D5/3 r/1 | D5/1.5 B4/0.5 D5/1 G5/1 | "
      "F#5/2 D5/1 B4/1 | C5/1 E5/1 D5/1 A4/1 | G4/3 r/1",
      "G/4 Em/4 C/4 D/4 G/4 Bm/4 C/2 D/2 G/4"},
     {"E5/1 G5/1 E5/1 C5/1 | D5/2 B4/2 | C5/1 E5/1 A5/1.5 G5/0.5 | G5/2 E5/2 | E5/1 G5/1 C6/1 B5/0.5 A5/0.5 | B5/2 G5/2 | "
      "A5/1 G5/1 E5/1 C#5/1 | D5/3 r/1",
      "C/4 G/4 Am/4 Em/4 C/4 G/4 A7/4 D/4"},
     {"G5/8", "G/8"},
     "G2+D3+G3/8 G2+D3+D4/8",
     {{"AB", 1.0, {Flute, 98}, {}, {NylonGuitar, 84, 44}, ChordPattern::Picked, 3, {AcousticBass, 76, 70}, ChordPattern::Bass, {Strings, 40}},
      {"BA", 0.94, {Oboe, 94, 60}, {}, {Harp, 78, 80}, ChordPattern::Rolled, 3, {AcousticBass, 72}, ChordPattern::Bass, {}},
      {"AB", 0.9, {Clarinet, 94, 70}, {}, {Pizzicato, 74, 40}, ChordPattern::Rolled, 4, {Contrabass, 70}, ChordPattern::Bass, {SlowStrings, 44}},
      {"BA", 0.97, {Accordion, 80, 56}, {}, {SteelGuitar, 80, 80}, ChordPattern::Picked, 3, {AcousticBass, 76}, ChordPattern::Bass, {}}}},
    {"REGAL", 80, 4,
     {"G4/1.5 C5/0.5 E5/1 G5/1 | D5/2 B4/1 G4/1 | A4/1 C5/1 E5/1.5 D5/0.5 | C5/3 r/1 | E5/1.5 F5/0.5 G5/1 C6/1 | "
      "A5/1 F5/1 D5/1 B4/1 | C5/1 E5/1 G5/1 E5/1 | D5/3 r/1",
      "C/4 G/B/4 Am/4 F/4 C/4 F/2 G/2 C/4 G/4"},
     {"E5/1 A5/1 G5/1 E5/1 | G5/2 B4/2 | C5/1 F5/1 A5/1.5 G5/0.5 | G5/2 E5/2 | F5/1 D5/1 A5/1 F5/1 | G5/1.5 F5/0.5 D5/1 B4/1 | "
      "C5/2 E5/1 G5/1 | C6/3 r/1",
      "Am/4 Em/4 F/4 C/4 Dm/4 G/4 C/4 C/4"},
     {"C5/8", "C/8"},
     "C3+G3+C4/8 C3+G3+G4/8",
     {{"AB", 1.0, {FrenchHorn, 96}, {}, {Strings, 70, 44}, ChordPattern::Held, 3, {Contrabass, 76, 76}, ChordPattern::Bass, {}},
      {"BA", 0.95, {Trumpet, 80, 64}, {}, {Harpsichord, 72, 40}, ChordPattern::Rolled, 3, {Cello, 72, 84}, ChordPattern::Bass, {Strings, 50}},
      {"AB", 0.92, {Oboe, 94, 60}, {}, {Harpsichord, 70, 80}, ChordPattern::Picked, 3, {Bassoon, 70, 50}, ChordPattern::Bass, {}},
      {"BA", 0.9, {Strings, 96}, {Choir, 60, 64, -12}, {Harp, 74, 40}, ChordPattern::Rolled, 3, {Contrabass, 72}, ChordPattern::Bass, {}}}},
};

// The transposition is not carried over, as a part has no use for it here; Arranged gives it to
// AddNotes while the notes are written.
ScorePart PartFor(const Player& player)
{
    ScorePart part;
    part.program = player.program;
    part.volume = player.volume;
    part.pan = player.pan;
    part.reverb = 56;
    return part;
}

// A player's touch: every note a little louder or softer, a bar's first beat leaning in.
void Humanise(ScorePart& part, int beatsPerBar, uint32_t seed)
{
    Dice dice(seed);
    for (ScoreNote& note : part.notes) {
        // The small offset catches beats that rounding left just short of a bar line: in three,
        // 5.9999999 would otherwise leave nearly 3 instead of nearly 0.
        const bool downbeat = std::fmod(note.beat + 1e-6, beatsPerBar) < 1e-3;
        // Taking 5 off centres the roll: velocity 64 with a roll of 10 on a downbeat becomes 64 +
        // 10 - 5 + 8 = 77. The floor is 1 because MIDI reads a note-on with velocity 0 as a
        // note-off.
        note.velocity = std::clamp(note.velocity + dice.Below(11) - 5 + (downbeat ? 8 : 0), 1, 127);
    }
}

Score Arranged(const Style& style, const Arrangement& arrangement, bool withEnding, uint32_t seed)
{
    Score score;
    score.bpm = style.bpm * arrangement.tempo;
    std::vector<std::pair<const Player*, ScorePart>> parts;
    // The order here is the order of the score's parts and of their seeds. Each pointer stays with
    // its part, since the loop below tells the roles apart by address.
    for (const Player* player : {&arrangement.lead, &arrangement.second, &arrangement.chords, &arrangement.bass, &arrangement.held})
        if (player->program >= 0)
            parts.push_back({player, PartFor(*player)});
    double beat = 0;
    std::vector<const Theme*> themes;
    for (const char* s = arrangement.sections; *s; ++s)
        themes.push_back(*s == 'A' ? &style.a : &style.b);
    if (withEnding)
        themes.push_back(&style.ending);
    for (const Theme* theme : themes) {
        // Only the melody players move this on, so an arrangement needs a lead or a second;
        // without either, its themes would all start on the same beat.
        double end = beat;
        for (auto& [player, part] : parts) {
            // Chords and bass follow the theme's chord line instead. In the ending the chords are
            // held whatever the arrangement's pattern, while the bass keeps its own.
            if (player == &arrangement.lead || player == &arrangement.second)
                end = AddNotes(part, beat, theme->melody, player->transpose);
            else if (player == &arrangement.chords)
                AddChords(part, beat, theme->chords, theme == &style.ending ? ChordPattern::Held : arrangement.pattern,
                          arrangement.chordOctave, style.beatsPerBar);
            else if (player == &arrangement.bass)
                AddChords(part, beat, theme->chords, arrangement.bassPattern, 2, style.beatsPerBar);
            else
                AddChords(part, beat, theme->chords, ChordPattern::Held, 3, style.beatsPerBar);
        }
        beat = end;
    }
    // The written length, without the ringing of the last notes: MYSTERY's first track has 24 + 24
    // + 6 = 54 beats.
    score.beats = beat;
    for (auto& [player, part] : parts) {
        Humanise(part, style.beatsPerBar, seed++);
        score.parts.push_back(std::move(part));
    }
    return score;
}

Score Pad(const Style& style)
{
    Score score;
    // One beat is one second, so the two chords of 8 beats make a pad of 16 seconds.
    score.bpm = 60;
    ScorePart warm = PartFor({WarmPad, 84});
    ScorePart strings = PartFor({SlowStrings, 70});
    // Set by hand and not passed through Humanise, so the pad stays even.
    warm.velocity = strings.velocity = 64;
    score.beats = AddNotes(warm, 0, style.pad);
    AddNotes(strings, 0, style.pad);
    score.parts = {warm, strings};
    return score;
}

} // namespace

std::vector<std::string> DemoMusicGroups() { return {"mystery", "adventure", "travel", "regal", "themes"}; }

std::vector<MusicPiece> DemoMusicPieces(const std::string& group)
{
    std::vector<MusicPiece> pieces;
    // Arranged uses up one seed per part, five at most, so steps of 10 keep the tracks apart: the
    // first takes 500 to 504 at most, the second starts at 510.
    uint32_t seed = 500;
    for (const Style& style : kStyles) {
        std::string name = style.name;
        // The unsigned char matters: tolower is undefined for negative values other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name != group)
            continue;
        for (int t = 0; t < 4; ++t)
            pieces.push_back({std::string("MUSIC_") + style.name + "_" + std::to_string(t + 1),
                              Arranged(style, style.tracks[t], true, seed + 10 * static_cast<uint32_t>(t)), false});
        // The sound builder recognises pads by the _PAD ending and gives them a lower level, so
        // the suffix must stay.
        pieces.push_back({std::string("MUSIC_") + style.name + "_PAD", Pad(style), true});
    }
    if (group == "themes") {
        // The main menu: the manor's two themes on a music box over a harp, as a loop.
        const Style& manor = kStyles[0];
        // Arranged multiplies by the style's own tempo, so dividing by it here gives exactly the
        // tempo wanted, 72 beats a minute. The style is picked by its place in the table, which
        // therefore must not be reordered.
        const Arrangement menu = {"AB", 72.0 / manor.bpm, {MusicBox, 100}, {}, {Harp, 70, 44}, ChordPattern::Rolled, 3,
                                  {Cello, 54, 80}, ChordPattern::Bass, {Strings, 42}};
        // No ending: the loop must run from the last bar straight back into the first.
        pieces.push_back({"MUSIC_MAINMENU", Arranged(manor, menu, false, 700), true});
        // The credits: the gallery's themes for the whole band, as a loop.
        const Style& gallery = kStyles[3];
        const Arrangement credits = {"AB", 84.0 / gallery.bpm, {FrenchHorn, 100}, {Strings, 70, 64, -12}, {Harp, 74, 40},
                                     ChordPattern::Rolled, 4, {Contrabass, 76, 76}, ChordPattern::Bass, {Strings, 50}};
        pieces.push_back({"MUSIC_STORY_CREDITS", Arranged(gallery, credits, false, 800), true});
    }
    // Empty for an unknown group, which MakeDemoSounds relies on to reject the name.
    return pieces;
}

} // namespace qg::tools
