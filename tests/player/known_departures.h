// Where ProTracker, which our engine follows, and libxmp are known to part
// (each case is a test in protracker_test.cpp): the fields of a channel's
// tick that the reference comparison leaves out.
//
// Where the references read a 15-instrument file as different trackers'
// (no tick to leave out: the generated modules keep clear of it), ours
// follows OpenMPT. Ultimate SoundTracker's song to OpenMPT and ours: samples
// of at most 4999 words and loop starts of at most 9999 bytes, no effect
// from B on in the cells (3xy-Axy ignored); libxmp asks for every finetune
// byte 0, a tempo byte of 40h or more and effects 1 and 2 alone (no 0xy, no
// 100, no 2xy with both digits), and plays any other as a later tracker's.
// In such a song libxmp takes the tempo byte as beats a minute (the
// comparison's UltimateSoundTracker is retimed), OpenMPT and ours as the
// Amiga's timer; OpenMPT ignores 001 and 002 where ours plays an arpeggio,
// and weighs further signs (disk names in the samples' names, the size of
// 1xx and 2xx parameters, Dxx counts) that ours leaves alone.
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
