// The Sound Blaster's DSP as software finds it: its ports, base + offset,
// on the bases 210h-260h (220h as cards leave the factory), its answer to a
// reset, and the commands the module player sends. What the DOS assembly
// and the build's files around the code need is a macro too.
#pragma once

#define DSP_STANDARD_BASE 0x220
#define DSP_DIRECT_OUTPUT 0x10  // the next byte is one sample

#ifndef __ASSEMBLER__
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

constexpr uint8_t DirectOutput = DSP_DIRECT_OUTPUT;
constexpr uint8_t SpeakerOn = 0xD1;
constexpr uint8_t SpeakerOff = 0xD3;

}  // namespace dsp
#endif
