/*
 * Builds the picture's palette: 255 colours from the intro's palette, widened to 8-bit levels, and
 * full white as colour 255.
 */
#include "tools/picture/picture_palette.h"

#include "intro/intro_palette.h"
#include "hardware/vga_registers.h"

namespace {
constexpr std::size_t WhiteEntry = 255 * 3;
}  // namespace

pcx::Palette PicturePalette() {
    pcx::Palette palette{};
    for (std::size_t i = 0; i < WhiteEntry; ++i) palette[i] = vga::WidenLevel(IntroPalette[i]);
    for (std::size_t i = WhiteEntry; i < palette.size(); ++i) palette[i] = 255;
    return palette;
}
