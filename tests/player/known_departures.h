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

// Asked after every tick, in order: some departures last from one tick to
// a later one.
class KnownDepartures {
public:
    // After `playedTick` (the row's tick just played) of `channel`.
    Departure After(const player::Player& player, int channel, int playedTick);

private:
    bool playing_[mod::Channels] = {};
    bool loopGiven_[mod::Channels] = {};   // a loop given since the sample ended plays
    bool periodless_[mod::Channels] = {};  // libxmp's, since a note of an empty instrument
    bool glideTakes_[mod::Channels] = {};  // a glide's instrument, since its note
};

}  // namespace player_test
