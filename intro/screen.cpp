/*
 * Gives the intro its screen primitives over the machine's video calls and finds the retrace by
 * polling a port.
 */
#include "intro/screen.h"

#include "intro/machine.h"

namespace {
bool InRetrace() { return (PortIn(vga::InputStatusPort) & vga::RetraceBit) != 0; }
}  // namespace

void PutPixel(uint16_t x, uint16_t y, uint8_t colour) { WriteVideo(y * ScreenWidth + x, colour); }

void WaitRetrace() {
    // Sits out a retrace already running, so that two quick calls cannot share one.
    while (InRetrace()) {
    }
    while (!InRetrace()) {
    }
}

void DisplayOff() { SetDisplayRefresh(false); }

void DisplayOn() { SetDisplayRefresh(true); }

void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    SetDacRegisters(first, count, table);
}
