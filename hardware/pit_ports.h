// The programmable interval timer's channel 0, which raises IRQ 0 (vector
// 08h) at 1193182 Hz / divisor. What the DOS assembly needs is a macro too.
#pragma once

#define PIT_CHANNEL0_PORT 0x40
#define PIT_COMMAND_PORT 0x43
#define PIT_CLOCK_HZ 1193182

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace pit {

constexpr uint32_t ClockHz = PIT_CLOCK_HZ;
constexpr uint16_t Channel0Port = PIT_CHANNEL0_PORT;
constexpr uint16_t CommandPort = PIT_COMMAND_PORT;
constexpr uint8_t Channel0SquareWave = 0x36;  // channel 0, low then high byte, mode 3, binary
constexpr uint16_t StandardDivisor = 0;       // 65536: 18.2 interrupts a second
constexpr uint8_t TimerVector = 0x08;

}  // namespace pit
#endif
