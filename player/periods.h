// Lookups in ProTracker's period table, as the player unpacked it.
#pragma once

#include <stdint.h>

#include "player/mod_format.h"
#include "player/player.h"

namespace player {

// The row of the channel's finetune.
const uint16_t* PeriodRow(const Player& player, const Channel& channel);

// The first note of `row` at `period` or higher in pitch, as ProTracker
// looks it up: the 0 after B-3 ends the search.
inline uint8_t NoteAtOrAbove(const uint16_t* row, uint16_t period) {
    uint8_t note = 0;
    while (period < row[note]) ++note;
    return note;
}

}  // namespace player
