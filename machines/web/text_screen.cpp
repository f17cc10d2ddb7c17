/*
 * Works on the character and attribute pairs in the machine's text memory. WriteTeletype puts text
 * there at a cursor that the caller keeps between calls, wrapping and scrolling as it goes.
 * RenderTextScreen turns the same cells into RGBA pixels through the font and the text colours,
 * while ScreenText reads just the characters back as plain lines; neither of these two changes the
 * memory.
 */
#include "machines/web/text_screen.h"

#include <array>
#include <cstring>

#include "hardware/text_colours.h"
#include "machines/pc/bios_font.h"

namespace web {
namespace {
constexpr uint8_t CarriageReturn = '\r';
constexpr uint8_t LineFeed = '\n';
constexpr uint8_t Backspace = '\b';
constexpr uint8_t Blank = ' ';
constexpr uint8_t LightGreyOnBlack = 0x07;
constexpr uint8_t LastPrintable = '~';
constexpr int CellBytes = 2;  // character, attribute
constexpr int RowBytes = TextColumns * CellBytes;
// Mode 3's underline cursor: scan lines 13 and 14 of the cell.
constexpr int CursorTopLine = 13;
constexpr int CursorBottomLine = 14;
// The codes whose eighth column the VGA repeats in the ninth, so that
// line-drawing glyphs join.
constexpr int FirstLineGraphic = 0xC0;
constexpr int LastLineGraphic = 0xDF;

uint8_t* Cell(pc::Memory& memory, int column, int row) {
    return &memory.Byte(pc::Memory::TextBase + row * RowBytes + column * CellBytes);
}

void ScrollUp(pc::Memory& memory) {
    // memmove, since the rows moved up overlap the rows they come from.
    std::memmove(Cell(memory, 0, 0), Cell(memory, 0, 1), (TextRows - 1) * RowBytes);
    for (int column = 0; column < TextColumns; ++column) {
        uint8_t* cell = Cell(memory, column, TextRows - 1);
        cell[0] = Blank;
        cell[1] = LightGreyOnBlack;
    }
}

// The column stays as it is, so a line feed alone goes straight down; at the bottom the text
// scrolls and the row stays at TextRows - 1.
void NewLine(pc::Memory& memory, TextCursor& cursor) {
    if (++cursor.row == TextRows) {
        ScrollUp(memory);
        cursor.row = TextRows - 1;
    }
}

using Rgb = std::array<uint8_t, 3>;

// Text colour `index` in 8-bit red, green, blue.
Rgb TextColour(int index) {
    const uint8_t* levels = vga::TextColours[index];
    return {vga::WidenLevel(levels[0]), vga::WidenLevel(levels[1]), vga::WidenLevel(levels[2])};
}

void PutPixel(uint8_t* rgba, int x, int y, const Rgb& colour) {
    uint8_t* pixel = rgba + (y * TextScreenWidth + x) * 4;
    std::memcpy(pixel, colour.data(), colour.size());
    pixel[3] = 0xFF;
}
}  // namespace

void WriteTeletype(pc::Memory& memory, TextCursor& cursor, std::string_view text) {
    for (const char character : text) {
        const auto code = static_cast<uint8_t>(character);
        if (code == CarriageReturn) {
            cursor.column = 0;
        } else if (code == LineFeed) {
            NewLine(memory, cursor);
        } else if (code == Backspace) {
            if (cursor.column > 0) --cursor.column;
        } else {
            // Only the character byte is written, so the cell keeps its attribute.
            Cell(memory, cursor.column, cursor.row)[0] = code;
            // The wrap comes as soon as the last column is filled, so a carriage return and line
            // feed right after a full line leave an empty row.
            if (++cursor.column == TextColumns) {
                cursor.column = 0;
                NewLine(memory, cursor);
            }
        }
    }
}

void RenderTextScreen(pc::Memory& memory, TextCursor cursor, bool cursorVisible, uint8_t* rgba) {
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            const uint8_t* cell = Cell(memory, column, row);
            const uint8_t* glyph = VgaTextFont + cell[0] * CellHeight;
            const bool lineGraphic = cell[0] >= FirstLineGraphic && cell[0] <= LastLineGraphic;
            const Rgb foreground = TextColour(cell[1] & 0x0F);
            // Bit 7 is dropped: 0x9E gives foreground 14 and background 1, the same as 0x1E.
            const Rgb background = TextColour(cell[1] >> 4 & 0x07);
            const bool cursorHere = cursorVisible && column == cursor.column && row == cursor.row;
            for (int y = 0; y < CellHeight; ++y) {
                const bool underline = cursorHere && y >= CursorTopLine && y <= CursorBottomLine;
                for (int x = 0; x < CellWidth; ++x) {
                    // At x = 8 code 0xC4 reads glyph column 7 again, but 'A' gets -1, which shows
                    // background unless the cursor's underline covers it. The check for -1 below
                    // has to come before the shift, as a negative shift count is undefined.
                    const int glyphColumn = x < GlyphWidth ? x : lineGraphic ? GlyphWidth - 1 : -1;
                    const bool lit = underline || (glyphColumn >= 0 && (glyph[y] & (0x80 >> glyphColumn)));
                    PutPixel(rgba, column * CellWidth + x, row * CellHeight + y, lit ? foreground : background);
                }
            }
        }
    }
}

std::string ScreenText(pc::Memory& memory) {
    std::string text;
    for (int row = 0; row < TextRows; ++row) {
        std::string line;
        for (int column = 0; column < TextColumns; ++column) {
            const uint8_t code = Cell(memory, column, row)[0];
            line += code >= Blank && code <= LastPrintable ? static_cast<char>(code) : ' ';
        }
        // For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
        // becomes empty.
        text += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
    }
    // Drops the empty rows at the end of the screen; those above the last text stay.
    return text.substr(0, text.find_last_not_of('\n') + 1);
}

}  // namespace web
