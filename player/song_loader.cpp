#include "player/disguised_formats.h"
#include "player/module_memory.h"
#include "player/song.h"

namespace player {
namespace {

uint16_t BigEndianWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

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

// One instrument's sample, its loop kept within it; returns the paragraphs
// it takes in module memory, where its loop, when short, is placed
// repeated.
uint16_t ReadSample(const uint8_t* entry, uint32_t fileOffset, Sample& sample) {
    const uint16_t words = BigEndianWord(entry + mod::LengthAt);
    uint16_t loopStart = BigEndianWord(entry + mod::LoopStartAt);
    uint16_t loopLength = BigEndianWord(entry + mod::LoopLengthAt);
    if (loopStart >= words) loopLength = 0;
    else if (loopLength > words - loopStart) loopLength = static_cast<uint16_t>(words - loopStart);
    if (loopLength <= mod::NoLoopWords) loopStart = loopLength = 0;
    uint16_t placedLoop = loopLength;
    while (placedLoop && placedLoop < MinPlacedLoopBytes / 2) placedLoop = static_cast<uint16_t>(placedLoop + loopLength);

    const uint8_t volume = entry[mod::VolumeAt];
    sample.fileOffset = fileOffset;
    sample.words = words;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    sample.placedLoop = placedLoop;
    sample.volume = volume > mod::MaxVolume ? mod::MaxVolume : volume;
    sample.finetune = entry[mod::FinetuneAt] & (mod::FinetuneCount - 1);
    const uint32_t placed = uint32_t{loopStart} + placedLoop;
    return static_cast<uint16_t>(((placed > words ? placed : words) * 2 + ParagraphBytes - 1) / ParagraphBytes);
}

}  // namespace

Refusal ReadModuleHeader(const uint8_t* header, uint32_t fileBytes, Song& song) {
    if (fileBytes < mod::HeaderBytes || !KnownSignature(header)) return Refusal::UnknownLayout;
    const uint8_t length = header[mod::SongLengthAt];
    song.length = length < mod::OrderCount ? length : mod::OrderCount;
    if (!song.length) return Refusal::NoSong;
    // The patterns the file stores, as ProTracker counts them: one more than
    // the highest any of the 128 entries names, leaving out the garbage.
    uint8_t highest = 0;
    for (uint8_t i = 0; i < mod::OrderCount; ++i) {
        const uint8_t pattern = song.order[i] = header[mod::OrderAt + i];
        if (pattern < mod::FirstNonPattern) {
            if (pattern > highest) highest = pattern;
        } else if (i < song.length) {
            return Refusal::NoSong;  // a position with no pattern
        }
    }
    song.patterns = static_cast<uint8_t>(highest + 1);

    // The file must hold all the header says: the patterns and every sample.
    const uint32_t patternsEnd = mod::HeaderBytes + PatternBytes(song);
    uint32_t fileOffset = patternsEnd, paragraph = uint32_t{song.patterns} * PatternParagraphs;
    const uint8_t* entry = header + mod::InstrumentsAt;
    for (Sample& sample : song.samples) {
        sample.paragraph = static_cast<uint16_t>(paragraph);
        paragraph += ReadSample(entry, fileOffset, sample);
        fileOffset += uint32_t{sample.words} * 2;
        entry += mod::InstrumentBytes;
    }
    if (fileBytes < fileOffset) return Refusal::Truncated;
    song.paragraphs = paragraph + MixTableParagraphs;
    song.disguise = FindDisguise(header, fileBytes, song.patterns, fileOffset - patternsEnd);
    if (song.disguise == Refusal::ModsGrave) return song.disguise;
    return paragraph <= MaxParagraphs ? Refusal::None : Refusal::TooLarge;
}

void RepeatShortLoops(const Song& song, ModuleMemory memory) {
    for (const Sample& sample : song.samples) {
        if (sample.placedLoop == sample.loopLength) continue;
        // From the loop's first paragraph on, which keeps the offsets small.
        const uint32_t loopStart = uint32_t{sample.loopStart} * 2;
        const auto from = static_cast<uint16_t>(loopStart % ParagraphBytes);
        CopyUpwards(memory, static_cast<uint16_t>(sample.paragraph + loopStart / ParagraphBytes), from,
                    static_cast<uint16_t>(from + sample.loopLength * 2),
                    static_cast<uint16_t>((sample.placedLoop - sample.loopLength) * 2));
    }
}

#if !defined(DORVANE_DOS)
void PlaceModule(const uint8_t* file, const Song& song, ModuleMemory memory) {
    const uint32_t patternBytes = PatternBytes(song);
    for (uint32_t i = 0; i < patternBytes; ++i) memory[i] = file[mod::HeaderBytes + i];
    for (const Sample& sample : song.samples) {
        uint8_t* to = memory + uint32_t{sample.paragraph} * ParagraphBytes;
        for (uint32_t i = 0; i < uint32_t{sample.words} * 2; ++i) to[i] = file[sample.fileOffset + i];
    }
    RepeatShortLoops(song, memory);
}
#endif

}  // namespace player
