// Our engine's one way in on the host and in the page's worklet: a whole
// module file checked and placed by one call, with the checks of the DOS
// program's player in the same order (the header, the memory, the placed
// data). Freestanding: the worklet's engine has no heap.
#pragma once

#include <stdint.h>

#include "player/refusal.h"
#include "player/song.h"

namespace pc {

// Module memory a module's patterns and samples may take on every machine.
constexpr uint32_t ModuleMemoryBytes = 640 * 1024;

// What LoadModule answers.
struct ModuleLoad {
    uint16_t status;          // PlayerStart's
    player::Refusal refusal;  // why our engine does not play the file: None when it does, or for want of memory
    uint32_t memoryBytes;     // the module memory the file needs, once its header is read
};

// Reads the header of `file` (`bytes` long) into `song`, places the
// patterns and samples in `memory` (ModuleMemoryBytes) and checks what was
// placed. Status PlayerPlaying, PlayerCannotRead for a file our engine
// does not play, PlayerOutOfMemory for one that needs more module memory
// than there is.
ModuleLoad LoadModule(const uint8_t* file, uint32_t bytes, player::Song& song, uint8_t* memory);

}  // namespace pc
