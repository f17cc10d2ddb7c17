// The timer interrupt of the music (timer_handler.S) and what it reads
// besides the ring and the DSP port.
#pragma once

#include <stdint.h>

#include "intro/machine.h"

extern "C" {
void TimerHandler();
// Before the handler takes the timer: the old handler's turn comes every
// `chainInterval` interrupts, and the block schedule starts looking for
// the retrace.
void StartTimerEvents(uint16_t chainInterval);
extern FarPtr OldTimerVector;
}
