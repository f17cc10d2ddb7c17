// The screen primitives: every pixel, retrace and colour-register access of
// the intro goes through here.
#pragma once

#include <stdint.h>

#include "hardware/vga_registers.h"

using vga::ScreenHeight;
using vga::ScreenWidth;

uint8_t GetPixel(uint16_t x, uint16_t y);
void PutPixel(uint16_t x, uint16_t y, uint8_t colour);
// Returns at the beginning of the next vertical retrace.
void WaitRetrace();
void DisplayOff();
void DisplayOn();
void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table);
