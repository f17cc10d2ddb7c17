// The window's icon, painted by the build (tools/icon) and compiled in, so
// that the window has it wherever the program runs from.
#pragma once

#include <cstdint>

namespace host {

extern const int WindowIconSize;       // pixels square
extern const uint8_t WindowIconPixels[];  // R, G, B, A a pixel, row by row

}  // namespace host
