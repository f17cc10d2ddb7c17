// The PCX encoder: whole files in the intro's PCX format (picture/pcx_format.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "intro/pcx_format.h"

namespace pcx {

using Palette = std::array<uint8_t, PaletteSize>;  // 8-bit red, green, blue

// Pixels row by row, width * height colour indices.
struct Image {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> pixels;
    uint8_t& At(uint16_t x, uint16_t y) { return pixels[std::size_t(y) * width + x]; }
    uint8_t At(uint16_t x, uint16_t y) const { return pixels[std::size_t(y) * width + x]; }
};

Image Blank(uint16_t width, uint16_t height);

// The 128-byte header for a picture of this size with its window at 0,0.
std::array<uint8_t, HeaderSize> Header(uint16_t width, uint16_t height);

// The run-length data of the rows: runs of at most 63 that stop at each row's
// end; a colour from C0h on is always stored as a run.
std::vector<uint8_t> EncodeRows(const Image& image);

// A whole file: header, run-length data, marker 12 and the palette.
std::vector<uint8_t> Encode(const Image& image, const Palette& palette);

}  // namespace pcx
