// The samples between our engine and the timer handler: a ring of mixed
// words that the handler takes one an interrupt from, downwards, sending
// the high byte and setting the word back to player::MixBias; MixBlock
// adds a block of MusicEngine into it at a time.
#pragma once

#define MUSIC_RING_BYTES 4096  // 2048 words; macros for the assembly (music_ring.S) too
#define MUSIC_MIN_BLOCK 64      // a block: what the ring has room for, within these
#define MUSIC_MAX_BLOCK 256     // bounds (a frame's worth is the usual)

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "player/player.h"

constexpr uint16_t RingBytes = MUSIC_RING_BYTES;
constexpr uint16_t RingSamples = RingBytes / 2;

// The engine the ring is mixed from (player.cpp).
extern player::Player MusicEngine;

extern "C" {
extern uint16_t Ring[RingSamples];
extern volatile uint16_t RingRead;   // byte offset of the handler's next word
extern volatile uint16_t RingWrite;  // of the next block's first word
// Mixes a block of MusicEngine into the ring when there is room for one.
bool MixBlock();
}

// Empties the ring and fills it.
extern "C" void StartRing();
#endif
