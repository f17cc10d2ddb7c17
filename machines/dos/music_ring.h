// The samples between our engine and the timer handler: a ring the handler
// takes one byte an interrupt from and MixBlock tops up a block at a time.
#pragma once

#include <stdint.h>

#include "player/player.h"

constexpr uint16_t RingBytes = 4096;  // as RingMask in timer_handler.s
// A block: what the ring has room for, within these bounds (about a frame's
// worth is the usual).
constexpr uint16_t MinBlockSamples = 64;
constexpr uint16_t MaxBlockSamples = 256;

extern player::Player MusicEngine;

extern "C" {
extern uint8_t Ring[RingBytes];
extern volatile uint16_t RingRead;   // the handler's next sample
extern volatile uint16_t RingWrite;  // where MixBlock's next block goes
// Mixes a block of MusicEngine into the ring when there is room for one.
bool MixBlock();
}

// Empties the ring and fills it.
void StartRing();
