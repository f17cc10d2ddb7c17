// A module as the engine plays it: its order list, its instruments, and
// where each part of the file goes in module memory (patterns from
// paragraph 0, 64 paragraphs each; every sample on a paragraph of its own).
#pragma once

#include <stdint.h>

#include "player/mod_format.h"

namespace player {

// Lengths and places in a sample are in words (two bytes), as the file has them.
struct Sample {
    uint32_t fileOffset;  // where its data begins in the file
    uint16_t words;       // how much of it the file holds
    uint16_t paragraph;   // where that goes in module memory
    uint16_t loopStart;
    uint16_t loopLength;  // 0: the sample plays once
    uint8_t volume;       // 0-64
    uint8_t finetune;     // row of the period table
};

struct Song {
    Sample samples[mod::InstrumentCount];
    uint8_t order[mod::OrderCount];
    uint8_t length;      // positions, 1-128
    uint8_t patterns;    // stored in the file, 1-128
    uint32_t paragraphs; // module memory the parts take, at most MaxParagraphs
};

constexpr uint32_t MaxParagraphs = 0xFFFF;  // 1 MB; real mode has less

constexpr uint16_t PatternParagraphs = mod::Rows;  // a row of four cells is one paragraph
constexpr uint8_t MaxPatterns = 128;

// Reads the 1084-byte header of a file of `fileBytes` bytes into `song`.
// False for anything but a four-channel, 31-instrument module, for one the
// file holds less of than its header says (patterns and every sample), or
// for one that needs more than MaxParagraphs of memory; then `song` means
// nothing. This is the one rule for which modules play, on DOS, in the page
// and on the host. A volume byte above 64 plays at 64, as ProTracker does.
bool ReadModuleHeader(const uint8_t* header, uint32_t fileBytes, Song& song);

// Bytes of the patterns, which follow the header in the file and go to
// paragraph 0 of module memory; each sample's words * 2 bytes go from
// fileOffset to its paragraph.
inline uint32_t PatternBytes(const Song& song) { return uint32_t{song.patterns} * mod::PatternBytes; }

// Copies the parts of a whole file into `memory` (song.paragraphs * 16
// bytes), as the DOS program reads them from the file.
void PlaceModule(const uint8_t* file, const Song& song, uint8_t* memory);

}  // namespace player
