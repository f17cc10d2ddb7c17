// Paints the intro's picture from its sources.
#pragma once

#include <cstdint>

#include "tools/picture/pcx.h"
#include "tools/picture/picture_sources.h"

namespace picture {

constexpr uint16_t Width = 320;
constexpr uint16_t Height = 200;
constexpr uint16_t SceneRows = 150;  // the balls and the logo keep above this row
constexpr uint8_t Background = 0;
constexpr uint8_t BallBrightest = 144;  // the blue ramp runs down to BallDarkest
constexpr uint8_t BallDarkest = 159;
constexpr uint8_t LogoPalest = 177;  // the magenta ramp runs to LogoFullest
constexpr uint8_t LogoFullest = 183;
constexpr uint16_t BarTops[] = {157, 176};
constexpr uint8_t BarColours[] = {32, 54, 52, 50, 48, 50, 52, 54, 32};  // top to bottom

pcx::Image DrawPicture(const Sources& sources);

// The scene's balls and texts, in their order, on `image`'s top `rows` rows
// (the picture's scene keeps above its bars; an icon is all scene).
void DrawScene(pcx::Image& image, const Sources& sources, uint16_t rows);

}  // namespace picture
