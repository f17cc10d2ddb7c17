// The virtual PC's 1 MiB of memory, and what the ROM BIOS leaves in it.
#pragma once

#include <cstdint>
#include <memory>

#include "intro/machine.h"

namespace host {

class Memory {
public:
    static constexpr uint32_t Size = 1u << 20;
    static constexpr uint32_t VideoBase = 0xA0000;
    static constexpr uint32_t VideoSize = 64000;
    static constexpr uint32_t TextBase = 0xB8000;
    static constexpr uint32_t TextSize = 80 * 25 * 2;
    Memory() : bytes_(new uint8_t[Size]()) {}
    uint8_t& Byte(uint32_t linear) { return bytes_[linear % Size]; }
    uint8_t& Byte(FarPtr address) { return Byte(Linear(address)); }
    uint16_t Word(FarPtr address);
    void SetWord(FarPtr address, uint16_t value);
    uint8_t* Video() { return &bytes_[VideoBase]; }
    static uint32_t Linear(FarPtr address) { return address.segment * 16u + address.offset; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
};

// Where the ROM keeps its glyphs: codes 0-127 at the fixed place, codes
// 128-255 where interrupt vector 1Fh points.
constexpr FarPtr LowGlyphs = {0xFA6E, 0xF000};
constexpr FarPtr HighGlyphs = {0x0000, 0xC100};
constexpr uint8_t HighGlyphsVector = 0x1F;

// The ROM's glyphs and the interrupt vector table as the BIOS leaves them.
void InstallRom(Memory& memory);

}  // namespace host
