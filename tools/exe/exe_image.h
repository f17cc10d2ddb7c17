// The DOS executable of the intro: an MZ header of our own, the program padded
// to a fixed load image, and the picture appended after it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hardware/exe_header.h"
#include "tools/exe/link_map.h"

namespace exe {

constexpr uint32_t HeaderBytes = 32;     // the MZ header's fields + 4 zero bytes
constexpr uint32_t StackBytes = 16384;
constexpr uint32_t PageBytes = mz::PageBytes;
constexpr uint32_t ParagraphBytes = 16;
constexpr uint32_t SegmentBytes = 65536;

struct Layout {
    // Size of the load image counted from the start of the file, header
    // included; the picture begins right after it.
    uint32_t imageBytes;
    // End of the program's uninitialised data, as an offset in its segment.
    uint32_t bssEnd;
};

struct Result {
    std::vector<uint8_t> file;  // empty when the program does not fit
    std::string error;
};

// Tiny model: CS = SS = the first segment of the image, IP = 0, SP above the
// BSS and the stack; no relocations; maximum allocation = minimum.
Result BuildExe(std::span<const uint8_t> program, Layout layout, std::span<const uint8_t> picture);

// Bytes of the file taken by header and program, before the padding.
constexpr uint32_t ProgramBytes(std::size_t program) { return HeaderBytes + program; }

// "engine E, intro I, DOS D, header 32, padding P": the program's bytes by
// where they come from.
std::string DescribeShares(const link_map::ImageCount& count);
// "program N of IMAGE bytes, M free (shares)", the build's line.
std::string DescribeBudget(const link_map::ImageCount& count, uint32_t imageBytes);

}  // namespace exe
