// Text mode 3 as the page shows it after the intro: the 80x25 characters
// and attributes at B800:0000 drawn as the VGA draws them, in 9x16 cells of
// the 8x16 font, and the BIOS teletype that writes into them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hardware/vga_registers.h"
#include "machines/pc/memory.h"

namespace web {

constexpr int TextColumns = vga::TextColumns;
constexpr int TextRows = vga::TextRows;
constexpr int GlyphWidth = 8;
constexpr int CellWidth = 9;  // the ninth column blank, or the eighth again for line drawing
constexpr int CellHeight = 16;
constexpr int TextScreenWidth = TextColumns * CellWidth;
constexpr int TextScreenHeight = TextRows * CellHeight;

struct TextCursor {
    int column = 0;
    int row = 0;
};

// Writes `text` at `cursor` as int 10h AH=0Eh does: CR, LF, backspace,
// wrapping at the line's end and scrolling at the screen's.
void WriteTeletype(pc::Memory& memory, TextCursor& cursor, std::string_view text);

// The screen as TextScreenWidth x TextScreenHeight RGBA pixels, with an
// underline cursor when `cursorVisible`.
void RenderTextScreen(pc::Memory& memory, TextCursor cursor, bool cursorVisible, uint8_t* rgba);

// The screen's characters as text: a line a row, without the spaces at
// their ends nor the empty rows at the bottom; characters outside printable
// ASCII as spaces.
std::string ScreenText(pc::Memory& memory);

}  // namespace web
