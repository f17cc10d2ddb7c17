// The intro's own 256 colours, 6-bit red, green, blue levels.
#pragma once

#include <stdint.h>

constexpr uint16_t PaletteEntries = 256;

struct PaletteTable {
    uint8_t levels[PaletteEntries * 3];
    constexpr const uint8_t& operator[](uint16_t index) const { return levels[index]; }
};

extern const PaletteTable IntroPalette;

// Writes IntroPalette into all 256 colour registers through the DAC ports.
void SetIntroPalette();
