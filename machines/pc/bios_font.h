// The virtual PC's ROM font, compiled by the build from assets/font.txt
// into bios_font.cpp: the glyphs the intro finds in the ROM, and those the
// page's text screen draws.
#pragma once

#include <stdint.h>

// The virtual PC's 8x8 font: 8 bytes per code 0-255, top row first, bit 7 leftmost.
extern const uint8_t BiosFont[2048];
// The same font as the VGA's text mode draws it, 8x16: 16 bytes per code.
extern const uint8_t VgaTextFont[4096];
