// The four-channel, 31-instrument MOD file: where its parts lie and what
// its numbers mean. Shared by our engine's loader and the build's composer.
#pragma once

#include <stdint.h>

namespace mod {

constexpr uint16_t TitleBytes = 20;

// Each instrument: name, length in words (big-endian), finetune (low
// nibble, signed), volume (0-64), loop start and loop length in words.
constexpr uint16_t InstrumentCount = 31;
constexpr uint16_t InstrumentsAt = TitleBytes;
constexpr uint16_t InstrumentBytes = 30;
constexpr uint16_t InstrumentNameBytes = 22;
constexpr uint16_t LengthAt = 22;
constexpr uint16_t FinetuneAt = 24;
constexpr uint16_t VolumeAt = 25;
constexpr uint16_t LoopStartAt = 26;
constexpr uint16_t LoopLengthAt = 28;
constexpr uint16_t NoLoopWords = 1;  // a loop of one word or none plays once

constexpr uint16_t SongLengthAt = 950;
constexpr uint16_t RestartAt = 951;
constexpr uint16_t OrderAt = 952;
constexpr uint16_t OrderCount = 128;
constexpr uint16_t SignatureAt = 1080;
constexpr uint16_t SignatureBytes = 4;
constexpr uint16_t HeaderBytes = 1084;

// Patterns follow the header: 64 rows of 4 channels of 4-byte cells.
// A cell: instrument high nibble and 12-bit period, then instrument low
// nibble and effect, then the effect's parameter.
constexpr uint16_t Channels = 4;
constexpr uint16_t Rows = 64;
constexpr uint16_t CellBytes = 4;
constexpr uint16_t PatternBytes = Rows * Channels * CellBytes;

constexpr uint8_t MaxVolume = 64;

// ProTracker's periods at finetune 0: C-1 to B-3, twelve notes an octave.
constexpr uint16_t Octaves = 3;
constexpr uint16_t NotesPerOctave = 12;
constexpr uint16_t NoteCount = Octaves * NotesPerOctave;
constexpr uint16_t Periods[NoteCount] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

// The Amiga's PAL clock over two: a period p plays 3546895 / p samples a second.
constexpr uint32_t PaulaClock = 3546895;

}  // namespace mod
