// A score as read from its text: instrument recipes, patterns, the order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/mod_format.h"

namespace score {

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };

// A value that glides from `from` to `to` over `ms` milliseconds, then holds.
struct Sweep {
    double from = 0;
    double to = 0;
    double ms = 0;
};

// Attack to full level, decay to the sustain level, then sustain.
struct Envelope {
    double attackMs = 0;
    double decayMs = 0;
    double sustain = 0;  // 0-1
};

constexpr int NoNote = -1;

// One sound source of an instrument; the layers are summed.
struct Layer {
    Wave wave = Wave::Sine;
    double pulseWidth = 0.5;  // 0-1, for Pulse
    double level = 1;         // 0-1
    Sweep pitch;              // Hz; unused when the instrument gives a cycle
    Sweep lowpass;            // Hz; from 0: none
    Sweep highpass;           // Hz; from 0: none
    Envelope envelope;
    int detune = 0;           // extra wave cycles over the loop, for a second voice
    int line = 0;
};

// How the composer synthesises one sample. Times and frequencies are as
// heard when the sample plays at `note`.
struct Recipe {
    int number = 0;  // 1-31
    std::string name;
    int note = NoNote;  // index into mod::Periods
    int top = NoNote;   // the highest note it is played at; the note when not given
    double lengthMs = 0;
    uint8_t volume = mod::MaxVolume;
    int cycle = 0;       // samples per wave cycle; 0: pitch from the layers
    int loopCycles = 0;  // 0: plays once
    std::vector<Layer> layers;
    int line = 0;
};

struct Cell {
    int note = NoNote;   // index into mod::Periods
    int instrument = 0;  // 0: none
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

using Row = std::array<Cell, mod::Channels>;

struct Pattern {
    std::array<Row, mod::Rows> rows{};
    int line = 0;
};

struct Score {
    std::string file;
    std::string title;
    int speed = 0;
    int tempo = 0;
    int speedLine = 0;
    std::vector<Recipe> instruments;  // in the order of their numbers, from 1
    std::vector<Pattern> patterns;    // numbered from 0
    std::vector<uint8_t> order;
};

}  // namespace score
