// The 16 colours of text mode as the VGA BIOS loads them into the DAC, in
// 6-bit levels (0, 21, 42, 63): black, blue, green, cyan, red, magenta,
// brown, light grey, then the eight bright ones.
#pragma once

#include <stdint.h>

namespace vga {

constexpr uint8_t TextColourCount = 16;
constexpr uint8_t TextColours[TextColourCount][3] = {
    {0, 0, 0},   {0, 0, 42},   {0, 42, 0},   {0, 42, 42},   {42, 0, 0},   {42, 0, 42},   {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

}  // namespace vga
