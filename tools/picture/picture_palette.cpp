#include "tools/picture/picture_palette.h"

#include "picture/intro_palette.h"

namespace {
constexpr std::size_t WhiteEntry = 255 * 3;

// 0-63 onto 0-255: the level in the top six bits, its top bits repeated below.
uint8_t Widen(uint8_t level) { return uint8_t(level << 2 | level >> 4); }
}  // namespace

pcx::Palette PicturePalette() {
    pcx::Palette palette{};
    for (std::size_t i = 0; i < WhiteEntry; ++i) palette[i] = Widen(IntroPalette[i]);
    for (std::size_t i = WhiteEntry; i < palette.size(); ++i) palette[i] = 255;
    return palette;
}
