// A module file as the virtual PC's DOS reads it, through the machine's DOS
// files: as much of it as our engine reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/pc/dos_files.h"

namespace pc {

// The file's first ModuleBytesRead bytes through the DOS layer into `file`,
// its size into `fileBytes`; returns PlayerPlaying, or PlayerCannotRead,
// and `problem` says why in words.
uint16_t ReadModule(DosFiles& files, const std::string& name, std::vector<uint8_t>& file, uint32_t& fileBytes,
                    std::string& problem);

}  // namespace pc
