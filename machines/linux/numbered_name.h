// The names the window's keys write to in the current directory:
// dorvane-0001.png, dorvane-0002.png, ... the first not yet taken.
#pragma once

#include <string>

namespace host {

// `extension` with its dot: ".png" gives the first free dorvane-NNNN.png.
std::string NextNumberedName(const std::string& extension);

}  // namespace host
