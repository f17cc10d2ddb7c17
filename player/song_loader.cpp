#include "player/module_memory.h"
#include "player/song.h"

namespace player {
namespace {

uint32_t BigEndianWord(const uint8_t* at) { return uint32_t{at[0]} << 8 | at[1]; }

// A signature as one little-endian word, as the header holds it.
constexpr uint32_t SignatureWord(const char* text) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

constexpr uint32_t SignatureWords[mod::SignatureCount] = {
    SignatureWord(mod::Signatures[0]), SignatureWord(mod::Signatures[1]), SignatureWord(mod::Signatures[2]),
    SignatureWord(mod::Signatures[3]),
};

bool KnownSignature(const uint8_t* header) {
    uint32_t signature;
    __builtin_memcpy(&signature, header + mod::SignatureAt, sizeof signature);
    for (const uint32_t known : SignatureWords)
        if (signature == known) return true;
    return false;
}

uint32_t Paragraphs(uint16_t words) { return (uint32_t{words} * 2 + ParagraphBytes - 1) / ParagraphBytes; }

// The bytes the header says the file has: itself, `patterns` patterns and
// every instrument's sample. A file that ends before is cut short.
uint32_t DeclaredFileBytes(const uint8_t* header, uint8_t patterns) {
    uint32_t bytes = mod::HeaderBytes + uint32_t{patterns} * mod::PatternBytes;
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i)
        bytes += BigEndianWord(header + mod::InstrumentsAt + i * mod::InstrumentBytes + mod::LengthAt) * 2;
    return bytes;
}

// One instrument's sample, its loop kept within it.
void ReadSample(const uint8_t* entry, uint32_t fileOffset, Sample& sample) {
    const uint16_t words = static_cast<uint16_t>(BigEndianWord(entry + mod::LengthAt));
    uint16_t loopStart = static_cast<uint16_t>(BigEndianWord(entry + mod::LoopStartAt));
    uint16_t loopLength = static_cast<uint16_t>(BigEndianWord(entry + mod::LoopLengthAt));
    if (loopStart >= words) loopLength = 0;
    else if (loopLength > words - loopStart) loopLength = words - loopStart;
    if (loopLength <= mod::NoLoopWords) loopStart = loopLength = 0;

    const uint8_t volume = entry[mod::VolumeAt];
    sample.fileOffset = fileOffset;
    sample.words = words;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    sample.volume = volume > mod::MaxVolume ? mod::MaxVolume : volume;
    sample.finetune = entry[mod::FinetuneAt] & (mod::FinetuneCount - 1);
}

}  // namespace

bool ReadModuleHeader(const uint8_t* header, uint32_t fileBytes, Song& song) {
    if (fileBytes < mod::HeaderBytes || !KnownSignature(header)) return false;
    song.length = header[mod::SongLengthAt];
    if (song.length == 0 || song.length > mod::OrderCount) return false;

    uint8_t highest = 0;
    for (uint16_t i = 0; i < mod::OrderCount; ++i) {
        const uint8_t pattern = header[mod::OrderAt + i];
        if (pattern >= MaxPatterns) return false;
        if (pattern > highest) highest = pattern;
        song.order[i] = pattern;
    }
    song.patterns = highest + 1;
    if (fileBytes < DeclaredFileBytes(header, song.patterns)) return false;
    uint32_t fileOffset = mod::HeaderBytes + PatternBytes(song);

    uint32_t paragraph = uint32_t{song.patterns} * PatternParagraphs;
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i) {
        Sample& sample = song.samples[i];
        const uint8_t* entry = header + mod::InstrumentsAt + i * mod::InstrumentBytes;
        ReadSample(entry, fileOffset, sample);
        sample.paragraph = static_cast<uint16_t>(paragraph);
        paragraph += Paragraphs(sample.words);
        fileOffset += uint32_t{sample.words} * 2;
    }
    song.paragraphs = paragraph;
    return paragraph <= MaxParagraphs;
}

void PlaceModule(const uint8_t* file, const Song& song, uint8_t* memory) {
    const uint32_t patternBytes = PatternBytes(song);
    for (uint32_t i = 0; i < patternBytes; ++i) memory[i] = file[mod::HeaderBytes + i];
    for (const Sample& sample : song.samples) {
        uint8_t* to = memory + uint32_t{sample.paragraph} * ParagraphBytes;
        for (uint32_t i = 0; i < uint32_t{sample.words} * 2; ++i) to[i] = file[sample.fileOffset + i];
    }
}

}  // namespace player
