// A frame as the monitor received it: video memory, colour registers and
// whether refresh was on, taken when a retrace began.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hardware/vga_registers.h"
#include "machines/pc/memory.h"

namespace pc {

struct ShownFrame {
    using Colour = std::array<uint8_t, 3>;
    // Columns [begin, end) of one row.
    struct Run {
        uint16_t row = 0, begin = 0, end = 0;
        bool operator==(const Run&) const = default;
    };
    std::array<uint8_t, Memory::VideoSize> pixels{};
    std::array<Colour, vga::DacRegisters> dac{};  // 6-bit levels
    bool refreshEnabled = true;
    double time = 0;  // machine time when its retrace began
    // What differs from the frame shown before: runs of pixels in row order,
    // and whether the colours did (then every pixel may look different).
    std::vector<Run> changed;
    bool coloursChanged = true;
    bool taken = false;  // whether it holds a frame yet

    // The next frame from video memory and the colour registers.
    void Take(const uint8_t* video, const std::array<Colour, vga::DacRegisters>& registers, bool refresh,
              double at);
    // Each register's 8-bit red, green, blue: black while refresh was off.
    std::array<Colour, vga::DacRegisters> Colours() const;
    // 320x200 pixels of 8-bit R, G, B.
    std::vector<uint8_t> Rgb() const;
};

}  // namespace pc
