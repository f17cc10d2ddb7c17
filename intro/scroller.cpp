/*
 * Scrolls two texts in turn through an eight-row band and moves the dots, one step a frame.
 * RunScroller takes a character at a time and draws its eight columns near the right edge,
 * shifting the band after each. ShowingFirst selects the text, and keys are polled only between
 * characters.
 */
#include "intro/scroller.h"

#include "intro/glyph_tables.h"
#include "intro/scroll_texts.h"
#include "intro/dots.h"
#include "intro/machine.h"
#include "intro/screen.h"

uint8_t ShowingFirst;

namespace {
constexpr uint16_t BandTop = 167;
constexpr uint8_t BandRows = 8;
constexpr uint16_t NewColumnX = 318;  // where each new glyph column is drawn
constexpr uint16_t BandColourBase = 200;
constexpr uint8_t GlyphSize = 8;  // rows, columns, and bytes of a glyph
constexpr uint8_t LastLowCode = 0x7F;
constexpr uint8_t LeftmostBit = 0x80;

void ShowText(bool first) { ShowingFirst = first; }

TextView CurrentText() { return ShowingFirst ? TextView(FirstText) : TextView(SecondText); }

// Every band row moves one pixel left; the last column keeps its byte.
void ShiftBand() {
    for (uint16_t row = BandTop; row < BandTop + BandRows; ++row) {
        const uint16_t start = row * ScreenWidth;
        CopyVideo(start, start + 1, ScreenWidth - 1);
    }
}
}  // namespace

void DrawGlyphColumn(uint8_t code, uint16_t x, uint16_t top, uint16_t baseColour, uint8_t column) {
    const GlyphTable font = code > LastLowCode ? HighFont : LowFont;
    // Code 0xC1 uses HighFont at entry 0x41, which is 65 * 8 = 520 bytes past the font's offset.
    const uint16_t glyph = font.offset + (code & LastLowCode) * GlyphSize;
    const uint8_t mask = LeftmostBit >> column;
    for (uint8_t row = GlyphSize; row-- > 0;) {
        // Clear bits draw nothing, so column 318 must already be blank: each shift refills it from
        // column 319.
        if (ReadFarByte({static_cast<uint16_t>(glyph + row), font.segment}) & mask) {
            PutPixel(x, top + row, baseColour + row);
        }
    }
}

void RunScroller() {
    ShowText(true);
    uint16_t index = 0;
    do {
        // The index counts from 1: after character 240 of FirstText it reaches 241, so the texts
        // swap and it restarts at 1.
        if (++index > CurrentText().Length()) {
            ShowText(!ShowingFirst);
            index = 1;
        }
        const uint8_t code = static_cast<uint8_t>(CurrentText().Chars()[index - 1]);
        for (uint8_t column = 0; column < GlyphSize; ++column) {
            DrawGlyphColumn(code, NewColumnX, BandTop, BandColourBase, column);
            ShiftBand();
            MoveDots();
            WaitRetrace();
        }
    } while (!KeyWaiting());
}
