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

// The file's words are big-endian (the Amiga's order).
inline uint16_t BigEndianWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

constexpr uint16_t SongLengthAt = 950;  // positions; above OrderCount the whole list plays
constexpr uint16_t RestartAt = 951;
constexpr uint16_t OrderAt = 952;
constexpr uint16_t OrderCount = 128;
constexpr uint16_t SignatureAt = 1080;
constexpr uint16_t SignatureBytes = 4;
constexpr uint16_t HeaderBytes = 1084;

// Order entries of 80h and above name no pattern: old trackers left such
// garbage in the list past the song.
constexpr uint8_t FirstNonPattern = 0x80;

// Patterns follow the header: 64 rows of 4 channels of 4-byte cells.
// A cell: instrument high nibble and 12-bit period, then instrument low
// nibble and effect, then the effect's parameter.
constexpr uint16_t Channels = 4;
constexpr uint16_t Rows = 64;
constexpr uint16_t CellBytes = 4;
constexpr uint16_t PatternBytes = Rows * Channels * CellBytes;

constexpr uint8_t MaxVolume = 64;

// ProTracker's periods, C-1 to B-3 (twelve notes an octave), one row per
// finetune in the order the file stores it: 0 to 7, then -8 to -1. A
// finetune is an eighth of a semitone: note n at finetune f is
// 856 * 2^-(n + f / 8) / 12, rounded, except where ProTracker rounded the
// other way. PeriodRounding lists those in the order UnpackPeriods makes
// the entries (rows -8 to 7), each a byte: the entries passed since the one
// before, shifted up by one, and 1 if its period is one higher, 0 if one
// lower; the last byte is never reached.
//
// ProTracker lays each row out with a 0 after B-3 and looks notes up
// without a bound: a search ends at that 0 at the latest, and an
// arpeggio's step past it reads the next row's lowest notes. Past the last
// row come zeros (nothing of the song lies there).
constexpr uint16_t Octaves = 3;
constexpr uint16_t NotesPerOctave = 12;
constexpr uint16_t NoteCount = Octaves * NotesPerOctave;
constexpr uint16_t PeriodRowWords = NoteCount + 1;
constexpr uint16_t MaxSemitones = 15;  // an arpeggio's step
constexpr uint16_t FinetuneCount = 16;
constexpr uint16_t PeriodTableWords = FinetuneCount * PeriodRowWords + MaxSemitones;
constexpr uint16_t FirstFinetuneRow = 8;  // -8, the lowest in pitch
constexpr uint32_t SemitoneDown = 0xF1A1BF39;        // 2^(-1/12), 0.32 fixed point
constexpr uint32_t EighthSemitoneDown = 0xFE288405;  // 2^(-1/96)
constexpr uint32_t FirstPeriod = 59434625;            // 856 * 2^(1/12), finetune -8 of C-1, 16.16

inline constexpr uint8_t PeriodRounding[] = {
    0x06, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x1C, 0x26, 0xE6, 0xDE, 0x02,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x1A, 0x23, 0x03, 0x45, 0x73, 0xF5, 0xFF,
};

constexpr uint32_t Scaled(uint32_t value, uint32_t factor) {
    return static_cast<uint32_t>(uint64_t{value} * factor >> 32);
}

using PeriodWords = uint16_t[PeriodTableWords];

// Fills the notes of every row; the zeros after them must be there already.
constexpr void UnpackPeriods(PeriodWords& words) {
    const uint8_t* rounding = PeriodRounding;
    uint8_t untilRounding = *rounding >> 1;
    uint32_t rowStart = FirstPeriod;
    for (uint16_t finetune = FirstFinetuneRow; finetune < FirstFinetuneRow + FinetuneCount; ++finetune) {
        uint32_t period = rowStart;
        uint16_t* entry = words + finetune % FinetuneCount * PeriodRowWords;
        for (uint16_t note = 0; note < NoteCount; ++note, ++entry) {
            *entry = static_cast<uint16_t>((period + 0x8000) >> 16);
            if (!untilRounding--) {
                *entry += (*rounding & 1) * 2 - 1;
                untilRounding = *++rounding >> 1;
            }
            period = Scaled(period, SemitoneDown);
        }
        rowStart = Scaled(rowStart, EighthSemitoneDown);
    }
}

struct PeriodTable {
    PeriodWords words;
};

constexpr PeriodTable UnpackedPeriods() {
    PeriodTable table{};
    UnpackPeriods(table.words);
    return table;
}

// The whole table, for code that runs on the host (our engine unpacks its
// own copy at run time, which keeps the DOS program small); Periods is the
// row of finetune 0.
inline constexpr PeriodTable FinetunePeriods = UnpackedPeriods();
inline constexpr const uint16_t* Periods = FinetunePeriods.words;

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

// The first MOD format (Ultimate SoundTracker and the SoundTrackers after
// it): no signature, 15 instruments, then the song's length, a byte read
// as the tempo and the order list; the patterns from byte 600. A looped
// instrument's loop start is in bytes, and the sample plays from there.
constexpr uint16_t SoundTrackerInstruments = 15;
constexpr uint16_t SoundTrackerHeaderBytes = 600;
constexpr uint16_t SongAfterInstruments = 0;  // the song's length, then the tempo (or restart) byte, then the order
constexpr uint16_t OrderAfterInstruments = 2;
constexpr uint16_t LongestSoundTrackerSample = 0x8000;  // words
// SoundTracker's tempo byte t sets the Amiga's timer to (240 - t) * 122
// ticks of its 709379 Hz clock: PaulaClock / ((240 - t) * 244) beats a
// minute. 0 and 120 mean ProTracker's 125; above 220 there is no such tempo.
constexpr uint8_t SoundTrackerDefaultTempo = 120;
constexpr uint8_t SoundTrackerTempoBase = 240;
constexpr uint8_t SoundTrackerTimerScale = 244;
constexpr uint8_t SoundTrackerMaxTempo = 220;
// SoundTracker's Fxx reads only the low nibble, and always as a speed.
constexpr uint8_t SoundTrackerSpeedMask = 0x0F;
// The first of them, Ultimate SoundTracker, wrote samples of at most 9999
// bytes and loop starts of at most 9999, and had two effects of its own
// numbers: 1xy an arpeggio, 2xy a pitch bend (up by y, or where y is
// 0 down by x); it ignored 3xy-Axy. Effects from B on are the later
// SoundTrackers' (position jump, volume, break or volume slide, filter or
// auto slide, speed). 0xy plays as the arpeggio it is to them.
constexpr uint16_t UltimateLongestSample = 4999;     // words
constexpr uint16_t UltimateLongestLoopStart = 9999;  // bytes
constexpr uint8_t UltimateArpeggio = 1;
constexpr uint8_t UltimatePitchBend = 2;
constexpr uint8_t FirstLaterEffect = PositionJump;

// The four-channel signatures.
constexpr uint8_t SignatureCount = 4;
inline constexpr char Signatures[SignatureCount][SignatureBytes + 1] = {"M.K.", "M!K!", "4CHN", "FLT4"};

// The Amiga's PAL clock over two: a period p plays 3546895 / p samples a second.
constexpr uint32_t PaulaClock = 3546895;

}  // namespace mod
