// A module file as the virtual PC's DOS reads it: whole, through the
// machine's DOS files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/pc/dos_files.h"

namespace pc {

// No file larger than conventional memory is read.
constexpr uint32_t ConventionalMemory = 640 * 1024;

// The whole file through the DOS layer into `file`; returns PlayerPlaying,
// or PlayerStart's status that says why not, and `problem` says it in words.
uint16_t ReadModule(DosFiles& files, const std::string& name, std::vector<uint8_t>& file, std::string& problem);

}  // namespace pc
