// The program's icon: a scene of the picture's own letters and balls, in the
// picture's colours, on a rounded square, at any size.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture/picture_sources.h"

namespace icon {

constexpr int MasterSize = 256;  // the scene's own size; every icon is this one scaled down

// 8-bit red, green, blue and alpha a pixel, row by row.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The scene drawn at MasterSize: the palette's colours inside the rounded
// square, transparent outside it.
RgbaImage DrawMaster(const picture::Sources& sources);

// `image` averaged down to `size` x `size` pixels, each the mean of the area
// it covers, weighted by alpha (no dark fringe at transparent edges).
RgbaImage ScaleDown(const RgbaImage& image, int size);

}  // namespace icon
