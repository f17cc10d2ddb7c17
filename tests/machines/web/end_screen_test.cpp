// The page's end screen: the BIOS teletype into text memory, the text
// screen's pixels, and what the shell writes after the intro.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "machines/pc/bios_font.h"
#include "machines/pc/memory.h"
#include "machines/web/shell.h"
#include "machines/web/text_screen.h"

namespace {

using web::ScreenText;
using web::TextColumns;
using web::TextCursor;
using web::TextRows;

// Text memory as mode 3 leaves it: spaces, light grey on black.
struct TextMemory {
    TextMemory() {
        for (int cell = 0; cell < TextColumns * TextRows; ++cell) {
            Character(cell % TextColumns, cell / TextColumns) = ' ';
            Attribute(cell % TextColumns, cell / TextColumns) = 0x07;
        }
    }
    // A cell is two bytes, the character and then its attribute. At 80 columns, cell (79, 24) is
    // number 1999 and its character lies 3998 bytes past TextBase. The reference goes straight
    // into text memory, so assigning to it changes the screen; column and row are not checked.
    uint8_t& Character(int column, int row) {
        return memory.Byte(pc::Memory::TextBase + (row * TextColumns + column) * 2);
    }
    uint8_t& Attribute(int column, int row) {
        return memory.Byte(pc::Memory::TextBase + (row * TextColumns + column) * 2 + 1);
    }
    // Drops the spaces at the row's end but keeps those in front. On a blank row find_last_not_of
    // returns npos, and adding 1 wraps it to 0, which gives an empty string.
    std::string Row(int row) {
        std::string text;
        for (int column = 0; column < TextColumns; ++column) text += static_cast<char>(Character(column, row));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    pc::Memory memory;
    TextCursor cursor;
};

TEST(TextScreen, TeletypeMovesTheCursorAsTheBiosDoes) {
    struct Case {
        std::string text;
        std::string row0, row1;
        int column, row;
    };
    // A line feed alone goes down and keeps the column, so the c of "ab\nc" lands in column 2.
    // Filling the last column moves the cursor to the next row at once, without waiting for
    // another character, as the last case shows.
    const std::vector<Case> cases = {
        {"ab", "ab", "", 2, 0},
        {"ab\rc", "cb", "", 1, 0},
        {"ab\nc", "ab", "  c", 3, 1},
        {"ab\r\nc", "ab", "c", 1, 1},
        {"ab\bc", "ac", "", 2, 0},
        {"\bx", "x", "", 1, 0},  // backspace stops at the line's start
        {std::string(TextColumns, 'w') + "z", std::string(TextColumns, 'w'), "z", 1, 1},
        {std::string(TextColumns, 'w'), std::string(TextColumns, 'w'), "", 0, 1},
    };
    for (const Case& c : cases) {
        TextMemory fresh;
        WriteTeletype(fresh.memory, fresh.cursor, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fresh.Row(0), c.row0);
        EXPECT_EQ(fresh.Row(1), c.row1);
        EXPECT_EQ(fresh.cursor.column, c.column);
        EXPECT_EQ(fresh.cursor.row, c.row);
    }
}

TEST(TextScreen, TeletypeScrollsAtTheLastRowKeepingAttributes) {
    TextMemory screen;
    // Marks a cell of row 1, which the single scroll below must carry to row 0.
    screen.Attribute(3, 1) = 0x1E;
    WriteTeletype(screen.memory, screen.cursor, "top\r\nnext");
    // The cursor starts this loop on row 1. With 25 rows it runs 24 times: 23 line feeds reach the
    // last row, and the 24th scrolls the screen by one.
    for (int line = 1; line < TextRows; ++line) WriteTeletype(screen.memory, screen.cursor, "\r\n");
    EXPECT_EQ(screen.Row(0), "next");
    EXPECT_EQ(screen.Attribute(3, 0), 0x1E) << "attributes move with their characters";
    EXPECT_EQ(screen.Row(TextRows - 1), "");
    EXPECT_EQ(screen.Attribute(3, TextRows - 1), 0x07) << "the new row is blank, light grey on black";
    EXPECT_EQ(screen.cursor.row, TextRows - 1);
    // The scroll leaves the cursor at the start of the new row, so the x is the row's first
    // character.
    WriteTeletype(screen.memory, screen.cursor, "x");
    EXPECT_EQ(screen.Row(TextRows - 1), "x");
}

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba LightGrey = {0xAA, 0xAA, 0xAA, 0xFF}, Black = {0, 0, 0, 0xFF};
// An attribute's low four bits choose the character's colour and the bits above them the
// background: 07h is light grey on black, 1Eh is yellow (Eh) on blue (1).
constexpr Rgba Yellow = {0xFF, 0xFF, 0x55, 0xFF}, Blue = {0, 0, 0xAA, 0xFF};

struct RenderedScreen {
    // The buffer gets its full size, four bytes to a pixel, before the body draws into it through
    // a bare pointer.
    explicit RenderedScreen(TextMemory& screen, TextCursor cursor, bool cursorVisible)
        : rgba(web::TextScreenWidth * web::TextScreenHeight * 4) {
        RenderTextScreen(screen.memory, cursor, cursorVisible, rgba.data());
    }
    // The pixel at (x, y) of the cell at (column, row).
    Rgba Pixel(int column, int row, int x, int y) const {
        // Whole pixel rows come first, then the pixels to the left. With cells of 9 by 16 on 80
        // columns a row has 720 pixels, so the corner of cell (1, 1) is pixel 16 * 720 + 9 =
        // 11529, at byte 46116.
        const uint8_t* p = &rgba[((row * web::CellHeight + y) * web::TextScreenWidth + column * web::CellWidth + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    std::vector<uint8_t> rgba;
};

// The top bit of a glyph's byte is its leftmost pixel. The font holds eight columns only: for x =
// 8 the mask is 0 and the answer is false.
bool GlyphBit(uint8_t code, int x, int y) { return (VgaTextFont[code * web::CellHeight + y] & (0x80 >> x)) != 0; }

TEST(TextScreen, DrawsNineBySixteenCellsInTheirAttributesColoursAndTheCursor) {
    TextMemory screen;
    screen.Character(0, 0) = 'A';
    // The bottom right cell, so a wrong row length or cell size shows here even when cell (0, 0)
    // is right.
    screen.Character(79, 24) = 'g';
    screen.Attribute(79, 24) = 0x1E;
    for (const bool cursorVisible : {false, true}) {
        const RenderedScreen shown(screen, TextCursor{5, 2}, cursorVisible);
        for (int y = 0; y < web::CellHeight; ++y) {
            for (int x = 0; x < web::CellWidth; ++x) {
                const bool glyph = x < web::GlyphWidth;
                EXPECT_EQ(shown.Pixel(0, 0, x, y), glyph && GlyphBit('A', x, y) ? LightGrey : Black) << x << "," << y;
                EXPECT_EQ(shown.Pixel(79, 24, x, y), glyph && GlyphBit('g', x, y) ? Yellow : Blue) << x << "," << y;
                const bool underline = cursorVisible && (y == 13 || y == 14);
                EXPECT_EQ(shown.Pixel(5, 2, x, y), underline ? LightGrey : Black) << "cursor cell " << x << "," << y;
            }
        }
    }
}

// The ninth column repeats the eighth for the line-drawing codes C0-DF, as
// the VGA shows them, so that lines join; it stays blank for the others.
TEST(TextScreen, TheNinthColumnContinuesLineDrawingGlyphsOnly) {
    struct Case {
        uint8_t code;
        bool continued;
    };
    // DFh and E0h stand on either side of the range's upper end. B0h and B2h lie below its start.
    for (const Case c : {Case{0xC4, true}, Case{0xDB, true}, Case{0xDF, true}, Case{0xB2, false},
                         Case{0xB0, false}, Case{0xE0, false}}) {
        TextMemory screen;
        screen.Character(1, 1) = c.code;
        const RenderedScreen shown(screen, TextCursor{}, false);
        int eighthLit = 0;
        for (int y = 0; y < web::CellHeight; ++y) {
            const bool eighth = shown.Pixel(1, 1, web::GlyphWidth - 1, y) == LightGrey;
            eighthLit += eighth;
            EXPECT_EQ(shown.Pixel(1, 1, web::GlyphWidth, y), c.continued && eighth ? LightGrey : Black)
                << std::hex << int(c.code) << " row " << std::dec << y;
        }
        // Without a lit pixel in the eighth column the ninth would be black either way, and the
        // loop above would prove nothing about the code.
        if (c.continued) {
            EXPECT_GT(eighthLit, 0) << std::hex << int(c.code) << " reaches the cell's edge";
        }
    }
}

TEST(TextScreen, GivesItsCharactersAsTextForScreenReaders) {
    TextMemory screen;
    // Blank rows at the bottom give no line breaks, so an empty screen is an empty string. A blank
    // row between two written ones stays as an empty line.
    EXPECT_EQ(ScreenText(screen.memory), "");
    WriteTeletype(screen.memory, screen.cursor, "Runtime error 002.\r\n\r\nC:\\>x");
    // The line-drawing character is read out as a space and still holds its place: the star in
    // column 11 has eleven spaces before it.
    screen.Character(10, 3) = 0xC4;
    screen.Character(11, 3) = '*';
    EXPECT_EQ(ScreenText(screen.memory), "Runtime error 002.\n\nC:\\>x\n           *");
}

TEST(ShellText, PromptThenTheKeysTheShellReadsFromTheBuffer) {
    struct Case {
        std::string output;
        std::deque<uint16_t> keys;
        std::string shown;
    };
    // A key's low byte is its character and the high byte its scan code: 2D78h is 78h, an x. The
    // prompt brings its own line break, so output that already ends in one is followed by an empty
    // line.
    const std::vector<Case> cases = {
        {"", {}, "\r\nC:\\>"},
        {"", {0x2D78}, "\r\nC:\\>x"},
        {"", {0x1E61, 0x3062}, "\r\nC:\\>ab"},
        {"", {0x1C0D, 0x2D78}, "\r\nC:\\>\r\nC:\\>x"},  // Enter: a new prompt
        {"", {0x3B00, 0x0000, 0x011B}, "\r\nC:\\>"},     // F1, no character, Escape
        {"Runtime error 002 at 0000:0042.\r\n", {0x3920}, "Runtime error 002 at 0000:0042.\r\n\r\nC:\\> "},
    };
    for (const Case& c : cases) EXPECT_EQ(web::ShellText(c.output, c.keys), c.shown);
}

}  // namespace
