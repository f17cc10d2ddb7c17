// Why the engine refuses a file: what its loader (ReadModuleHeader) and
// its check of the placed data (HoldsProTrackerData) answer. None: taken.
#pragma once

#include <stdint.h>

namespace player {

enum class Refusal : uint8_t {
    None,
    UnknownLayout,   // no four-channel signature, and not a 15-instrument module either
    NoSong,          // a song of no positions, or a position naming no pattern
    Truncated,       // the file holds less than its header says (patterns and samples)
    TooLarge,        // more than the engine's memory of 1 MB
    ModsGrave,       // Mod's Grave: eight channels under a four-channel tag
    NoiseRunner,     // NoiseRunner's instruments and cells
    AdpcmSamples,    // ModPlug's packed samples
    UnicTracker,     // UNIC Tracker's three-byte cells
};

}  // namespace player
