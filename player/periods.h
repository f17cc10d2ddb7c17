// Lookups in ProTracker's period table, as the player unpacked it.
#pragma once

#include <stdint.h>

#include "player/mod_format.h"
#include "player/player.h"

namespace player {

// The row of the channel's finetune.
const uint16_t* PeriodRow(const Player& player, const Channel& channel);

// The first note of `row` at `period` or higher in pitch; NoteCount if none.
inline uint8_t NoteAtOrAbove(const uint16_t* row, uint16_t period) {
    uint8_t note = 0;
    while (note < mod::NoteCount && period < row[note]) ++note;
    return note;
}

// The same, the highest note when none is.
[[gnu::noinline]] inline uint8_t NearestNote(const uint16_t* row, uint16_t period) {
    const uint8_t note = NoteAtOrAbove(row, period);
    return note < mod::NoteCount ? note : mod::NoteCount - 1;
}

}  // namespace player
