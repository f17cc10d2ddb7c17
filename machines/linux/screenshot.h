// Screenshots of the virtual PC's screen as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/linux/output_file.h"
#include "machines/pc/shown_frame.h"

namespace host {

// Writes `frame` into `file` as a 320x200 RGB PNG and commits it; returns
// false on failure (file.Problem() says why), with what the target held
// before left as it was.
bool WriteScreenshot(const pc::ShownFrame& frame, OutputFile& file);
// The same into a file made now for `path`.
bool WriteScreenshot(const pc::ShownFrame& frame, const std::string& path);

// A picture as 8-bit R, G, B a pixel, row by row.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Reads a PNG file (a screenshot, or any other); empty when it cannot.
RgbImage ReadScreenshot(const std::string& path);

}  // namespace host
