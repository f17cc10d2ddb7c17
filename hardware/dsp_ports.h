// The Sound Blaster's DSP as software finds it: its ports, base + offset,
// on the bases 210h-260h (220h as cards leave the factory), and its answer
// to a reset. The build's files around the code take the base as a macro.
#pragma once

#define DSP_STANDARD_BASE 0x220

#include <stdint.h>

namespace dsp {

constexpr uint16_t StandardBase = DSP_STANDARD_BASE;

constexpr uint16_t FirstBase = 0x210;
constexpr uint16_t EndBase = 0x270;
constexpr uint16_t BaseStep = 0x10;

constexpr uint16_t ResetPort = 0x06;
constexpr uint16_t ReadDataPort = 0x0A;
constexpr uint16_t WritePort = 0x0C;       // bit 7 read: busy
constexpr uint16_t ReadStatusPort = 0x0E;  // bit 7: data waits
constexpr uint8_t Bit7 = 0x80;

constexpr uint8_t ResetAnswer = 0xAA;

}  // namespace dsp
