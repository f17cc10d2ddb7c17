/*
 * Computes a recipe's sample as the sum of its layers. Synthesise first settles the rate, the
 * frequency ceiling and the length, then adds each layer as filtered noise or as a sum of
 * partials, weighted by level and envelope, and last scales the mix to 8 bits. In a looped sample
 * the tones have whole cycles and time stands still, so they join at the seam; a sample without a
 * loop fades out instead.
 */
#include "tools/module/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace score {
namespace {

constexpr double OwnNyquistShare = 0.45; // partials stay below the sample's own Nyquist too
constexpr double RolloffStart = 0.7;     // partials fade out from here to the ceiling
constexpr double NoiseEdge = 0.8;        // noise passes up to here, then falls 48 dB an octave
constexpr double EndFadeMs = 3;          // a sample that plays once ends in silence
constexpr double FullScale = 127;
constexpr double ButterworthQ = std::numbers::sqrt2 / 2;
constexpr double TwoPi = 2 * std::numbers::pi;

// Moves by equal ratios in equal times: from 200 to 50 in 100 ms it passes 100 at 50 ms.
double At(const Sweep& sweep, double ms) {
    if (sweep.ms <= 0 || ms >= sweep.ms) return sweep.to;
    return sweep.from * std::pow(sweep.to / sweep.from, ms / sweep.ms);
}

// Rises in a straight line to 1, then falls along a parabola, steepest at first: with a sustain of
// 0.2 it stands at 0.4 halfway through the decay.
double Level(const Envelope& envelope, double ms) {
    if (ms < envelope.attackMs) return ms / envelope.attackMs;
    const double x = envelope.decayMs > 0 ? (ms - envelope.attackMs) / envelope.decayMs : 1;
    if (x >= 1) return envelope.sustain;
    return envelope.sustain + (1 - envelope.sustain) * (1 - x) * (1 - x);
}

// Second-order Butterworth magnitudes, for partials.
double LowpassGain(double hz, double cutoff) {
    return cutoff <= 0 ? 1 : 1 / std::sqrt(1 + std::pow(hz / cutoff, 4));
}
double HighpassGain(double hz, double cutoff) {
    return cutoff <= 0 ? 1 : 1 / std::sqrt(1 + std::pow(cutoff / hz, 4));
}

struct Partial {
    double amplitude;
    double phase;  // radians
};

// The k-th partial of a wave (k from 1).
Partial PartialOf(const Layer& layer, int k) {
    const bool odd = k % 2 == 1;
    switch (layer.wave) {
        case Wave::Sine: return {k == 1 ? 1.0 : 0.0, 0};
        case Wave::Saw: return {(odd ? 1.0 : -1.0) / k, 0};
        case Wave::Square: return {odd ? 1.0 / k : 0.0, 0};
        // Odd partials with alternating signs: 1, -1/9, 1/25.
        case Wave::Triangle: return {odd ? ((k / 2) % 2 ? -1.0 : 1.0) / (k * k) : 0.0, 0};
        case Wave::Pulse:
            return {std::sin(std::numbers::pi * k * layer.pulseWidth) / k, std::numbers::pi / 2};
        case Wave::Noise: break;
    }
    return {0, 0};
}

// A sum of partials at `hz` for the wave position `cycles`.
double Tone(const Layer& layer, double cycles, double hz, double ms, double ceiling) {
    const double lowpass = At(layer.lowpass, ms), highpass = At(layer.highpass, ms);
    double value = 0;
    for (int k = 1; k * hz < ceiling; ++k) {
        const Partial partial = PartialOf(layer, k);
        if (partial.amplitude == 0) continue;
        const double f = k * hz;
        // With a ceiling of 5000 Hz a partial at 4250 Hz keeps half its amplitude. When the pitch
        // sweeps, partials thus fade in and out at the ceiling instead of switching.
        const double rolloff = std::clamp((ceiling - f) / (ceiling * (1 - RolloffStart)), 0.0, 1.0);
        value += partial.amplitude * rolloff * LowpassGain(f, lowpass) * HighpassGain(f, highpass) *
                 std::sin(TwoPi * k * cycles + partial.phase);
    }
    return value;
}

// The RBJ cookbook biquad, direct form I.
struct Biquad {
    enum Kind { Lowpass, Highpass };
    // Changes the coefficients but not the filter's memory, so Noise can retune it before each
    // sample while a cutoff sweeps.
    void Tune(Kind kind, double hz, double rate) {
        const double w = TwoPi * std::min(hz, rate * OwnNyquistShare) / rate;
        const double alpha = std::sin(w) / (2 * ButterworthQ), c = std::cos(w);
        const double a0 = 1 + alpha;
        const double edge = kind == Lowpass ? (1 - c) / 2 : (1 + c) / 2;
        b0 = edge / a0;
        b1 = (kind == Lowpass ? 1 - c : -(1 + c)) / a0;
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Filtered white noise, the same for every build.
struct Noise {
    Noise(const Layer& layer, double rate, double ceiling) : layer(layer), rate(rate) {
        for (Biquad& filter : bandLimit) filter.Tune(Biquad::Lowpass, ceiling * NoiseEdge, rate);
    }
    double Next(double ms) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits become a value from -1 to just below 1; the lowest bits of such a
        // generator repeat too soon to be used.
        double x = (seed >> 8) / double(1 << 23) - 1;
        for (Biquad& filter : bandLimit) x = filter.Run(x);
        if (layer.lowpass.from > 0) {
            lowpass.Tune(Biquad::Lowpass, At(layer.lowpass, ms), rate);
            x = lowpass.Run(x);
        }
        if (layer.highpass.from > 0) {
            highpass.Tune(Biquad::Highpass, At(layer.highpass, ms), rate);
            x = highpass.Run(x);
        }
        return x;
    }
    const Layer& layer;
    double rate;
    uint32_t seed = 0x2545F491;
    Biquad bandLimit[4], lowpass, highpass;
};

}  // namespace

double SampleRate(const Recipe& recipe) { return double(mod::PaulaClock) / mod::Periods[recipe.note]; }

Sample Synthesise(const Recipe& recipe) {
    const double rate = SampleRate(recipe);
    // At the top note the sample runs faster by the ratio of the periods, so its content must lie
    // lower by as much: if the top note's period is half the note's, 5400 Hz becomes 2700.
    const double ceiling = std::min(HeardCeilingHz * mod::Periods[recipe.top] / mod::Periods[recipe.note],
                                    OwnNyquistShare * rate);
    int leadIn = int(std::lround(recipe.lengthMs * rate / 1000));
    int loop = 0;
    if (recipe.loopCycles > 0) {
        // Rounded up so that the loop begins at the start of a cycle: 100 samples at 32 a cycle
        // become 128.
        leadIn = (leadIn + recipe.cycle - 1) / recipe.cycle * recipe.cycle;
        loop = recipe.loopCycles * recipe.cycle;
    }
    const int count = leadIn + loop;

    std::vector<double> mix(count, 0.0);
    for (const Layer& layer : recipe.layers) {
        Noise noise(layer, rate, ceiling);
        double cycles = 0;
        for (int n = 0; n < count; ++n) {
            // Time stops where the loop starts; an envelope or sweep still moving there would jump
            // at each repeat.
            const double ms = std::min(n, leadIn) * 1000 / rate;
            double value;
            if (layer.wave == Wave::Noise) {
                value = noise.Next(ms);
            } else if (recipe.cycle > 0) {
                const double hz = rate / recipe.cycle;
                value = Tone(layer, double(n) / recipe.cycle, hz, ms, ceiling);
                if (layer.detune != 0) {
                    // The second voice must also close its cycles within the loop: with 8 loop
                    // cycles and a detune of 1 it makes 9.
                    const double ratio = double(recipe.loopCycles + layer.detune) / recipe.loopCycles;
                    value = (value + Tone(layer, n * ratio / recipe.cycle, hz * ratio, ms, ceiling)) / 2;
                }
            } else {
                const double hz = At(layer.pitch, ms);
                value = Tone(layer, cycles, hz, ms, ceiling);
                // Adding up the cycles keeps the wave continuous while the pitch moves; n times
                // the current pitch would make it jump.
                cycles += hz / rate;
            }
            mix[n] += layer.level * Level(layer.envelope, ms) * value;
        }
    }
    if (loop == 0) {
        // The factors count back from the end, so the last sample is exactly 0.
        const int fade = std::min(count, int(EndFadeMs * rate / 1000));
        for (int i = 0; i < fade; ++i) mix[count - 1 - i] *= double(i) / fade;
    }

    double peak = 0;
    for (double value : mix) peak = std::max(peak, std::abs(value));
    // The peak lands on 127 or -127, so every value fits an int8_t; a silent mix has no peak to
    // divide by and stays 0.
    const double scale = peak > 0 ? FullScale / peak : 0;
    Sample sample;
    for (double value : mix) sample.data.push_back(static_cast<int8_t>(std::lround(value * scale)));
    sample.loopStart = loop > 0 ? uint32_t(leadIn) : 0;
    sample.loopLength = uint32_t(loop);
    return sample;
}

}  // namespace score
