// What the ROM BIOS leaves in memory for the intro: its 8x8 glyphs. What the
// DOS assembly needs is a macro too.
#pragma once

#define BIOS_ROM_GLYPHS_SEGMENT 0xF000
#define BIOS_ROM_GLYPHS_OFFSET 0xFA6E
#define BIOS_HIGH_GLYPHS_VECTOR 0x1F

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "hardware/real_mode.h"

namespace bios {

constexpr uint8_t GlyphBytes = 8;  // top row first, bit 7 the leftmost pixel
constexpr uint16_t GlyphsPerTable = 128;

// Codes 0-127 at a fixed place in the ROM.
constexpr FarPtr RomGlyphs = {BIOS_ROM_GLYPHS_OFFSET, BIOS_ROM_GLYPHS_SEGMENT};
// Codes 128-255 where interrupt vector 1Fh points; the video BIOS's
// vector 43h points to the 8x8 glyphs of codes 0-127.
constexpr uint8_t HighGlyphsVector = BIOS_HIGH_GLYPHS_VECTOR;
constexpr uint8_t GraphicsGlyphsVector = 0x43;

}  // namespace bios
#endif
