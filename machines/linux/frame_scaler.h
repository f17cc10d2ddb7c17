// The 320x200 frame scaled to a video's picture, nearest-neighbour: each
// pixel a block of whole pixels (all the same size where the picture is a
// whole multiple of 320x200), converted through the colour registers into
// the encoder's planes. Only what changed since the frame before is drawn
// again, into planes that keep the rest.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machines/pc/shown_frame.h"

namespace host {

// How the picture's pixels are stored.
enum class PlaneLayout {
    Pal8,     // a colour's number a pixel, and the 256 colours as 0xAARRGGBB (lossless)
    Yuv420,   // BT.709 limited range: Y a pixel, Cb and Cr a 2x2 square
    Nv12,     // the same, Cb and Cr side by side in the second plane
};

struct Planes {
    uint8_t* data[3] = {};
    int pitch[3] = {};
};

class FrameScaler {
public:
    FrameScaler(PlaneLayout layout, int width, int height);
    // Draws what `frame` changed, or all of it when the colours changed or
    // `whole`, into `planes` (which hold the frame before otherwise).
    void Draw(const pc::ShownFrame& frame, const Planes& planes, bool whole);

    // BT.709, limited range (Y 16-235, Cb and Cr 16-240), rounded.
    static std::array<uint8_t, 3> Yuv(const pc::ShownFrame::Colour& rgb);

private:
    PlaneLayout layout_;
    std::vector<uint16_t> sourceColumn_;  // of each picture column
    std::vector<uint16_t> sourceRow_;     // of each picture row
    std::vector<int> firstColumn_;        // the first picture column of each source column, and the width
    std::vector<int> firstRow_;           // the same for rows
    std::array<uint32_t, 256> palette_{};  // 0xAARRGGBB
    std::array<std::array<uint8_t, 3>, 256> yuv_{};
    void DrawPal8(const pc::ShownFrame& frame, const Planes& planes, const pc::ShownFrame::Run& run) const;
    void DrawYuv(const pc::ShownFrame& frame, const Planes& planes, const pc::ShownFrame::Run& run) const;
};

}  // namespace host
