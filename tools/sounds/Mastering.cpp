/*
 * Measures and reshapes 16-bit PCM: its level, peak, spectrum, length, channel layout and the join
 * of a loop. Each public function leaves its input as it was and returns a new sound or a
 * measurement, so results can be passed from one to the next. Samples are interleaved, so a
 * position in frames is multiplied by the channel count to reach a value. Computed samples go back
 * to 16 bits through Clip.
 */
#include "tools/sounds/Mastering.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qg::tools {
namespace {

// Rounds to the nearest value and holds it at the 16-bit limits; a plain cast could wrap a loud
// peak to the opposite sign.
int16_t Clip(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); }

// Zero has no logarithm, so silence becomes -200 dB, the floor that Normalised tests for.
double Db(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -200; }

// Mean square of each window of `frames` frames.
std::vector<double> WindowPowers(const Pcm& pcm, size_t frames)
{
    std::vector<double> powers;
    const size_t channels = static_cast<size_t>(pcm.channels);
    for (size_t at = 0; at < pcm.Frames(); at += frames) {
        const size_t end = std::min(pcm.Frames(), at + frames);
        double sum = 0;
        for (size_t i = at * channels; i < end * channels; ++i)
            sum += static_cast<double>(pcm.values[i]) * pcm.values[i];
        // The last window can be shorter than the rest, so it is divided by the values it really
        // holds.
        powers.push_back(sum / static_cast<double>((end - at) * channels));
    }
    return powers;
}

double RmsOfFrames(const Pcm& pcm, size_t from, size_t count)
{
    const Pcm part = Cut(pcm, from, count);
    double sum = 0;
    for (int16_t v : part.values)
        sum += static_cast<double>(v) * v;
    return part.values.empty() ? 0 : std::sqrt(sum / static_cast<double>(part.values.size()));
}

// The biquad of the usual cookbook form (Butterworth Q), run over every channel.
Pcm Filtered(const Pcm& pcm, double hz, bool low)
{
    // The cutoff stays below half the sample rate, where the formula breaks down: at 44100 Hz it
    // is at most 19845 Hz.
    const double w = 2 * M_PI * std::min(hz, pcm.rate * 0.45) / pcm.rate;
    const double alpha = std::sin(w) / (2 * M_SQRT1_2), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (low ? (1 - c) / 2 : (1 + c) / 2) / a0, b1 = (low ? 1 - c : -(1 + c)) / a0, b2 = b0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    Pcm out = pcm;
    for (int ch = 0; ch < pcm.channels; ++ch) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t f = 0; f < pcm.Frames(); ++f) {
            const size_t i = f * pcm.channels + ch;
            const double x = pcm.values[i];
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The unrounded y is fed back, so the rounding and clipping of the output never enter
            // the filter's memory.
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            out.values[i] = Clip(y);
        }
    }
    return out;
}

} // namespace

// Measures in windows of 50 ms and leaves out those more than 30 dB under the loudest, so pauses
// in a sound do not pull its level down.
double SoundingLevelDb(const Pcm& pcm)
{
    const std::vector<double> powers = WindowPowers(pcm, static_cast<size_t>(pcm.rate / 20));
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0)
        return -200;
    double sum = 0;
    int count = 0;
    for (double p : powers)
        if (p >= loudest / 1000) { // 30 dB
            sum += p;
            ++count;
        }
    return Db(std::sqrt(sum / count) / 32768.0);
}

int PeakOf(const Pcm& pcm)
{
    int peak = 0;
    for (int16_t v : pcm.values)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

Pcm Normalised(const Pcm& pcm, double levelDb, double ceilingDb)
{
    const double level = SoundingLevelDb(pcm);
    const int peak = PeakOf(pcm);
    if (level <= -200 || peak == 0)
        return pcm;
    // The smaller gain wins, so the ceiling comes before the level. From -30 dB to -20 dB asks for
    // a gain of 3.16, but a peak of 16384 under a -1 dB ceiling allows only 1.78, and the sound
    // ends near -25 dB.
    const double gain = std::min(std::pow(10, (levelDb - level) / 20), std::pow(10, ceilingDb / 20) * 32767.0 / peak);
    Pcm out = pcm;
    for (int16_t& v : out.values)
        v = Clip(v * gain);
    return out;
}

Pcm FoldedLoop(const Pcm& render, size_t loopFrames)
{
    const size_t channels = static_cast<size_t>(render.channels);
    loopFrames = std::min(loopFrames, render.Frames());
    Pcm out{render.channels, render.rate, {}};
    std::vector<double> sum(loopFrames * channels, 0.0);
    // What rings past the loop's end is added to its beginning: with a loop of 100 frames, frames
    // 100 to 129 of the render land on 0 to 29. The sum's size is a multiple of the channel count,
    // so channels do not mix.
    for (size_t i = 0; i < render.values.size(); ++i)
        sum[i % sum.size()] += render.values[i];
    out.values.reserve(sum.size());
    for (double v : sum)
        out.values.push_back(Clip(v));
    return out;
}

Pcm Cut(const Pcm& pcm, size_t from, size_t count)
{
    Pcm out{pcm.channels, pcm.rate, {}};
    from = std::min(from, pcm.Frames());
    // Needs from already limited, or the unsigned subtraction could wrap. A start past the end
    // gives an empty sound.
    count = std::min(count, pcm.Frames() - from);
    const size_t channels = static_cast<size_t>(pcm.channels);
    out.values.assign(pcm.values.begin() + static_cast<std::ptrdiff_t>(from * channels),
                      pcm.values.begin() + static_cast<std::ptrdiff_t>((from + count) * channels));
    return out;
}

Pcm Trimmed(const Pcm& pcm, int threshold)
{
    const size_t channels = static_cast<size_t>(pcm.channels);
    auto loud = [&](size_t frame) {
        for (size_t c = 0; c < channels; ++c)
            if (std::abs(static_cast<int>(pcm.values[frame * channels + c])) > threshold)
                return true;
        return false;
    };
    // Only the ends are trimmed; quiet stretches inside stay. If no frame is loud, first reaches
    // last and the result is empty.
    size_t first = 0, last = pcm.Frames();
    while (first < last && !loud(first))
        ++first;
    while (last > first && !loud(last - 1))
        --last;
    return Cut(pcm, first, last - first);
}

Pcm FadedOut(const Pcm& pcm, int ms)
{
    Pcm out = pcm;
    const size_t frames = std::min(out.Frames(), static_cast<size_t>(ms) * static_cast<size_t>(pcm.rate) / 1000);
    const size_t start = out.Frames() - frames;
    for (size_t f = start; f < out.Frames(); ++f) {
        // The gain falls from just under 1 to just above 0 and is then squared. Over 99 frames g
        // runs from 0.99 to 0.01, so the last frame keeps 0.0001 of its value.
        const double g = static_cast<double>(out.Frames() - f) / static_cast<double>(frames + 1);
        for (int c = 0; c < out.channels; ++c)
            out.values[f * out.channels + c] = Clip(out.values[f * out.channels + c] * g * g);
    }
    return out;
}

Pcm Mono(const Pcm& pcm)
{
    if (pcm.channels == 1)
        return pcm;
    Pcm out{1, pcm.rate, {}};
    for (size_t f = 0; f < pcm.Frames(); ++f) {
        double sum = 0;
        for (int c = 0; c < pcm.channels; ++c)
            sum += pcm.values[f * pcm.channels + c];
        // The average, unlike the sum, cannot exceed the 16-bit range.
        out.values.push_back(Clip(sum / pcm.channels));
    }
    return out;
}

Pcm Stereo(const Pcm& pcm)
{
    if (pcm.channels == 2)
        return pcm;
    const Pcm mono = Mono(pcm);
    Pcm out{2, pcm.rate, {}};
    for (int16_t v : mono.values)
        out.values.insert(out.values.end(), {v, v});
    return out;
}

Pcm LowPassed(const Pcm& pcm, double hz) { return Filtered(pcm, hz, true); }
Pcm HighPassed(const Pcm& pcm, double hz) { return Filtered(pcm, hz, false); }

Seam MeasureSeam(const Pcm& pcm)
{
    Seam seam;
    const size_t frames = pcm.Frames(), channels = static_cast<size_t>(pcm.channels);
    if (frames < 2)
        return seam;
    std::vector<int> steps;
    steps.reserve(pcm.values.size());
    for (size_t i = channels; i < pcm.values.size(); ++i)
        steps.push_back(std::abs(pcm.values[i] - pcm.values[i - channels]));
    // The 99.99th percentile: a click stands out from all but the rarest steps of the sound.
    const size_t rank = steps.size() - 1 - steps.size() / 10000;
    // Of 100000 steps this picks the one with ten ranked above it; with fewer than 10000 it is the
    // largest.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(rank), steps.end());
    // The floor of 16 keeps a tiny jump in a nearly silent sound from giving a huge ratio.
    const double typical = std::max(16, steps[rank]);
    int jump = 0;
    for (size_t c = 0; c < channels; ++c)
        jump = std::max(jump, std::abs(pcm.values[c] - pcm.values[(frames - 1) * channels + c]));
    seam.stepRatio = jump / typical;
    const size_t window = static_cast<size_t>(pcm.rate / 4);
    // A sound no longer than the quarter-second window is measured whole both times, which gives a
    // change of 0 dB.
    const double before = RmsOfFrames(pcm, frames > window ? frames - window : 0, window);
    const double after = RmsOfFrames(pcm, 0, window);
    seam.levelChangeDb = std::fabs(Db(std::max(after, 1.0) / std::max(before, 1.0)));
    return seam;
}

} // namespace qg::tools
