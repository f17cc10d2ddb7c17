// The background picture: a PCX file appended to the executable.
#pragma once

#include <stdint.h>

#include "intro/machine.h"

// Where the picture starts in the executable file.
constexpr uint32_t PictureOffset = 13005;

// Draws the picture onto the screen with the display blanked and loads its
// palette into colour registers 0-254.
void LoadPicture(TextView name);
