// The timer interrupt of the music (timer_handler.s) and what it reads
// besides the ring and the DSP port.
#pragma once

#include <stdint.h>

#include "intro/machine.h"

extern "C" {
void TimerHandler();
extern uint16_t ChainInterval;   // interrupts from one call of the old handler to the next
extern uint16_t ChainCountdown;  // to the next
extern FarPtr OldTimerVector;
}
