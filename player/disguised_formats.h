// Files that other trackers and packers write under a four-channel tag,
// each of which would play as noise: told apart from ProTracker's own
// modules by what their layout shows, and taken as ProTracker's wherever
// that is not certain.
//   Mod's Grave (converted from 669): eight channels. The file's size
//     (rounded down to even) is that of eight-channel patterns, every
//     sample with a length has finetune 0 and volume 64, the restart byte
//     is 0: all three, for a four-channel module's size can fit too.
//   NoiseRunner: instruments of 16 bytes from the file's start, cells of
//     effect * 4, parameter, note * 2, instrument * 8. Its size fits its
//     own instruments but not ProTracker's, and every cell is its cell.
//   ModPlug's ADPCM samples: they begin with "ADPCM" (and leave the file
//     shorter than its header says, unless something follows them).
//   UNIC Tracker: three-byte cells, which leave its files shorter than
//     their headers say (the loader refuses them as every short file),
//     unless something follows them: then every cell of its size is its
//     cell, and some cell read as ProTracker's holds a period past 3FFh.
#pragma once

#include <stdint.h>

#include "player/module_memory.h"
#include "player/song.h"

namespace player {

// What the header and the file's size show: ModsGrave for certain,
// NoiseRunner if its patterns may show it, or None; `sampleBytes` are what
// the header says the samples hold.
Refusal FindDisguise(const uint8_t* header, uint32_t fileBytes, uint16_t patterns, uint32_t sampleBytes);

// Once the parts are placed: refuses packed samples, the patterns of the
// packed format the file's size fits, or UNIC's; None for ProTracker's data.
// A song whose header Ultimate SoundTracker may have written stays its
// (song.ultimate) where no cell holds a later SoundTracker's effect.
Refusal HoldsProTrackerData(Song& song, ModuleMemory memory);

}  // namespace player
