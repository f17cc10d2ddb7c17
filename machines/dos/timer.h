// The system timer as the module player takes it over: PIT channel 0 and
// interrupt vector 08h (IRQ 0), changed together with interrupts off.
#pragma once

#include <stdint.h>

#include "intro/machine.h"

// Puts `vector` into 08h and `divisor` into channel 0; returns the vector
// that was there. The player takes the timer with its handler and gives it
// back with that vector and pit::StandardDivisor.
FarPtr SwapTimer(FarPtr vector, uint16_t divisor);
