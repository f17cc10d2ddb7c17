// The DOS build of our engine (bench/engine_probe) on an emulated real-mode
// PC: the module placed in memory of its own as the DOS program places it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/player.h"
#include "support/elf_symbols.h"
#include "support/real_mode_pc.h"

namespace player_test {

class DosEngine {
public:
    // `probe`: the image's path without its extension (.bin, .elf beside it).
    DosEngine(const std::string& probe, std::span<const uint8_t> file, player::MixRate rate);

    bool accepted() const { return accepted_; }
    // The next `count` samples (at most the probe's buffer); `instructions`
    // counts what the emulated processor ran for them.
    std::vector<uint8_t> Render(uint16_t count, uint64_t* instructions = nullptr);
    // Where the song is after the last render: position, row, samples left of the tick.
    uint8_t Position() const;
    uint8_t Row() const;
    uint16_t SamplesLeft() const;

private:
    uint32_t Call(uint32_t function, uint32_t argument, uint64_t* instructions);
    uint32_t Address(const std::string& symbol) const;

    std::string elf_;
    std::vector<elf_symbols::Symbol> symbols_;
    real_mode::Pc pc_;
    bool accepted_ = false;
};

}  // namespace player_test
