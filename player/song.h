// A module as the engine plays it: its order list, its instruments, and
// where each part of the file goes in module memory (patterns from
// paragraph 0, 64 paragraphs each; every sample on a paragraph of its own).
#pragma once

#include <stdint.h>

#include "player/mod_format.h"
#include "player/module_memory.h"
#include "player/refusal.h"

namespace player {

// A loop shorter than this is placed repeated until it is at least this
// long, so that a voice wraps it seldom whatever its pitch.
constexpr uint16_t MinPlacedLoopBytes = 1024;

// Lengths and places in a sample are in words (two bytes), as the file has them.
struct Sample {
    uint32_t fileOffset;  // where its data begins in the file
    uint16_t words;
    uint16_t paragraph;   // where that goes in module memory
    uint16_t loopStart;
    uint16_t loopLength;  // 0: the sample plays once
    uint16_t placedLoop;  // the loop as module memory holds it: loopLength repeated
    uint8_t volume;       // 0-64
    uint8_t finetune;     // row of the period table
};

// The scalars come first: on DOS a field within 128 bytes of the start
// takes a shorter instruction.
struct Song {
    uint8_t length;      // positions, 1-128
    uint8_t patterns;    // stored in the file, 1-128
    Refusal disguise;    // NoiseRunner: the file's size fits it, its patterns will tell
    uint8_t tempo;       // at the start
    uint8_t speedMask;   // of an Fxx parameter: 0FFh, or SoundTracker's low nibble (a speed)
    bool ultimate;       // Ultimate SoundTracker's 15 instruments: its effect numbers (mod_format.h)
    uint16_t patternsAt; // where the patterns begin in the file
    uint32_t paragraphs; // module memory the parts take, at most MaxParagraphs
    Sample samples[mod::InstrumentCount];
    uint8_t order[mod::OrderCount];
};

constexpr uint32_t MaxParagraphs = 0xFFFF - MixTableParagraphs;  // 1 MB with the mixer's table; real mode has less

constexpr uint16_t PatternParagraphs = mod::Rows;  // a row of four cells is one paragraph
constexpr uint8_t MaxPatterns = 128;

// Reads the first 1084 bytes of a file of `fileBytes` bytes into `song`.
// Refuses (and says why) anything but a four-channel module of 31
// instruments with a known signature, or of 15 without one (whose header
// must show it: every instrument's length, volume and finetune in range,
// the tempo byte and every order entry too), one the file holds less of
// than its header says (patterns and every sample), one whose layout is
// another tracker's (see disguised_formats.h), or one that needs more than
// MaxParagraphs of memory; then `song` means nothing. This is the one rule for which modules play, on DOS, in the page
// and on the host (HoldsProTrackerData once the parts are placed). A volume
// byte above 64 plays at 64, as ProTracker does.
Refusal ReadModuleHeader(const uint8_t* header, uint32_t fileBytes, Song& song);

// Bytes of the patterns, which go from patternsAt in the file to paragraph
// 0 of module memory; each sample's words * 2 bytes go from fileOffset to
// its paragraph.
inline uint32_t PatternBytes(const Song& song) { return uint32_t{song.patterns} * mod::PatternBytes; }

// Once the parts are in module memory: repeats each short loop where its
// sample's paragraphs leave room for it (placedLoop).
void RepeatShortLoops(const Song& song, ModuleMemory memory);


#if !defined(DORVANE_DOS)
// Copies the parts of a whole file into `memory` (song.paragraphs * 16
// bytes) and repeats the short loops, as the DOS program does with the
// parts it reads.
void PlaceModule(const uint8_t* file, const Song& song, ModuleMemory memory);
#endif

}  // namespace player
