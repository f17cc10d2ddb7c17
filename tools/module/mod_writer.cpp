/*
 * Lays a module out as the bytes of a MOD file. WriteModule allocates the header and patterns
 * filled with zeros, and the Put functions write into them at fixed offsets, so whatever they
 * leave alone stays zero. Sample data is appended only after that, in instrument order. Two-byte
 * values are stored high byte first, and sample lengths and loops count 16-bit words.
 */
#include "tools/module/mod_writer.h"

#include <algorithm>

namespace mod {
namespace {

using Bytes = std::vector<uint8_t>;

// Longer text is cut at `size`; shorter text ends in the zeros already there.
void PutText(Bytes& file, size_t at, const std::string& text, size_t size) {
    std::copy_n(text.begin(), std::min(text.size(), size), file.begin() + at);
}

void PutWord(Bytes& file, size_t at, uint32_t value) {
    file[at] = static_cast<uint8_t>(value >> 8);
    file[at + 1] = static_cast<uint8_t>(value);
}

// Rounds up, so 5 bytes count as 3 words, matching the padding byte WriteModule appends.
uint32_t Words(size_t bytes) { return static_cast<uint32_t>((bytes + 1) / 2); }

void PutInstrument(Bytes& file, size_t at, const Instrument& instrument) {
    PutText(file, at, instrument.name, InstrumentNameBytes);
    PutWord(file, at + LengthAt, Words(instrument.data.size()));
    // Keeps the low four bits of the two's complement value: -1 is stored as 15.
    file[at + FinetuneAt] = static_cast<uint8_t>(instrument.finetune & 0x0F);
    file[at + VolumeAt] = instrument.volume;
    const bool loops = instrument.loopLength > 0;
    PutWord(file, at + LoopStartAt, loops ? instrument.loopStart / 2 : 0);
    PutWord(file, at + LoopLengthAt, loops ? instrument.loopLength / 2 : NoLoopWords);
}

void PutCell(Bytes& file, size_t at, const Cell& cell) {
    // The instrument number is split around the period: instrument 0x12, period 0x1AC, effect 0xC
    // and parameter 0x20 become 11 AC 2C 20.
    file[at] = static_cast<uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8 & 0x0F));
    file[at + 1] = static_cast<uint8_t>(cell.period);
    file[at + 2] = static_cast<uint8_t>((cell.instrument & 0x0F) << 4 | (cell.effect & 0x0F));
    file[at + 3] = cell.parameter;
}

}  // namespace

std::vector<uint8_t> WriteModule(const Module& module) {
    Bytes file(HeaderBytes + module.patterns.size() * PatternBytes);
    PutText(file, 0, module.title, TitleBytes);
    for (uint16_t i = 0; i < InstrumentCount; ++i)
        PutInstrument(file, InstrumentsAt + i * InstrumentBytes, module.instruments[i]);
    file[SongLengthAt] = static_cast<uint8_t>(module.order.size());
    file[RestartAt] = module.restart;
    std::copy_n(module.order.begin(), std::min<size_t>(module.order.size(), OrderCount),
                file.begin() + OrderAt);
    PutText(file, SignatureAt, module.signature, SignatureBytes);

    size_t at = HeaderBytes;
    for (const Pattern& pattern : module.patterns)
        for (const Row& row : pattern)
            for (const Cell& cell : row) {
                PutCell(file, at, cell);
                at += CellBytes;
            }
    for (const Instrument& instrument : module.instruments) {
        for (int8_t sample : instrument.data) file.push_back(static_cast<uint8_t>(sample));
        if (instrument.data.size() % 2) file.push_back(0);
    }
    return file;
}

}  // namespace mod
