#include "machines/pc/shown_frame.h"

#include <algorithm>

#include "hardware/dac.h"

namespace host {

std::array<ShownFrame::Colour, 256> ShownFrame::Colours() const {
    std::array<Colour, 256> colours{};
    if (!refreshEnabled) return colours;
    for (size_t i = 0; i < colours.size(); ++i)
        for (int c = 0; c < 3; ++c) colours[i][c] = WidenLevel(dac[i][c]);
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
