// A module file as the virtual PC's module player takes it: read whole
// through the machine's DOS files, and refused when it ends early.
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

// Whether `file` is a four-channel MOD that ends inside its patterns or
// sample data (libxmp would play it all the same; the player wants it whole).
bool IsShortFourChannelMod(const std::vector<uint8_t>& file);

}  // namespace pc
