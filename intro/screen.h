// The screen primitives: pixels by column and row, the retrace, the display
// and the colour registers. (The dots, which keep to a row, read and write
// the frame buffer by offset.)
#pragma once

#include <stdint.h>

#include "hardware/vga_registers.h"

using vga::ScreenHeight;
using vga::ScreenWidth;

void PutPixel(uint16_t x, uint16_t y, uint8_t colour);
// Returns at the beginning of the next vertical retrace.
void WaitRetrace();
void DisplayOff();
void DisplayOn();
void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table);
