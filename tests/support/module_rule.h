// The one rule for which modules play, as a table of cases each program's
// start is held to (the DOS player, the host's PlayerStart, the page's
// worklet): our engine's loader decides. Built from the tests' small module:
// whole, cut short, under an eight-channel signature, in the old
// 15-instrument layout (which plays), and with bytes our engine reads as ProTracker does
// where libxmp would refuse the module: a volume above 64, a finetune
// byte's high nibble, instrument numbers past 31. Each that plays sounds
// as the whole module does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "intro/module_player.h"
#include "support/test_module.h"

namespace module_rule {

using Bytes = std::vector<uint8_t>;

struct Case {
    const char* name;
    Bytes file;
    uint16_t status;  // PlayerStart's
};
inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The same song as Soundtracker wrote it: 15 instruments, the song length,
// its default tempo byte (125 beats a minute, as the song plays) and the
// order list right after them, no signature.
inline Bytes FifteenInstruments(const Bytes& module) {
    constexpr uint16_t Instruments = 15;
    const std::pair<size_t, size_t> parts[] = {
        {0, mod::InstrumentsAt + Instruments * mod::InstrumentBytes},
        {mod::SongLengthAt, mod::SignatureAt},
        {mod::HeaderBytes, module.size()},  // the patterns, and its one sample is the first
    };
    Bytes old;
    old.reserve(module.size());
    for (const auto& [from, to] : parts) old.insert(old.end(), module.begin() + long(from), module.begin() + long(to));
    old[parts[0].second + 1] = mod::SoundTrackerDefaultTempo;
    return old;
}

// The song with a third pattern stored but never played, and in a cell of
// each pattern where nothing plays an instrument number past 31, which
// means none.
inline Bytes InstrumentsPast31(const Bytes& module) {
    constexpr uint8_t Patterns = 3, Row = 10, Channel = 3, Past31 = 0x20;
    Bytes file = module;
    file[mod::OrderAt + Patterns - 1] = Patterns - 1;  // past the song's two positions
    file.insert(file.begin() + mod::HeaderBytes + (Patterns - 1) * mod::PatternBytes, mod::PatternBytes, 0);
    for (uint8_t pattern = 0; pattern < Patterns; ++pattern)
        file[mod::HeaderBytes + pattern * mod::PatternBytes + (Row * mod::Channels + Channel) * mod::CellBytes] |= Past31;
    return file;
}

inline std::vector<Case> Cases() {
    const Bytes song = test_module::TwoPositionSongFile();
    Bytes eightChannels = song;
    std::copy_n("8CHN", mod::SignatureBytes, eightChannels.begin() + mod::SignatureAt);
    // As long as its two patterns of eight channels need: a module to libxmp.
    eightChannels.insert(eightChannels.begin() + mod::HeaderBytes, 2 * mod::PatternBytes, 0);
    Bytes loud = song;
    loud[mod::InstrumentsAt + mod::VolumeAt] = 0xFF;
    Bytes finetuneHighNibble = song;
    finetuneHighNibble[mod::InstrumentsAt + mod::FinetuneAt] = 0x10;  // finetune 0
    return {
        {"Whole", song, PlayerPlaying},
        {"OneByteShort", Bytes(song.begin(), song.end() - 1), PlayerCannotRead},
        {"CutInItsSample", Bytes(song.begin(), song.end() - 500), PlayerCannotRead},
        {"EightChannelSignature", eightChannels, PlayerCannotRead},
        {"FifteenInstrumentsNoSignature", FifteenInstruments(song), PlayerPlaying},
        {"VolumeByteFFh", loud, PlayerPlaying},
        {"FinetuneByteWithAHighNibble", finetuneHighNibble, PlayerPlaying},
        {"InstrumentsPast31InCells", InstrumentsPast31(song), PlayerPlaying},
    };
}

}  // namespace module_rule
