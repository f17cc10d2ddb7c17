#include "player/disguised_formats.h"

namespace player {
namespace {

constexpr uint8_t ModsGraveVolume = 64;
constexpr uint16_t NoiseRunnerRecordBytes = 16;
constexpr uint16_t NoiseRunnerLengthAt = 6;

// "ADPCM": its first four bytes as one little-endian word, and the fifth.
constexpr uint32_t PackedSampleMark = 'A' | 'D' << 8 | 'P' << 16 | uint32_t{'C'} << 24;
constexpr uint8_t PackedSampleMarkEnd = 'M';
constexpr uint8_t PackedSampleMarkBytes = 5;

// What every byte of a cell holds in a packed format: (byte & mask) <= max.
struct CellRule {
    uint8_t mask, max;
};
struct CellLayout {
    uint8_t bytes;
    CellRule rules[mod::CellBytes];
};
// NoiseRunner's: effect * 4, parameter, note * 2 (at most 48h), instrument * 8.
constexpr CellLayout NoiseRunnerCells = {4, {{0x03, 0}, {0, 0}, {0xFF, 0x48}, {0x07, 0}}};
// UNIC Tracker's: note (at most 36) and the instrument's high bit, then its
// low bits and the effect, then the parameter.
constexpr CellLayout UnicCells = {3, {{0xBF, 0x24}, {0, 0}, {0, 0}}};
// ProTracker's own: no period past 3FFh.
constexpr CellLayout ProTrackerCells = {4, {{0x0C, 0}, {0, 0}, {0, 0}, {0, 0}}};
// Ultimate SoundTracker's: no effect only the later SoundTrackers have.
constexpr CellLayout UltimateCells = {4, {{0, 0}, {0, 0}, {0x0F, mod::FirstLaterEffect - 1}, {0, 0}}};


// Whether every cell of the stored patterns follows `cells`: the patterns'
// rows hold the cells one after another.
[[gnu::noinline]] bool CellsFollow(const CellLayout& cells, const Song& song, ModuleMemory memory) {
    uint8_t inCell = 0;
    const uint16_t rows = static_cast<uint16_t>(song.patterns * cells.bytes * (mod::Rows / ParagraphBytes * mod::Channels));
    for (uint16_t paragraph = 0; paragraph < rows; ++paragraph) {
        uint8_t row[RowBytes];
        CopyRow(memory, paragraph, row);
        for (const uint8_t byte : row) {
            const CellRule& rule = cells.rules[inCell];
            if ((byte & rule.mask) > rule.max) return false;
            if (++inCell == cells.bytes) inCell = 0;
        }
    }
    return true;
}

}  // namespace

// Each layout's size against the file's, rounded down to even.
Refusal FindDisguise(const uint8_t* header, uint32_t fileBytes, uint16_t patterns, uint32_t sampleBytes) {
    // What the file holds past ProTracker's patterns.
    const uint32_t ownPatterns = uint32_t{patterns} * mod::PatternBytes;
    const uint32_t rest = (fileBytes & ~uint32_t{1}) - mod::HeaderBytes - ownPatterns;
    bool modsGrave = !header[mod::RestartAt] && rest == ownPatterns + sampleBytes;  // as many patterns again
    uint32_t noiseRunnerSampleBytes = 0;
    const uint8_t* entry = header + mod::InstrumentsAt;
    const uint8_t* record = header + NoiseRunnerLengthAt;
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i, entry += mod::InstrumentBytes, record += NoiseRunnerRecordBytes) {
        if (mod::BigEndianWord(entry + mod::LengthAt) && (entry[mod::FinetuneAt] || entry[mod::VolumeAt] != ModsGraveVolume))
            modsGrave = false;
        noiseRunnerSampleBytes += uint32_t{mod::BigEndianWord(record)} * 2;
    }
    if (modsGrave) return Refusal::ModsGrave;
    return rest != sampleBytes && rest == noiseRunnerSampleBytes ? Refusal::NoiseRunner : Refusal::None;
}

Refusal HoldsProTrackerData(Song& song, ModuleMemory memory) {
    if (song.ultimate) song.ultimate = CellsFollow(UltimateCells, song, memory);
    // Only the first sample lies where ProTracker's layout puts it.
    for (const Sample& sample : song.samples) {
        if (!sample.words) continue;
        uint32_t start[RowBytes / 4];
        CopyRow(memory, sample.paragraph, reinterpret_cast<uint8_t*>(start));
        if (start[0] == PackedSampleMark && uint8_t(start[1]) == PackedSampleMarkEnd &&
            sample.words * 2u >= PackedSampleMarkBytes)
            return Refusal::AdpcmSamples;
        break;
    }
    // The header left NoiseRunner (or nothing) to tell.
    if (song.disguise != Refusal::None && CellsFollow(NoiseRunnerCells, song, memory)) return song.disguise;
    // UNIC's cells where ProTracker's cannot be: even where the file's size
    // is ProTracker's.
    if (CellsFollow(UnicCells, song, memory) && !CellsFollow(ProTrackerCells, song, memory)) return Refusal::UnicTracker;
    return Refusal::None;
}

}  // namespace player
