// Turns an instrument recipe into 8-bit sample data.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/module/score.h"

namespace score {

struct Sample {
    std::vector<int8_t> data;
    uint32_t loopStart = 0;   // bytes
    uint32_t loopLength = 0;  // bytes; 0: plays once
};

// The highest frequency a sample may carry when heard at its top note:
// below the 6000 Hz Nyquist frequency of the 12000 Hz mix.
constexpr double HeardCeilingHz = 5400;

// Samples a second when the recipe's sample plays at its note.
double SampleRate(const Recipe& recipe);

// The sample, peaking at full scale. Every partial stays below what a
// 12000 Hz mix can carry when it plays at the recipe's top note.
Sample Synthesise(const Recipe& recipe);

}  // namespace score
