// The virtual PC in mode 13h for the frame loop's tests, with the dots parked
// out of the way: dot i at column 0 of row 50 + i, so a test can give a few
// dots its own places and know the rest touch nothing it looks at.
#pragma once

#include <cstdint>

#include "intro/dots.h"
#include "support/host_machine.h"
#include "intro/screen.h"

class FrameMachine : public HostMachine {
protected:
    static constexpr uint16_t ParkedRow = 50;

    FrameMachine() {
        machine.vga.SetMode(GraphicsMode);
        for (uint16_t i = 0; i < DotCount; ++i) Dots[i] = {0, static_cast<uint16_t>(ParkedRow + i)};
    }

    uint8_t& Pixel(uint16_t x, uint16_t y) { return machine.memory.Video()[y * ScreenWidth + x]; }
};
