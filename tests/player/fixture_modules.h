// Small generated modules, one per family of effects, and the instruments
// they play.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/module/mod_writer.h"

namespace player_test {

// Instruments of every fixture. Squares sound equally loud at any phase, so
// the loudness of a fixture follows its notes and volumes, not the slightly
// different pitches of the two players.
enum Instrument : uint8_t {
    LoopedSquare = 1,  // 32 bytes, looped whole
    QuietSquare,       // 16 bytes looped, volume 40
    Pluck,             // 6000 bytes, decaying, plays once
    SharpSquare,       // LoopedSquare at finetune +3
    FlatSquare,        // 24 bytes at finetune -5, volume 50
};

// Note `index` of ProTracker's table (0 = C-1, 12 = C-2, 24 = C-3).
uint16_t Note(int index);

// A module with the fixture instruments and `patterns` empty patterns
// played in order once.
mod::Module BaseModule(size_t patterns);

struct Fixture {
    const char* name;
    mod::Module module;
};

// One module per effect family.
std::vector<Fixture> EffectFamilies();

// All four channels busy all the time, with effects on every row: what the
// benchmarks mix.
mod::Module BusyModule();

}  // namespace player_test
