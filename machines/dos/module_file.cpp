#include "machines/dos/module_file.h"

#include "machines/dos/dos.h"
#include "player/disguised_formats.h"
#include "player/module_memory.h"

namespace {

constexpr uint16_t FarChunk = 0x8000;  // bytes a read, a whole number of paragraphs

uint8_t ModuleHeader[mod::HeaderBytes];

// Reads `bytes` from `from` in the file to segment:offset on, a chunk at a
// time (DOS reads into DS:DX; DS names the target for the call).
[[gnu::noinline]] bool ReadPart(DosFile& file, uint32_t from, uint16_t segment, uint16_t offset, uint32_t bytes) {
    if (SeekIn(file, FromStart, from) != 0) return false;
    for (; bytes > 0; segment += FarChunk / player::ParagraphBytes) {
        const uint16_t count = bytes < FarChunk ? static_cast<uint16_t>(bytes) : FarChunk;
        uint16_t ax = DosCall(ReadFunction);
        bool failed;
        asm volatile("pushw %%ds\n\tmovw %w4, %%ds\n\tint $0x21\n\tpopw %%ds"
                     : "+a"(ax), "=@ccc"(failed)
                     : "b"(file.handle), "c"(count), "r"(segment), "d"(offset)
                     : "memory");
        if (failed || ax != count) return false;
        bytes -= count;
    }
    return true;
}

uint16_t ReadModule(DosFile& file, player::Song& song, uint16_t& segment) {
    uint32_t size = 0;
    if (SeekIn(file, FromEnd, size) != 0 ||
        !ReadPart(file, 0, ProgramSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(ModuleHeader)),
                  sizeof ModuleHeader) ||
        player::ReadModuleHeader(ModuleHeader, size, song) != player::Refusal::None)
        return PlayerCannotRead;
    if (AllocateParagraphs(static_cast<uint16_t>(song.paragraphs), segment) != 0) return PlayerOutOfMemory;
    bool read = ReadPart(file, song.patternsAt, segment, 0, player::PatternBytes(song));
    for (const player::Sample& sample : song.samples)
        read = read && ReadPart(file, sample.fileOffset, segment + sample.paragraph, 0, uint32_t{sample.words} * 2);
    if (read) {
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
