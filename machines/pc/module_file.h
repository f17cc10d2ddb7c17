// A module file as the virtual PC's module player takes it: read whole
// through the machine's DOS files, and taken only as our engine takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/pc/dos_files.h"

namespace pc {

// DOS holds no more than conventional memory for the module.
constexpr uint32_t ConventionalMemory = 640 * 1024;

// The whole file through the DOS layer into `file`; returns PlayerPlaying,
// or PlayerStart's status that says why not.
uint16_t ReadModule(DosFiles& files, const std::string& name, std::vector<uint8_t>& file);

// PlayerStart's status for `file`: whether our engine's loader takes it,
// and its patterns and samples once placed in no more than conventional
// memory. The one rule for which modules play, on DOS, in the page and on
// the host (libxmp would play far more). A file it takes is made to say
// what the engine reads, in what libxmp would refuse:
// the song's length as played (at most 128), no garbage of 80h and above in
// the order list past the song, each instrument's finetune and volume as
// the loader reads them (a volume above 64 is 64), and no instrument in a
// cell that names one past 31.
uint16_t ModuleStatus(std::vector<uint8_t>& file);

}  // namespace pc
