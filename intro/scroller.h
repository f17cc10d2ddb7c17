// The frame loop: the text scroller in rows 167-174 and the dots, one frame
// per vertical retrace, until a key waits.
#pragma once

#include <stdint.h>

extern uint8_t ShowingFirst;  // the first text scrolls, else the second

// Runs until a key waits at the end of a character; the key stays unread.
void RunScroller();
// Draws the set pixels of glyph column `column` (0 = leftmost) of `code`.
void DrawGlyphColumn(uint8_t code, uint16_t x, uint16_t top, uint16_t baseColour, uint8_t column);
