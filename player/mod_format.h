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

// ProTracker's periods, C-1 to B-3 (twelve notes an octave), one row per
// finetune in the order the file stores it: 0 to 7, then -8 to -1. Kept as
// each row's C-1, the steps down to B-1, and for the two octaves above one
// bit each: the period an octave lower, halved and rounded down, plus that bit.
constexpr uint16_t Octaves = 3;
constexpr uint16_t NotesPerOctave = 12;
constexpr uint16_t NoteCount = Octaves * NotesPerOctave;
constexpr uint16_t FinetuneCount = 16;

struct PackedPeriods {
    uint16_t first;
    uint8_t steps[NotesPerOctave - 1];
    uint8_t roundingBits[3];  // bit n - 12: note n's
};

inline constexpr PackedPeriods PackedPeriodTable[FinetuneCount] = {
    {856, {48, 46, 42, 42, 38, 36, 34, 32, 30, 28, 27}, {0x00, 0x00, 0x19}},
    {850, {48, 45, 42, 41, 37, 36, 34, 32, 30, 28, 27}, {0x84, 0xB7, 0x81}},
    {844, {48, 44, 43, 39, 38, 35, 34, 31, 30, 28, 27}, {0x88, 0x08, 0x00}},
    {838, {47, 45, 42, 39, 37, 36, 33, 31, 30, 28, 26}, {0x80, 0x60, 0x60}},
    {832, {47, 44, 42, 39, 37, 35, 33, 31, 29, 28, 26}, {0xA8, 0x00, 0x60}},
    {826, {47, 43, 42, 39, 36, 35, 33, 31, 29, 28, 26}, {0x92, 0x8C, 0x22}},
    {820, {46, 44, 41, 38, 37, 34, 33, 31, 29, 27, 26}, {0x88, 0x42, 0x83}},
    {814, {46, 43, 41, 38, 36, 35, 32, 30, 29, 27, 26}, {0xC4, 0x18, 0x00}},
    {907, {51, 48, 46, 42, 42, 38, 36, 34, 32, 30, 28}, {0x00, 0x00, 0x32}},
    {900, {50, 48, 45, 42, 40, 39, 35, 34, 32, 30, 28}, {0x08, 0x07, 0x03}},
    {894, {50, 48, 44, 43, 39, 38, 35, 34, 31, 30, 28}, {0x10, 0x01, 0x00}},
    {887, {49, 47, 45, 42, 39, 37, 36, 33, 31, 30, 28}, {0x01, 0xC1, 0xC0}},
    {881, {49, 47, 44, 42, 39, 37, 35, 33, 31, 30, 27}, {0x51, 0x01, 0x80}},
    {875, {49, 47, 43, 42, 39, 36, 35, 33, 31, 29, 28}, {0x24, 0x19, 0x45}},
    {868, {48, 46, 44, 41, 38, 37, 34, 33, 31, 29, 27}, {0x10, 0x85, 0x06}},
    {862, {48, 46, 43, 41, 38, 36, 35, 32, 30, 29, 27}, {0x88, 0x11, 0x00}},
};

using PeriodRows = uint16_t[FinetuneCount][NoteCount];

constexpr void UnpackPeriods(PeriodRows& rows) {
    for (uint16_t finetune = 0; finetune < FinetuneCount; ++finetune) {
        const PackedPeriods& packed = PackedPeriodTable[finetune];
        uint16_t* row = rows[finetune];
        row[0] = packed.first;
        for (uint16_t note = 1; note < NotesPerOctave; ++note) row[note] = row[note - 1] - packed.steps[note - 1];
        for (uint16_t note = NotesPerOctave; note < NoteCount; ++note)
            row[note] = (row[note - NotesPerOctave] >> 1) +
                        (packed.roundingBits[(note - NotesPerOctave) >> 3] >> ((note - NotesPerOctave) & 7) & 1);
    }
}

struct PeriodTable {
    PeriodRows rows;
};

constexpr PeriodTable UnpackedPeriods() {
    PeriodTable table{};
    UnpackPeriods(table.rows);
    return table;
}

// The whole table, for code that runs on the host (our engine unpacks its
// own copy at run time, which keeps the DOS program small).
inline constexpr PeriodTable FinetunePeriods = UnpackedPeriods();
inline constexpr const uint16_t (&Periods)[NoteCount] = FinetunePeriods.rows[0];

// The range slides keep a period in.
constexpr uint16_t MinPeriod = 113;
constexpr uint16_t MaxPeriod = 856;

// One half of ProTracker's vibrato and tremolo sine, 32 steps.
constexpr uint8_t SineSteps = 32;
inline constexpr uint8_t VibratoSine[SineSteps] = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

// The effects of a cell, and the E effects by their first parameter digit.
enum Effect : uint8_t {
    Arpeggio, PortaUp, PortaDown, TonePorta, Vibrato, TonePortaVolumeSlide, VibratoVolumeSlide,
    Tremolo, Panning, SampleOffset, VolumeSlide, PositionJump, SetVolume, PatternBreak, Extended,
    SetSpeed,
};
enum ExtendedEffect : uint8_t {
    Filter, FinePortaUp, FinePortaDown, Glissando, VibratoWaveform, SetFinetune, PatternLoop,
    TremoloWaveform, Unused, Retrigger, FineVolumeUp, FineVolumeDown, NoteCut, NoteDelay,
    PatternDelay, InvertLoop,
};

// Fxx: below this a speed (ticks a row), from it a tempo.
constexpr uint8_t FirstTempo = 0x20;
constexpr uint8_t StartSpeed = 6;
constexpr uint8_t StartTempo = 125;

// The four-channel signatures.
constexpr uint8_t SignatureCount = 4;
inline constexpr char Signatures[SignatureCount][SignatureBytes + 1] = {"M.K.", "M!K!", "4CHN", "FLT4"};

// The Amiga's PAL clock over two: a period p plays 3546895 / p samples a second.
constexpr uint32_t PaulaClock = 3546895;

}  // namespace mod
