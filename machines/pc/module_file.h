// A module file as the virtual PC's module player takes it: read whole
// through the machine's DOS files, and refused when it ends early.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/pc/dos_files.h"

namespace host {

// The whole file through the DOS layer into `file`; returns
// ModulePlayer::Playing, or the status that says why not.
uint16_t ReadModule(DosFiles& files, const std::string& name, std::vector<uint8_t>& file);

// Whether `file` has a four-channel tag but our engine does not take it
// whole: it ends inside its patterns or sample data, or its layout shows
// another tracker's format (libxmp would play either all the same; the
// player wants ProTracker's modules whole, as the DOS program does).
bool RefusesFourChannelMod(const std::vector<uint8_t>& file);

}  // namespace host
