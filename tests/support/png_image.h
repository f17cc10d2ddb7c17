// PNG files as the tests and benchmarks read them back: a screenshot, a
// window's grab, any other picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// A picture as 8-bit R, G, B a pixel, row by row.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Reads a PNG file; empty when it cannot.
RgbImage ReadPng(const std::string& path);

}  // namespace support
