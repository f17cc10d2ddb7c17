// The VGA's colour registers hold 6-bit levels (0-63); files and displays
// use 8-bit intensities (0-255). Freestanding.
#pragma once

#include <stdint.h>

// An 8-bit intensity as a 6-bit level: its top six bits.
constexpr uint8_t NarrowLevel(uint8_t intensity) { return static_cast<uint8_t>(intensity >> 2); }

// A 6-bit level as an 8-bit intensity, 0 -> 0 and 63 -> 255: the level in
// the top six bits, its top bits repeated below; NarrowLevel gives it back.
constexpr uint8_t WidenLevel(uint8_t level) { return static_cast<uint8_t>(level << 2 | level >> 4); }
