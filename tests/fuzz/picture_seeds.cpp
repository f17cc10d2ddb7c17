/*
 * Encodes small pictures and turns patched or cut copies of them into named seeds for a fuzzer.
 * The shipped picture supplies the whole-file seed and the two truncated ones. The other non-empty
 * seeds start from encoded pictures, so a spoiled field sits in an otherwise well-formed file.
 */
#include "picture_seeds.h"

#include <numeric>

#include "intro/pcx_format.h"
#include "tools/picture/pcx.h"

namespace fuzz {
namespace {
using Bytes = std::vector<uint8_t>;

pcx::Palette Ramp() {
    pcx::Palette palette{};
    std::iota(palette.begin(), palette.end(), uint8_t{7});
    return palette;
}

// A width x height picture whose colours run through every value.
Bytes Picture(uint16_t width, uint16_t height) {
    pcx::Image image = pcx::Blank(width, height);
    std::iota(image.pixels.begin(), image.pixels.end(), uint8_t{0});
    return pcx::Encode(image, Ramp());
}

// The patch must fit: at plus the number of values may not pass the end, since the copy does not
// grow.
Bytes With(Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + long(at));
    return bytes;
}

Bytes Prefix(std::span<const uint8_t> bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + long(std::min(length, bytes.size())));
}
}  // namespace

std::vector<Seed> PictureSeeds(std::span<const uint8_t> shipped) {
    const Bytes small = Picture(5, 3);
    const size_t marker = small.size() - 1 - pcx::PaletteSize;
    Bytes zeroCounts(small.begin(), small.begin() + pcx::HeaderSize);
    // Two runs of count zero, the second with a colour that looks like a count, then three pixels
    // of FFh and one of 5: four pixels for a picture of 15.
    zeroCounts.insert(zeroCounts.end(), {0xC0, 0x11, 0xC0, 0xC0, 0xC3, 0xFF, 0x05});
    zeroCounts.insert(zeroCounts.end(), small.begin() + long(marker), small.end());
    // Window fields are little-endian words: the moved window spans 100 to 104 and 50 to 52, still
    // 5 by 3.
    return {
        {"shipped", Bytes(shipped.begin(), shipped.end())},
        {"small", small},
        {"wider_than_the_screen", Picture(330, 2)},
        {"taller_than_the_screen", Picture(2, 210)},
        {"window_away_from_the_corner", With(small, pcx::WindowMinXField, {100, 0, 50, 0, 104, 0, 52, 0})},
        {"empty_window", With(small, pcx::WindowMinXField, {1, 0, 1, 0, 0, 0, 0, 0})},
        {"no_palette_marker", With(small, marker, {0})},
        {"bad_manufacturer", With(small, pcx::ManufacturerField, {9})},
        {"bad_bits_per_pixel", With(small, pcx::BitsPerPixelField, {4})},
        {"zero_counts", zeroCounts},
        {"truncated_header", Prefix(shipped, pcx::HeaderSize / 2)},
        {"truncated_data", Prefix(shipped, 5000)},
        {"nothing", {}},
    };
}

}  // namespace fuzz
