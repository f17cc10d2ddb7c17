#include "player/disguised_formats.h"
#include "player/module_memory.h"
#include "player/song.h"

namespace player {
namespace {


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
    // Copied instead of cast, since the header need not be aligned for a 32-bit read.
    __builtin_memcpy(&signature, header + mod::SignatureAt, sizeof signature);
    for (const uint32_t known : SignatureWords)
        if (signature == known) return true;
    return false;
}

// What ReadSample answers for an instrument no SoundTracker wrote.
constexpr uint16_t NotSoundTrackers = 0xFFFF;

// One instrument's sample, its loop kept within it; returns the paragraphs
// it takes in module memory, where its loop, when short, is placed
// repeated. SoundTracker's loop start is in bytes, and a looped sample
// plays from there; its lengths, volumes and finetune bytes are in range.
[[gnu::noinline]] uint16_t ReadSample(const uint8_t* entry, Sample& sample, bool soundTracker) {
    uint16_t words = mod::BigEndianWord(entry + mod::LengthAt);
    uint16_t loopStart = mod::BigEndianWord(entry + mod::LoopStartAt);
    uint16_t loopLength = mod::BigEndianWord(entry + mod::LoopLengthAt);
    const uint8_t volume = entry[mod::VolumeAt], finetune = entry[mod::FinetuneAt];
    if (soundTracker) {
        if (words > mod::LongestSoundTrackerSample || volume > mod::MaxVolume || finetune >= mod::FinetuneCount)
            return NotSoundTrackers;
        loopStart >>= 1;  // to the word
        if (loopLength > mod::NoLoopWords && loopStart < words) {
            sample.fileOffset += uint32_t{loopStart} * 2;
            words = static_cast<uint16_t>(words - loopStart);
        }
        loopStart = 0;
    }
    if (loopStart >= words) loopLength = 0;
    else if (loopLength > words - loopStart) loopLength = static_cast<uint16_t>(words - loopStart);
    if (loopLength <= mod::NoLoopWords) loopStart = loopLength = 0;
    uint16_t placedLoop = loopLength;
    while (placedLoop && placedLoop < MinPlacedLoopBytes / 2) placedLoop = static_cast<uint16_t>(placedLoop + loopLength);

    sample.words = words;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    sample.placedLoop = placedLoop;
    sample.volume = volume > mod::MaxVolume ? mod::MaxVolume : volume;
    sample.finetune = finetune & (mod::FinetuneCount - 1);
    // Words to paragraphs, rounded up (a paragraph is 8 words).
    constexpr uint16_t ParagraphWords = ParagraphBytes / 2;
    const uint32_t placed = uint32_t{loopStart} + placedLoop;
    return static_cast<uint16_t>(((placed > words ? placed : words) + ParagraphWords - 1) / ParagraphWords);
}

// SoundTracker's tempo byte in beats a minute, rounded; from 184 on past 255.
constexpr uint8_t SoundTrackerFastest = 183;
uint8_t SoundTrackerTempo(uint8_t byte) {
    if (!byte || byte == mod::SoundTrackerDefaultTempo) return mod::StartTempo;
    if (byte > SoundTrackerFastest) byte = SoundTrackerFastest;
    const uint16_t halfTimer = static_cast<uint16_t>((mod::SoundTrackerTempoBase - byte) * (mod::SoundTrackerTimerScale / 2));
    return static_cast<uint8_t>((mod::PaulaClock + halfTimer) / (uint32_t{halfTimer} * 2));
}

}  // namespace

// Without a known signature, a 15-instrument module only where the header
// shows its layout: 1-128 positions, a tempo byte of at most 220, every
// order entry a pattern, each instrument's fields in range (ReadSample).
Refusal ReadModuleHeader(const uint8_t* header, uint32_t fileBytes, Song& song) {
    if (fileBytes < mod::HeaderBytes) return Refusal::UnknownLayout;
    const bool soundTracker = !KnownSignature(header);
    const uint16_t instruments = soundTracker ? mod::SoundTrackerInstruments : mod::InstrumentCount;
    const uint8_t* songAt = header + mod::InstrumentsAt + instruments * mod::InstrumentBytes;
    const uint8_t length = songAt[mod::SongAfterInstruments], tempo = songAt[mod::OrderAfterInstruments - 1];
    if (soundTracker && (!length || length > mod::OrderCount || tempo > mod::SoundTrackerMaxTempo))
        return Refusal::UnknownLayout;
    song.patternsAt = soundTracker ? mod::SoundTrackerHeaderBytes : mod::HeaderBytes;
    song.tempo = soundTracker ? SoundTrackerTempo(tempo) : mod::StartTempo;
    song.speedMask = soundTracker ? mod::SoundTrackerSpeedMask : UINT8_MAX;
    song.ultimate = soundTracker;
    song.length = length < mod::OrderCount ? length : mod::OrderCount;
    if (!song.length) return Refusal::NoSong;
    // The patterns the file stores, as ProTracker counts them: one more than
    // the highest any of the 128 entries names, leaving out the garbage.
    uint8_t highest = 0;
    for (uint8_t i = 0; i < mod::OrderCount; ++i) {
        const uint8_t pattern = song.order[i] = songAt[mod::OrderAfterInstruments + i];
        if (pattern < mod::FirstNonPattern) {
            if (pattern > highest) highest = pattern;
        } else if (soundTracker) {
            return Refusal::UnknownLayout;
        } else if (i < song.length) {
            return Refusal::NoSong;  // a position with no pattern
        }
    }
    song.patterns = static_cast<uint8_t>(highest + 1);

    // The file must hold all the header says: the patterns and every sample.
    const uint32_t patternsEnd = song.patternsAt + PatternBytes(song);
    uint32_t fileOffset = patternsEnd, paragraph = uint32_t{song.patterns} * PatternParagraphs;
    __builtin_memset(song.samples, 0, sizeof song.samples);  // SoundTracker's: none past 15
    const uint8_t* entry = header + mod::InstrumentsAt;
    for (uint16_t i = 0; i < instruments; ++i, entry += mod::InstrumentBytes) {
        Sample& sample = song.samples[i];
        sample.paragraph = static_cast<uint16_t>(paragraph);
        sample.fileOffset = fileOffset;
        const uint16_t paragraphs = ReadSample(entry, sample, soundTracker);
        if (paragraphs == NotSoundTrackers) return Refusal::UnknownLayout;
        if (mod::BigEndianWord(entry + mod::LengthAt) > mod::UltimateLongestSample ||
            mod::BigEndianWord(entry + mod::LoopStartAt) > mod::UltimateLongestLoopStart)
            song.ultimate = false;
        paragraph += paragraphs;
        fileOffset += uint32_t{mod::BigEndianWord(entry + mod::LengthAt)} * 2;
    }
    if (fileBytes < fileOffset) return Refusal::Truncated;
    song.paragraphs = paragraph + MixTableParagraphs;
    song.disguise = soundTracker ? Refusal::None : FindDisguise(header, fileBytes, song.patterns, fileOffset - patternsEnd);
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
    for (uint32_t i = 0; i < patternBytes; ++i) memory[i] = file[song.patternsAt + i];
    for (const Sample& sample : song.samples) {
        uint8_t* to = memory + uint32_t{sample.paragraph} * ParagraphBytes;
        for (uint32_t i = 0; i < uint32_t{sample.words} * 2; ++i) to[i] = file[sample.fileOffset + i];
    }
    RepeatShortLoops(song, memory);
}
#endif

}  // namespace player
