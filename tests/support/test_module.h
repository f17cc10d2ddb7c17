// A small module of the tests' own: a looped square wave on channel 1, C-2
// at position 0 and C-3 at position 1, four rows a position (0.48 s at the
// default speed 6 and 125 BPM). Its restart byte points at position 1.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/module/mod_writer.h"

namespace test_module {

constexpr uint16_t LowNote = mod::Periods[12];   // C-2
constexpr uint16_t HighNote = mod::Periods[24];  // C-3, an octave up
constexpr uint8_t SquareBytes = 16;              // one cycle of the wave
constexpr double PositionSeconds = 4 * 6 * 0.02;  // rows x ticks x 20 ms

inline mod::Module TwoPositionSong() {
    constexpr int8_t Level = 64;
    constexpr uint8_t PatternBreak = 0xD;
    mod::Module song;
    song.title = "two positions";
    std::vector<int8_t> square;
    for (int cycle = 0; cycle < 64; ++cycle)
        for (int i = 0; i < SquareBytes; ++i) square.push_back(i < SquareBytes / 2 ? Level : -Level);
    const auto length = static_cast<uint32_t>(square.size());
    song.instruments[0] = {"square", square, 0, mod::MaxVolume, 0, length};
    song.order = {0, 1};
    song.restart = 1;
    song.patterns.resize(2);
    for (int position = 0; position < 2; ++position) {
        song.patterns[position][0][0] = {position == 0 ? LowNote : HighNote, 1, 0, 0};
        song.patterns[position][3][1] = {0, 0, PatternBreak, 0};
    }
    return song;
}

inline std::vector<uint8_t> TwoPositionSongFile() { return mod::WriteModule(TwoPositionSong()); }

// A module of one pattern whose parts take `paragraphs` of module memory
// (at least 65 and a sample's worth), in samples of whole paragraphs that
// play once: the first a square wave that sounds from row 0 on channel 1,
// the others silent.
inline std::vector<uint8_t> ModuleTakingParagraphs(uint32_t paragraphs) {
    constexpr uint32_t ParagraphBytes = 16;
    constexpr uint32_t SampleParagraphs = 0xFFF8 / (ParagraphBytes / 2);  // the longest of whole paragraphs
    constexpr int8_t Level = 64;
    mod::Module module;
    module.order = {0};
    module.patterns.resize(1);
    module.patterns[0][0][0] = {LowNote, 1, 0, 0};
    uint32_t left = paragraphs - mod::Rows;  // a pattern row is a paragraph
    for (mod::Instrument& instrument : module.instruments) {
        const uint32_t taken = left < SampleParagraphs ? left : SampleParagraphs;
        instrument.data.assign(taken * ParagraphBytes, 0);
        left -= taken;
    }
    for (size_t i = 0; i < module.instruments[0].data.size(); ++i)
        module.instruments[0].data[i] = i % SquareBytes < SquareBytes / 2 ? Level : -Level;
    return mod::WriteModule(module);
}

}  // namespace test_module
