// A module as the engine plays it: its order list, its instruments, and
// where each part of the file goes in module memory (patterns from
// paragraph 0, 64 paragraphs each; every sample on a paragraph of its own).
#pragma once

#include <stdint.h>

#include "player/mod_format.h"

namespace player {

struct Sample {
    uint32_t fileOffset;  // where its data begins in the file
    uint32_t bytes;       // how much of it the file holds
    uint32_t paragraph;   // where that goes in module memory
    uint32_t loopStart;   // bytes
    uint32_t loopLength;  // bytes; 0: the sample plays once
    uint8_t volume;       // 0-64
    uint8_t finetune;     // row of mod::FinetunePeriods
};

struct Song {
    Sample samples[mod::InstrumentCount];
    uint8_t order[mod::OrderCount];
    uint8_t length;      // positions, 1-128
    uint8_t patterns;    // stored in the file, 1-128
    uint32_t paragraphs; // module memory the parts take
};

constexpr uint16_t PatternParagraphs = mod::Rows;  // a row of four cells is one paragraph
constexpr uint8_t MaxPatterns = 128;

// Reads the 1084-byte header of a file of `fileBytes` bytes into `song`.
// False for anything but a four-channel, 31-instrument module whose header,
// order list and patterns the file holds; then `song` means nothing.
bool ReadModuleHeader(const uint8_t* header, uint32_t fileBytes, Song& song);

// Bytes of the patterns, which follow the header in the file and go to
// paragraph 0 of module memory.
inline uint32_t PatternBytes(const Song& song) { return uint32_t{song.patterns} * mod::PatternBytes; }

// Copies the parts of a whole file into `memory` (song.paragraphs * 16
// bytes), as the DOS program reads them from the file.
void PlaceModule(const uint8_t* file, const Song& song, uint8_t* memory);

}  // namespace player
