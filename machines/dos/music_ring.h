// The samples between our engine and the timer handler: a ring of mixed
// words that the handler takes one an interrupt from, downwards, sending
// the high byte and setting the word back to player::MixBias; MixBlock
// adds a block of MusicEngine into it at a time.
#pragma once

#define MUSIC_RING_BYTES 4096  // 2048 words; a macro for timer_handler.S too

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "player/player.h"

constexpr uint16_t RingBytes = MUSIC_RING_BYTES;
constexpr uint16_t RingSamples = RingBytes / 2;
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
#endif
