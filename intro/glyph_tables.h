// The two 8x8 glyph tables: 8 bytes a glyph, top row first, bit 7 leftmost.
#pragma once

#include "intro/machine.h"

using GlyphTable = FarPtr;

extern GlyphTable LowFont;   // codes 0-127, the ROM BIOS glyphs
extern GlyphTable HighFont;  // codes 128-255, where vector 1Fh points
