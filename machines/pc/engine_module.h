// Our engine's one way in on the host and in the page's worklet: a whole
// module file checked and placed by one call, with the checks of the DOS
// program's player in the same order (the header, the memory, the placed
// data). Freestanding: the worklet's engine has no heap.
#pragma once

#include <stdint.h>

#include "player/refusal.h"
#include "player/song.h"

namespace pc {

// The most module memory a module's patterns and samples can take on any
// machine: conventional memory.
constexpr uint32_t LargestModuleMemory = 640 * 1024;

// What LoadModule answers.
struct ModuleLoad {
    uint16_t status;          // PlayerStart's
    player::Refusal refusal;  // why our engine does not play the file: None when it does, or for want of memory
    uint32_t memoryBytes;     // the module memory the file needs, once its header is read
    uint32_t memoryLimit;     // and what there was
};

// The file's first bytes our engine reads, of a file of `fileBytes` whose
// header (its first `heldBytes`, at most mod::HeaderBytes) is at `header`:
// the header alone when the loader refuses it, else as far as the
// patterns and samples go; what follows them is never read, on DOS either.
uint32_t ModuleBytesRead(const uint8_t* header, uint32_t heldBytes, uint32_t fileBytes);

// Reads the header of `file` (a file of `bytes`, of which `file` holds the
// first ModuleBytesRead) into `song`, places the
// patterns and samples in `memory` (`memoryBytes` of it, at most
// LargestModuleMemory) and checks what was placed. Status PlayerPlaying,
// PlayerCannotRead for a file our engine does not play, PlayerOutOfMemory
// for one that needs more module memory than there is.
ModuleLoad LoadModule(const uint8_t* file, uint32_t bytes, player::Song& song, uint8_t* memory, uint32_t memoryBytes);

}  // namespace pc
