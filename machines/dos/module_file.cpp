#include "machines/dos/module_file.h"

#include <stddef.h>

#include "machines/dos/dos.h"
#include "player/disguised_formats.h"
#include "player/module_memory.h"

namespace {

constexpr uint16_t FarChunk = 0x8000;  // bytes a read, a whole number of paragraphs
constexpr uint16_t PatternBytesShift = 10;  // a pattern's 1024 bytes

uint8_t ModuleHeader[mod::HeaderBytes];

// Each part of the file to its paragraphs of module memory at `segment`:
// the patterns, then every instrument's sample; DOS seeks to each part and
// reads it into DS:0 a chunk at a time, DS naming the target. False when a
// seek fails or a read falls short.
bool ReadParts(uint16_t handle, const player::Song& song, uint16_t segment) {
    uint8_t read;
    const player::Song* at = &song;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %[parts]\n\t"
        "movzbl %c[patterns](%%si), %%eax\n\t"  // the patterns' bytes, from paragraph 0
        "shll %[patternShift], %%eax\n\t"
        "movzwl %c[patternsAt](%%si), %%edx\n\t"
        "movw %%di, %%bp\n\t"
        "addw %[samples], %%si\n\t"
        "jmp 2f\n"
        "1:\n\t"                                // the next sample's
        "movl %c[fileOffset](%%si), %%edx\n\t"
        "movzwl %c[words](%%si), %%eax\n\t"
        "addl %%eax, %%eax\n\t"
        "movw %c[paragraph](%%si), %%bp\n\t"
        "addw %%di, %%bp\n\t"
        "addw %[sampleBytes], %%si\n"
        "2:\n\t"                                // seek to EDX from the start
        "pushl %%eax\n\t"
        "movl %%edx, %%ecx\n\t"
        "shrl $16, %%ecx\n\t"
        "movw %[seek], %%ax\n\t"
        "int $0x21\n\t"
        "popl %%eax\n\t"
        "jc 8f\n"
        "3:\n\t"                                // a chunk at a time
        "testl %%eax, %%eax\n\t"
        "jz 4f\n\t"
        "movl %[chunk], %%ecx\n\t"
        "cmpl %%ecx, %%eax\n\t"
        "jae 5f\n\t"
        "movw %%ax, %%cx\n"
        "5:\n\t"
        "pushl %%eax\n\t"
        "pushw %%ds\n\t"
        "movw %%bp, %%ds\n\t"
        "xorw %%dx, %%dx\n\t"
        "movb %[read], %%ah\n\t"
        "int $0x21\n\t"
        "popw %%ds\n\t"
        "jc 7f\n\t"
        "cmpw %%ax, %%cx\n\t"
        "jne 7f\n\t"
        "popl %%eax\n\t"
        "subl %%ecx, %%eax\n\t"
        "addw %[chunkParagraphs], %%bp\n\t"
        "jmp 3b\n"
        "4:\n\t"
        "decw (%%esp)\n\t"
        "jnz 1b\n\t"
        "movb $1, %%al\n\t"
        "jmp 9f\n"
        "7:\n\t"
        "popl %%eax\n"
        "8:\n\t"
        "xorb %%al, %%al\n"
        "9:\n\t"
        "popw %%cx\n\t"
        "popl %%ebp"
        : "=a"(read), "+S"(at)
        : "b"(handle), "D"(segment), [parts] "i"(1 + mod::InstrumentCount),
          [patterns] "i"(offsetof(player::Song, patterns)), [patternsAt] "i"(offsetof(player::Song, patternsAt)),
          [patternShift] "i"(PatternBytesShift), [samples] "i"(offsetof(player::Song, samples)),
          [fileOffset] "i"(offsetof(player::Sample, fileOffset)), [words] "i"(offsetof(player::Sample, words)),
          [paragraph] "i"(offsetof(player::Sample, paragraph)), [sampleBytes] "i"(sizeof(player::Sample)),
          [seek] "i"(DOS_SEEK << 8 | FromStart), [read] "i"(ReadFunction), [chunk] "i"(FarChunk),
          [chunkParagraphs] "i"(FarChunk / player::ParagraphBytes)
        : "ecx", "edx", "memory", "cc");
    return read;
}

uint16_t ReadModule(DosFile& file, player::Song& song, uint16_t& segment) {
    uint32_t size = 0, start = 0;
    uint16_t got = 0;
    if (SeekIn(file, FromEnd, size) != 0 || SeekIn(file, FromStart, start) != 0 ||
        ReadInto(file, ModuleHeader, sizeof ModuleHeader, got) != 0 || got != sizeof ModuleHeader ||
        player::ReadModuleHeader(ModuleHeader, size, song) != player::Refusal::None)
        return PlayerCannotRead;
    if (AllocateParagraphs(static_cast<uint16_t>(song.paragraphs), segment) != 0) return PlayerOutOfMemory;
    if (ReadParts(file.handle, song, segment)) {
        player::RepeatShortLoops(song, segment);
        if (player::HoldsProTrackerData(song, segment) == player::Refusal::None) return PlayerPlaying;
    }
    FreeParagraphs(segment);
    return PlayerCannotRead;
}

}  // namespace

uint16_t LoadModule(const ScrollText& name, player::Song& song, uint16_t& segment) {
    DosFile file;
    if (name.length > LongestModuleName || OpenForReading(name, LongestModuleName, file) != 0)
        return PlayerCannotRead;
    const uint16_t status = ReadModule(file, song, segment);
    Close(file);
    return status;
}
