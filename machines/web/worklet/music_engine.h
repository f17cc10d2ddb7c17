// Our MOD engine as the page's AudioWorklet drives it: one module at a time,
// in memory of its own, rendered block by block. C linkage: the worklet
// calls these as the exports of a WebAssembly module of its own.
#pragma once

#include <stdint.h>

extern "C" {

// Where to copy `bytes` of a module file (as much of it as the engine
// reads: ModuleBytesRead), or 0 when no module's parts take so many.
uint8_t* MusicFileBuffer(uint32_t bytes);

// Starts the file of `fileBytes` whose first bytes were copied to
// MusicFileBuffer, at `mixRate` Hz (the intro's, or
// the browser's own for the smoother sound: 192000 too), looping to the
// first position after the last, checked and placed as the virtual PC does.
// Returns PlayerStart's status: 0 playing, 1 when the engine cannot read it,
// 4 when it needs more module memory than there is.
uint16_t StartMusic(uint32_t fileBytes, uint32_t mixRate);

// A channel's (0-3) volume, value/256 of every note's.
void SetMusicVolume(uint8_t channel, uint8_t volume);

// The next `count` (at most MusicBlockLimit) 8-bit unsigned samples: the
// Sound Blaster's.
constexpr uint16_t MusicBlockLimit = 1024;
const uint8_t* RenderMusic(uint16_t count);

// Or the smoother sound: each voice interpolated at the mix rate (then the
// output's own), the next `count` samples as 16-bit signed ones.
const int16_t* RenderSmoothMusic(uint16_t count);
}
