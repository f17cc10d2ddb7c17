// The samples between our engine and the timer handler: a ring of mixed
// words that the handler takes one an interrupt from, downwards, sending
// the high byte and setting the word back to player::MixBias; MixBlock
// adds a block of MusicEngine into it at a time.
#pragma once

#include <stdint.h>

#include "player/player.h"

constexpr uint16_t RingSamples = 2048;
constexpr uint16_t RingBytes = RingSamples * 2;  // as RingMask in timer_handler.S
// A block: what the ring has room for, within these bounds (a frame's
// worth is the usual).
constexpr uint16_t MinBlockSamples = 64;
constexpr uint16_t MaxBlockSamples = 256;

extern player::Player MusicEngine;

extern "C" {
extern uint16_t Ring[RingSamples];
extern volatile uint16_t RingRead;   // byte offset of the handler's next word
extern volatile uint16_t RingWrite;  // of the next block's first word
// Mixes a block of MusicEngine into the ring when there is room for one.
bool MixBlock();
}

// Empties the ring and fills it.
void StartRing();
