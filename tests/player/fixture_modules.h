// Small generated modules, one per family of effects, and the instruments
// they play.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/module/mod_writer.h"

namespace player_test {

// Instruments of every fixture. Squares sound equally loud at any phase, so
// the loudness of a fixture follows its notes and volumes, not the slightly
// different pitches of the two players.
enum Instrument : uint8_t {
    LoopedSquare = 1,  // 32 bytes, looped whole
    QuietSquare,       // 16 bytes looped, volume 40
    Pluck,             // 6000 bytes, decaying, plays once
    SharpSquare,       // LoopedSquare at finetune +3
    FlatSquare,        // 24 bytes at finetune -5, volume 50
};

// Note `index` of ProTracker's table (0 = C-1, 12 = C-2, 24 = C-3).
uint16_t Note(int index);

// A module with the fixture instruments and `patterns` empty patterns
// played in order once.
mod::Module BaseModule(size_t patterns);

struct Fixture {
    const char* name;
    mod::Module module;
};

// One module per effect family: those that keep the tempo, and the
// speeds and tempos (ours times a tempo from the tick after the one that
// sets it, as ProTracker; libxmp from that tick).
std::vector<Fixture> EffectFamilies();
std::vector<Fixture> SteadyTempoFamilies();
std::vector<Fixture> TempoChanges();

// Where ProTracker, which our engine follows, and libxmp part: instruments
// given to channels whose samples have ended, arpeggios past B-3.
std::vector<Fixture> ProTrackerCases();

using Bytes = std::vector<uint8_t>;
// The pattern-break family with entries of 80h and above in the order list
// past the song, as old trackers left them.
Bytes GarbagePastTheSong();

// All four channels busy all the time, with effects on every row: what the
// benchmarks mix.
mod::Module BusyModule();

// On all four channels a sample that is a loop of two words, at B-3
// (period 113, the highest ProTracker plays), held: wrapped as the file
// stores it, the loop would end about every second output sample.
mod::Module TwoWordLoops();

// Files other trackers write under the "M.K." tag, each from a module of
// the fixture instruments (at finetune 0 and volume 64), and its variant
// that keeps ProTracker's layout after all (`proTracker`).
// Mod's Grave: patterns of eight channels; the variant has a sample at
// volume 63, which a Mod's Grave file never has.
Bytes ModsGraveFile(bool proTracker = false);
// UNIC Tracker: three-byte cells.
Bytes UnicFile();
// And with as many bytes after it as make the size ProTracker's layout needs.
Bytes UnicFileOfProTrackersSize();
// The first MOD format's file of `module` (its first 15 instruments): no
// signature, the byte after the song's length the tempo, each loop start
// in bytes.
Bytes SoundTrackerFile(const mod::Module& module, uint8_t tempo = mod::SoundTrackerDefaultTempo);
// A song of SoundTracker's effects (arpeggio, slides, volume, breaks) on
// the fixture instruments, a looped one with its loop past its start.
mod::Module SoundTrackerSong();
// Ultimate SoundTracker's song: its own effect numbers, 1xy arpeggios and
// 2xy pitch bends (up by y, down by x), no other effect; no finetunes,
// samples under 9999 bytes.
mod::Module UltimateSoundTrackerSong();
// NoiseRunner: its own instrument records and cells; the variant has one
// cell that no NoiseRunner cell can be.
Bytes NoiseRunnerFile(bool proTracker = false);
// ModPlug's packed samples: the first sample begins with "ADPCM"; the
// variant has it in the second.
Bytes AdpcmFile(bool proTracker = false);

}  // namespace player_test
