// The synthesiser: sample layout, loops without a seam, and band limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "tools/module/notes.h"
#include "tools/module/synthesiser.h"

namespace {

using score::Layer;
using score::Recipe;
using score::Wave;

// The name has to be a note that NoteIndex knows, as the result is dereferenced without a check.
int Note(const char* name) { return *score::NoteIndex(name); }

// The layer's pitch is left unset on purpose: the tone of a looped recipe follows from its cycle
// length.
Recipe Looped(Wave wave, int cycle, int loopCycles, const char* note, const char* top) {
    Recipe recipe;
    recipe.note = Note(note);
    recipe.top = Note(top);
    recipe.lengthMs = 50;
    recipe.cycle = cycle;
    recipe.loopCycles = loopCycles;
    Layer layer;
    layer.wave = wave;
    layer.envelope = {2, 30, 0.6};
    recipe.layers.push_back(layer);
    return recipe;
}

// The layer is taken by value so that its envelope can be replaced. Cycle and loop count keep
// their defaults, which makes the sample play once. Note and top are equal, so ShareAbove measures
// it at its own sample rate.
Recipe Once(Layer layer) {
    Recipe recipe;
    recipe.note = recipe.top = Note("C-3");
    recipe.lengthMs = 120;
    layer.envelope = {0, 110, 0};
    recipe.layers.push_back(layer);
    return recipe;
}

// Both ends of the highpass sweep get the same value, so the filter stays put for the whole
// sample.
Layer Noise(double highpass) {
    Layer layer;
    layer.wave = Wave::Noise;
    layer.highpass = {highpass, highpass, 0};
    return layer;
}

Layer Swept(Wave wave, double from, double to) {
    Layer layer;
    layer.wave = wave;
    layer.pitch = {from, to, 60};
    return layer;
}

// The share of the signal's energy above `hz`, heard at the recipe's top
// note: a Hann-windowed DFT.
double ShareAbove(const std::vector<int8_t>& data, size_t first, size_t count, double hz, const Recipe& recipe) {
    // Playing a higher note means a shorter period and a faster rate. From C-1 to C-3 is two
    // octaves, a quarter of the period, so every frequency in the sample is heard four times as
    // high.
    const double rate = score::SampleRate(recipe) * mod::Periods[recipe.note] / mod::Periods[recipe.top];
    double above = 0, total = 0;
    // Bin 0 is left out because a constant offset is not heard, and the upper half because it
    // mirrors the lower one for real input.
    for (size_t bin = 1; bin < count / 2; ++bin) {
        std::complex<double> sum;
        for (size_t n = 0; n < count; ++n) {
            // The window fades both ends to zero; otherwise the jump between the last and first
            // sample would spread energy into high bins and look like a breach of the limit.
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / count);
            sum += window * data[first + n] * std::polar(1.0, -2 * std::numbers::pi * double(bin * n) / count);
        }
        // std::norm is the squared magnitude, which is already energy, so no square root is
        // needed.
        const double energy = std::norm(sum);
        total += energy;
        if (bin * rate / count > hz) above += energy;
    }
    return above / total;
}

// Cycle times loop count is 256 samples in each recipe, so the loops differ in wave, cycle length
// and pitch range but not in length.
const Recipe LoopedRecipes[] = {
    Looped(Wave::Saw, 32, 8, "A-2", "B-3"),
    Looped(Wave::Square, 64, 4, "C-2", "A-3"),
    Looped(Wave::Pulse, 128, 2, "A-2", "B-3"),
    Looped(Wave::Triangle, 16, 16, "C-1", "C-3"),
};

TEST(Synthesiser, LoopsWholeCyclesAfterALeadIn) {
    for (const Recipe& recipe : LoopedRecipes) {
        const score::Sample sample = score::Synthesise(recipe);
        // The lead-in is the length in samples rounded up to whole cycles, so the loop starts at
        // the phase where a cycle starts. With a cycle of 16, 207.2 samples would be 12.95 cycles,
        // rounded up to 13, or 208 samples.
        const uint32_t leadIn = uint32_t(std::ceil(recipe.lengthMs * score::SampleRate(recipe) / 1000 / recipe.cycle)) *
                                uint32_t(recipe.cycle);
        EXPECT_EQ(sample.loopStart, leadIn);
        EXPECT_EQ(sample.loopLength, uint32_t(recipe.cycle * recipe.loopCycles));
        EXPECT_EQ(sample.data.size(), sample.loopStart + sample.loopLength);
    }
}

TEST(Synthesiser, LoopsWithoutASeam) {
    for (const Recipe& recipe : LoopedRecipes) {
        const score::Sample sample = score::Synthesise(recipe);
        const auto at = [&](size_t i) { return int(sample.data[i]); };
        int largestStep = 0;
        // Starts one past the loop's start so that only steps inside the loop set the yardstick,
        // not the step from the lead-in.
        for (size_t i = sample.loopStart + 1; i < sample.data.size(); ++i)
            largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
        // The loop's last sample leads into its first as the lead-in's last does.
        EXPECT_LE(std::abs(at(sample.loopStart) - at(sample.data.size() - 1)), largestStep);
        // Both samples come just before the same point of a cycle and should be equal; 1 allows
        // for rounding to 8 bits.
        EXPECT_LE(std::abs(at(sample.loopStart - 1) - at(sample.data.size() - 1)), 1);
    }
}

TEST(Synthesiser, KeepsLoopsBelowTheCeilingAtTheTopNote) {
    for (const Recipe& recipe : LoopedRecipes) {
        const score::Sample sample = score::Synthesise(recipe);
        // Only the loop is measured, since that is what a held note repeats.
        EXPECT_LT(ShareAbove(sample.data, sample.loopStart, sample.loopLength, score::HeardCeilingHz, recipe), 1e-3);
    }
}

TEST(Synthesiser, KeepsNoiseAndSweepsBelowTheCeiling) {
    for (const Layer& layer : {Noise(0), Noise(3000), Swept(Wave::Saw, 2000, 100), Swept(Wave::Sine, 180, 40)}) {
        const Recipe recipe = Once(layer);
        const score::Sample sample = score::Synthesise(recipe);
        // There is no loop here, so the whole sample is measured, with a limit ten times looser
        // than for the loops.
        EXPECT_LT(ShareAbove(sample.data, 0, sample.data.size(), score::HeardCeilingHz, recipe), 1e-2);
    }
}

TEST(Synthesiser, PeaksAtFullScaleAndEndsInSilenceWhenItPlaysOnce) {
    const score::Sample sample = score::Synthesise(Once(Swept(Wave::Square, 300, 200)));
    EXPECT_EQ(sample.loopLength, 0u);
    int peak = 0;
    for (int8_t value : sample.data) peak = std::max(peak, std::abs(int(value)));
    // Exactly 127: a quieter sample would waste range, and a value of -128 would make the peak 128
    // and fail too.
    EXPECT_EQ(peak, 127);
    EXPECT_EQ(sample.data.back(), 0);
}

}  // namespace
