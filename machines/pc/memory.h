// The virtual PC's 1 MiB of memory, and what the ROM BIOS leaves in it.
#pragma once

#include <cstdint>
#include <memory>

#include "hardware/bios_rom.h"
#include "hardware/real_mode.h"
#include "hardware/vga_registers.h"

namespace pc {

class Memory {
public:
    static constexpr uint32_t Size = 1u << 20;
    static constexpr uint32_t VideoBase = vga::VideoSegment * 16u;
    static constexpr uint32_t VideoSize = vga::ScreenWidth * vga::ScreenHeight;
    static constexpr uint32_t TextBase = vga::TextSegment * 16u;
    static constexpr uint32_t TextSize = vga::TextColumns * vga::TextRows * 2;
    Memory() : bytes_(new uint8_t[Size]()) {}
    uint8_t& Byte(uint32_t linear) { return bytes_[linear % Size]; }
    uint8_t& Byte(FarPtr address) { return Byte(::Linear(address)); }
    uint16_t Word(FarPtr address);
    void SetWord(FarPtr address, uint16_t value);
    uint8_t* Video() { return &bytes_[VideoBase]; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
};

// Where this BIOS keeps the glyphs of codes 128-255, which vector 1Fh
// points to.
constexpr FarPtr HighGlyphs = {0x0000, 0xC100};

// The ROM's glyphs and the interrupt vector table as the BIOS leaves them.
void InstallRom(Memory& memory);

}  // namespace pc
