/*
 * Paints the icon once at MasterSize and shrinks that picture to the size wanted. DrawMaster has
 * the scene drawn as palette indices, looks each one up as red, green and blue, and takes alpha
 * from SquareCoverage, so the rounded corners exist only in the alpha channel. ScaleDown then
 * averages areas of such an image, with alpha as the weight of each colour.
 */
#include "tools/icon/icon_art.h"

#include <algorithm>
#include <cmath>

#include "tools/picture/picture_art.h"
#include "tools/picture/picture_palette.h"

namespace icon {
namespace {

constexpr double CornerRadius = MasterSize * 0.18;

// How much of pixel x, y the rounded square covers, 0 to 1.
double SquareCoverage(int x, int y) {
    auto inset = [](int i) {  // distance into a corner's circle along one axis
        const double centre = i + 0.5;
        if (centre < CornerRadius) return CornerRadius - centre;
        if (centre > MasterSize - CornerRadius) return centre - (MasterSize - CornerRadius);
        return 0.0;
    };
    // Along a straight edge one inset is 0, so the edge stays opaque: pixel 0 gives 46.08 + 0.5 -
    // 45.58 = 1. At a corner the half pixel spreads the fall from 1 to 0 over one pixel's width
    // around the arc; pixel 0, 0 lies about 64.5 from the circle's centre and gets 0.
    const double distance = std::hypot(inset(x), inset(y));
    return std::clamp(CornerRadius + 0.5 - distance, 0.0, 1.0);
}

}  // namespace

RgbaImage DrawMaster(const picture::Sources& sources) {
    pcx::Image scene = pcx::Blank(MasterSize, MasterSize);
    picture::DrawScene(scene, sources, MasterSize);
    const pcx::Palette palette = PicturePalette();
    RgbaImage image{MasterSize, MasterSize, std::vector<uint8_t>(MasterSize * MasterSize * 4)};
    for (int y = 0; y < MasterSize; ++y)
        for (int x = 0; x < MasterSize; ++x) {
            uint8_t* pixel = &image.rgba[(size_t(y) * MasterSize + x) * 4];
            const uint8_t* colour = &palette[size_t(scene.At(uint16_t(x), uint16_t(y))) * 3];
            std::copy(colour, colour + 3, pixel);
            pixel[3] = uint8_t(std::lround(SquareCoverage(x, y) * 255));
        }
    return image;
}

RgbaImage ScaleDown(const RgbaImage& image, int size) {
    RgbaImage scaled{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
    // Taken from the width but used on both axes, so the image must be square.
    const double step = double(image.width) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sums[4] = {};
            // The source pixels the target pixel covers, each by its overlap.
            for (int sy = int(y * step); sy < std::min(image.height, int(std::ceil((y + 1) * step))); ++sy)
                for (int sx = int(x * step); sx < std::min(image.width, int(std::ceil((x + 1) * step))); ++sx) {
                    // From 256 to 48 pixels the step is 5.33: target column 0 takes source columns
                    // 0 to 4 whole and a third of column 5.
                    const double overlap = (std::min(sx + 1.0, (x + 1) * step) - std::max(double(sx), x * step)) *
                                           (std::min(sy + 1.0, (y + 1) * step) - std::max(double(sy), y * step));
                    const uint8_t* pixel = &image.rgba[(size_t(sy) * image.width + sx) * 4];
                    const double weight = overlap * pixel[3];
                    for (int c = 0; c < 3; ++c) sums[c] += weight * pixel[c];
                    sums[3] += weight;
                }
            uint8_t* out = &scaled.rgba[(size_t(y) * size + x) * 4];
            // A wholly transparent area has no weight to divide by and becomes black.
            for (int c = 0; c < 3; ++c) out[c] = sums[3] > 0 ? uint8_t(std::lround(sums[c] / sums[3])) : 0;
            out[3] = uint8_t(std::lround(sums[3] / (step * step)));
        }
    return scaled;
}

}  // namespace icon
