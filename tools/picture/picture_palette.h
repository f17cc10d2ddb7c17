// The palette stored with the intro's picture.
#pragma once

#include "tools/picture/pcx.h"

// IntroPalette widened to 8 bits for entries 0-254 (a right shift of two gives
// it back exactly); entry 255 is white, 255, 255, 255.
pcx::Palette PicturePalette();
