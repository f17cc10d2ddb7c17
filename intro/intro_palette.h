// The intro's own 256 colours, 6-bit red, green, blue levels.
#pragma once

#include <stdint.h>

constexpr uint16_t PaletteEntries = 256;

extern const uint8_t IntroPalette[PaletteEntries * 3];

// Writes IntroPalette into all 256 colour registers through the DAC ports.
void SetIntroPalette();
