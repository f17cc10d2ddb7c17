// A MOD file in memory and its bytes on disk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/mod_format.h"

namespace mod {

struct Cell {
    uint16_t period = 0;     // 0: no note
    uint8_t instrument = 0;  // 1-31, 0: none
    uint8_t effect = 0;      // 0-F
    uint8_t parameter = 0;
};

using Row = std::array<Cell, Channels>;
using Pattern = std::array<Row, Rows>;

struct Instrument {
    std::string name;
    std::vector<int8_t> data;  // an odd length is padded to whole words
    int8_t finetune = 0;       // -8 to 7
    uint8_t volume = MaxVolume;
    uint32_t loopStart = 0;   // bytes, even
    uint32_t loopLength = 0;  // bytes, even; 0: no loop
};

struct Module {
    std::string title;
    std::array<Instrument, InstrumentCount> instruments;
    std::vector<uint8_t> order;  // pattern numbers, 1-128 positions
    uint8_t restart = 0;
    std::vector<Pattern> patterns;
    std::string signature = "M.K.";
};

// The module as a file: header, patterns, then each instrument's data.
std::vector<uint8_t> WriteModule(const Module& module);

}  // namespace mod
