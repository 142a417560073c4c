// Scores as they are written: notes and chords read into the right keys and beats, a mistake
// named, and the MIDI file timing each note to the millisecond.
#include "tools/sounds/Score.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/sounds/Mastering.h"

namespace {

using qg::tools::ChordPattern;
using qg::tools::ScoreNote;
using qg::tools::ScorePart;

TEST(Score, NotesAndChordsReadIntoKeysAndBeats)
{
    struct Case {
        const char* text;
        bool chords;
        ChordPattern pattern;
        std::vector<ScoreNote> notes;
        double end;
    } cases[] = {
        {"C4/1 r/0.5 A4+C#5/1.5@90", false, ChordPattern::Held, {{0, 1, 60, 80}, {1.5, 1.5, 69, 90}, {1.5, 1.5, 73, 90}}, 3},
        {"Bb3/2", false, ChordPattern::Held, {{0, 2, 58, 80}}, 2},
        {"Dm/3", true, ChordPattern::Held, {{0, 3, 50, 80}, {0, 3, 53, 80}, {0, 3, 57, 80}}, 3},
        {"G/B/4", true, ChordPattern::Bass, {{0, 2, 35, 80}, {2, 2, 38, 72}}, 4},
        {"C/3", true, ChordPattern::Waltz, {{0, 3, 36, 86}, {1, 0.8, 48, 68}, {1, 0.8, 52, 68}, {1, 0.8, 55, 68},
                                            {2, 0.8, 48, 68}, {2, 0.8, 52, 68}, {2, 0.8, 55, 68}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScorePart part;
        const double end = c.chords ? qg::tools::AddChords(part, 0, c.text, c.pattern, c.pattern == ChordPattern::Bass ? 2 : 3, c.pattern == ChordPattern::Waltz ? 3 : 4)
                                    : qg::tools::AddNotes(part, 0, c.text);
        EXPECT_EQ(end, c.end);
        ASSERT_EQ(part.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(part.notes[i].beat, c.notes[i].beat) << i;
            EXPECT_EQ(part.notes[i].beats, c.notes[i].beats) << i;
            EXPECT_EQ(part.notes[i].key, c.notes[i].key) << i;
            EXPECT_EQ(part.notes[i].velocity, c.notes[i].velocity) << i;
        }
    }
    for (const char* bad : {"C4", "H4/1", "C/1", "C4/x", "Cq/2"}) {
        ScorePart part;
        EXPECT_THROW(qg::tools::AddNotes(part, 0, bad), std::invalid_argument) << bad;
    }
    ScorePart part;
    EXPECT_THROW(qg::tools::AddChords(part, 0, "Cx/4", ChordPattern::Held, 3, 4), std::invalid_argument);
}

// A note on beat 1 at 120 beats a minute, in a score that starts at 1000 ms, sounds at 1500 ms.
TEST(Score, TheMidiFileTimesNotesInMilliseconds)
{
    qg::tools::Score score;
    score.bpm = 120;
    score.beats = 2;
    score.parts.push_back({});
    qg::tools::AddNotes(score.parts[0], 1, "E4/1");
    const std::vector<uint8_t> midi = qg::tools::WriteMidi({score}, {1000}, 3000);
    ASSERT_GT(midi.size(), 22u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    // Walk the track's events, adding up the delta times, to the note on.
    size_t at = 22;
    uint32_t tick = 0;
    bool found = false;
    while (at < midi.size() && !found) {
        uint32_t delta = 0;
        while (midi[at] & 0x80)
            delta = delta << 7 | (midi[at++] & 0x7F);
        delta = delta << 7 | midi[at++];
        tick += delta;
        const uint8_t status = midi[at];
        if (status == 0xFF) {
            at += 3 + midi[at + 2];
        } else if ((status & 0xF0) == 0xC0) {
            at += 2;
        } else {
            found = (status & 0xF0) == 0x90 && midi[at + 1] == 64;
            at += 3;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(tick, 1500u);
}

// A loop cut from a render joins without a click only when what rings past its end is laid
// over its start.
TEST(Score, AFoldedLoopJoinsWhereACutOneClicks)
{
    // A held tone that keeps sounding a quarter second past the loop's second, as a release does.
    const qg::tools::Pcm render = qg::tools::Tone(440, 1250, 8000, 2, 44100, 0);
    const qg::tools::Pcm folded = qg::tools::FoldedLoop(qg::tools::Scaled(render, 0.5), 44100);
    EXPECT_EQ(folded.Frames(), 44100u);
    const qg::tools::Pcm cut = qg::tools::Cut(render, 0, 44100 - 25);
    EXPECT_LE(qg::tools::MeasureSeam(folded).stepRatio, 1.0);
    EXPECT_GT(qg::tools::MeasureSeam(cut).stepRatio, 1.0);
}

} // namespace
