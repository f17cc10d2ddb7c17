// Text mode 3 as the page shows it after the intro: the 80x25 characters
// and attributes at B800:0000 drawn with the virtual PC's 8x8 font, and the
// BIOS teletype that writes into them.
#pragma once

#include <cstdint>
#include <string_view>

#include "hardware/bios_rom.h"
#include "hardware/vga_registers.h"
#include "machines/pc/memory.h"

namespace web {

constexpr int TextColumns = vga::TextColumns;
constexpr int TextRows = vga::TextRows;
constexpr int GlyphSize = bios::GlyphBytes;
constexpr int TextScreenWidth = TextColumns * GlyphSize;
constexpr int TextScreenHeight = TextRows * GlyphSize;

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

}  // namespace web
