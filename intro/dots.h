// A hundred dots drifting left to right across rows 0-149, behind the picture.
#pragma once

#include <stdint.h>

struct Dot {
    uint16_t x;
    uint16_t y;
};

constexpr uint16_t DotCount = 100;

extern Dot Dots[DotCount];

// Random start positions; draws nothing.
void PlaceDots();
// One frame: each dot erased, moved and redrawn in turn.
void MoveDots();
