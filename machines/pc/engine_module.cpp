/*
 * Works out how much of a module file its header accounts for, and loads a module into the
 * caller's memory, both from the Song that ReadModuleHeader fills in.
 */
#include "machines/pc/engine_module.h"

#include "intro/module_player.h"
#include "player/disguised_formats.h"

namespace pc {

uint32_t ModuleBytesRead(const uint8_t* header, uint32_t heldBytes, uint32_t fileBytes) {
    player::Song song;
    if (player::ReadModuleHeader(header, fileBytes, song) != player::Refusal::None) return heldBytes;
    // The furthest end of pattern or sample data counts: with patterns ending at 2108 and a
    // 500-word sample at 2108, the result is 3108.
    uint32_t end = song.patternsAt + player::PatternBytes(song);
    for (const player::Sample& sample : song.samples) {
        const uint32_t sampleEnd = sample.fileOffset + uint32_t{sample.words} * 2;
        if (sampleEnd > end) end = sampleEnd;
    }
    return end;
}

// The size check must precede PlaceModule, which writes to memory. HoldsProTrackerData examines
// the placed module, so a refusal there leaves memory already written.
ModuleLoad LoadModule(const uint8_t* file, uint32_t bytes, player::Song& song, uint8_t* memory, uint32_t memoryBytes) {
    if (const player::Refusal refusal = player::ReadModuleHeader(file, bytes, song); refusal != player::Refusal::None)
        return {PlayerCannotRead, refusal, 0, memoryBytes};
    const uint32_t needed = song.paragraphs * player::ParagraphBytes;
    if (needed > memoryBytes) return {PlayerOutOfMemory, player::Refusal::None, needed, memoryBytes};
    player::PlaceModule(file, song, memory);
    const player::Refusal refusal = player::HoldsProTrackerData(song, memory);
    return {refusal == player::Refusal::None ? PlayerPlaying : PlayerCannotRead, refusal, needed, memoryBytes};
}

}  // namespace pc
