/*
 * Turns a frame's palette indices and 6-bit DAC levels into 8-bit colours: Colours builds the
 * 256-entry palette, and Rgb looks each pixel up in it.
 */
#include "platform/host/shown_frame.h"

#include <algorithm>

namespace host {
namespace {
// 6-bit DAC levels to 8-bit intensities, 0 -> 0 and 63 -> 255.
constexpr std::array<uint8_t, 64> Intensities = [] {
    std::array<uint8_t, 64> table{};
    for (unsigned level = 0; level < table.size(); ++level)
        table[level] = static_cast<uint8_t>(level << 2 | level >> 4);
    return table;
}();
}  // namespace

std::array<ShownFrame::Colour, 256> ShownFrame::Colours() const {
    std::array<Colour, 256> colours{};
    // With refresh off, every entry stays black whatever the DAC holds.
    if (!refreshEnabled) return colours;
    for (size_t i = 0; i < colours.size(); ++i)
        for (int c = 0; c < 3; ++c) colours[i][c] = Intensities[dac[i][c]];
    return colours;
}

std::vector<uint8_t> ShownFrame::Rgb() const {
    const auto colours = Colours();
    std::vector<uint8_t> rgb(pixels.size() * 3);
    uint8_t* out = rgb.data();
    for (const uint8_t pixel : pixels) out = std::copy(colours[pixel].begin(), colours[pixel].end(), out);
    return rgb;
}

}  // namespace host
