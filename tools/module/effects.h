// The MOD effects the composer looks into.
#pragma once

#include <cstdint>

namespace score {

constexpr uint8_t Arpeggio = 0x0;
constexpr uint8_t TonePorta = 0x3, TonePortaVolumeSlide = 0x5;
constexpr uint8_t PositionJump = 0xB;
constexpr uint8_t PatternBreak = 0xD;
constexpr uint8_t Extended = 0xE;  // its command in the parameter's high nibble
constexpr uint8_t PatternLoop = 0x6, PatternDelay = 0xE;  // Extended commands
constexpr uint8_t SetSpeed = 0xF;

constexpr uint8_t HighNibble(uint8_t parameter) { return parameter >> 4; }
constexpr uint8_t LowNibble(uint8_t parameter) { return parameter & 0xF; }

// Dxx gives the row of the next pattern in two decimal digits.
constexpr bool IsDecimal(uint8_t parameter) { return HighNibble(parameter) <= 9 && LowNibble(parameter) <= 9; }
constexpr int BreakRow(uint8_t parameter) { return HighNibble(parameter) * 10 + LowNibble(parameter); }

}  // namespace score
