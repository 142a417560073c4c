#pragma once
// Makes the demo sounds: simple tones and noises as 16-bit PCM, written as WAV or encoded as Ogg
// Vorbis. Used by the make_sounds tool and by tests that need real sound files.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qg::tools {

// Interleaved 16-bit frames of `channels` channels at `rate`.
struct Pcm {
    int channels = 2;
    int rate = 44100;
    std::vector<int16_t> values;
    size_t Frames() const { return values.size() / channels; }
};

// A sine of freq Hz, ms long, peak amplitude (0..32767), with short linear fades at both ends
// (fadeMs, 0 for none) so it starts and stops without a click.
Pcm Tone(double freq, int ms, int amplitude, int channels = 2, int rate = 44100, int fadeMs = 10);
// White noise from a fixed seed, low-passed by a one-pole filter (0 < smooth < 1, larger is darker).
Pcm Noise(int ms, int amplitude, uint32_t seed, double smooth, int channels = 2, int rate = 44100);
// The sum of two sounds of the same layout, clipped; the shorter is padded with silence.
Pcm Mixed(const Pcm& a, const Pcm& b);
// b after a.
Pcm Joined(const Pcm& a, const Pcm& b);

// A sine gliding from fromHz to toHz over ms (a chirp), with fades as Tone.
Pcm Sweep(double fromHz, double toHz, int ms, int amplitude, int channels = 1, int rate = 22050, int fadeMs = 5);
// A note with overtones (weights of the 2nd, 3rd... harmonics), plucked: a short attack, then
// an exponential decay with the given time constant (0: held, with Tone's fades).
Pcm Note(double freq, int ms, int amplitude, const std::vector<double>& overtones, int decayMs, int channels = 1,
         int rate = 22050);
// The sound scaled by gain (clipped).
Pcm Scaled(const Pcm& pcm, double gain);
// b mixed into a from atMs on; a grows when b runs past its end. Same layout.
Pcm MixedAt(const Pcm& a, const Pcm& b, int atMs);
// Silence of ms.
Pcm Silence(int ms, int channels = 1, int rate = 22050);
// Amplitude follows 1 - depth + depth * (0.5 + 0.5 sin) at periodMs: swells and breaths.
Pcm Swelling(const Pcm& pcm, int periodMs, double depth, double phase = 0);

std::vector<uint8_t> EncodeWav(const Pcm& pcm);
// A 16-bit PCM WAV file (as the synthesizer and the speech engine write them); false for any
// other kind or a damaged file.
bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm& pcm);
// Ogg Vorbis at the given quality (-0.1..1); empty on failure.
std::vector<uint8_t> EncodeOgg(const Pcm& pcm, float quality = 0.3f);

} // namespace qg::tools
