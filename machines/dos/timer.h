// The system timer as the module player takes it over: PIT channel 0 and
// interrupt vector 08h (IRQ 0), changed together with interrupts off.
#pragma once

#include <stdint.h>

#include "intro/machine.h"

constexpr uint32_t PitClock = 1193182;    // Hz
constexpr uint16_t StandardDivisor = 0;  // 65536: 18.2 interrupts a second

// Puts `handler` into vector 08h and sets channel 0's divisor; returns the
// vector that was there.
FarPtr TakeTimer(FarPtr handler, uint16_t divisor);

// Puts `vector` back into 08h and the standard divisor into channel 0.
void GiveBackTimer(FarPtr vector);
