// Where ProTracker, which our engine follows, and libxmp are known to part
// (each case is a test in protracker_test.cpp): the fields of a channel's
// tick that the reference comparison leaves out.
#pragma once

#include "player/player.h"

namespace player_test {

struct Departure {
    bool period = false;
    bool volume = false;
    bool instrument = false;
    bool any() const { return period || volume || instrument; }
};

// After `playedTick` (the row's tick just played) of `channel`.
Departure KnownDeparture(const player::Player& player, int channel, int playedTick);

}  // namespace player_test
