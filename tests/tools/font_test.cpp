/*
 * Tests the parser that turns a text drawing of a font into eight bytes a glyph, and the BIOS font
 * table itself. The parser tests build a whole drawing in memory, blank but for one glyph at most;
 * the malformed cases spoil one spot and expect the error to name its line. The font tests read
 * the table through Row and Column and check rules that hold across many glyphs, such as clear
 * spacing and line-drawing pieces that meet at their edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "machines/pc/bios_font.h"
#include "tools/font/font_drawing.h"

namespace {

constexpr std::string_view BlankRows =
    "........\n........\n........\n........\n........\n........\n........\n........\n";

// A drawing of every code, all blank except `drawnCode`, drawn as `glyph`.
std::string DrawingWith(int drawnCode, std::string_view glyph) {
    std::string drawing = "; comment line\n";
    for (int code = 0; code < font::GlyphCount; ++code) {
        char header[16];
        std::snprintf(header, sizeof header, "0x%02X label\n", code);
        drawing += header;
        // The glyph is copied as given, so a test can pass too few rows or rows of the wrong
        // width.
        drawing += code == drawnCode ? glyph : BlankRows;
        drawing += "\n";
    }
    return drawing;
}

TEST(FontDrawing, GivesEightBytesPerGlyphWithBit7Leftmost) {
    const std::string glyph =
        "#.......\n.......#\n########\n........\n#.#.#.#.\n.##.....\n........\n...##...\n";
    font::FontBytes bytes = font::ParseFontDrawing(DrawingWith(0x41, glyph));
    const uint8_t expected[] = {0x80, 0x01, 0xFF, 0x00, 0xAA, 0x60, 0x00, 0x18};
    for (int row = 0; row < font::GlyphRows; ++row) {
        EXPECT_EQ(bytes[0x41 * font::GlyphRows + row], expected[row]) << "row " << row;
        // The neighbours must stay blank, which shows that the glyph landed in its own slot.
        EXPECT_EQ(bytes[0x40 * font::GlyphRows + row], 0) << "row " << row;
        EXPECT_EQ(bytes[0x42 * font::GlyphRows + row], 0) << "row " << row;
    }
}

struct BadDrawing {
    const char* fault;
    std::string drawing;
    int line;
};

// The test drawings: a comment line, then header, 8 rows and a blank line per glyph.
constexpr int LinesPerGlyph = 10;
constexpr int HeaderLine(int code) { return 2 + LinesPerGlyph * code; }

std::string Header(int code) {
    char header[16];
    std::snprintf(header, sizeof header, "0x%02X label\n", code);
    return header;
}

// Changes the first match only. Text that is not there makes replace throw, so a case cannot go on
// with an unchanged drawing.
std::string Replaced(std::string drawing, std::string_view from, std::string_view to) {
    return drawing.replace(drawing.find(from), from.size(), to);
}

// No code is -1, so every glyph gets the blank rows.
std::string BlankDrawing() { return DrawingWith(-1, ""); }

std::string WithoutGlyph(int code) {
    return Replaced(BlankDrawing(), Header(code) + std::string(BlankRows), "");
}

std::string CutAfterRows(int rows) {
    std::string drawing = BlankDrawing();
    // Drops the final blank line, then whole rows with their newlines: with 2 rows kept, 1 + 6 * 9
    // = 55 characters go.
    drawing.resize(drawing.size() - 1 - (font::GlyphRows - rows) * (font::GlyphColumns + 1));
    return drawing;
}

TEST(FontDrawing, RejectsMalformedDrawingsNamingTheLine) {
    // The glyph cut short is reported one line past the last row left: 2552 + 3 = 2555.
    const BadDrawing cases[] = {
        {"missing glyph", WithoutGlyph(0xFF), HeaderLine(0xFF)},
        {"duplicate code", Replaced(BlankDrawing(), "0x07", "0x06"), HeaderLine(7)},
        {"bad header", Replaced(BlankDrawing(), "0x00", "0xZZ"), HeaderLine(0)},
        {"code past 0xFF", Replaced(BlankDrawing(), "0x20 ", "0x200 "), HeaderLine(0x20)},
        {"short row", DrawingWith(3, "........\n.......\n"), HeaderLine(3) + 2},
        {"long row", DrawingWith(3, "#########\n"), HeaderLine(3) + 1},
        {"bad character", DrawingWith(3, "..X.....\n"), HeaderLine(3) + 1},
        {"glyph cut short", CutAfterRows(2), HeaderLine(0xFF) + 3},
    };
    for (const auto& bad : cases) {
        try {
            font::ParseFontDrawing(bad.drawing);
            ADD_FAILURE() << bad.fault << ": accepted";
        } catch (const font::DrawingError& error) {
            EXPECT_EQ(error.Line(), bad.line) << bad.fault << ": " << error.what();
        }
    }
}

TEST(FontDrawing, GivesTheTextModesGlyphsAsEachRowTwice) {
    const std::string glyph =
        "#.......\n.......#\n########\n........\n#.#.#.#.\n.##.....\n........\n...##...\n";
    const font::TextFontBytes tall = font::DoubleRows(font::ParseFontDrawing(DrawingWith(0x41, glyph)));
    // Row r of the small glyph fills rows 2r and 2r + 1, so the height doubles and the width
    // stays.
    const uint8_t expected[] = {0x80, 0x80, 0x01, 0x01, 0xFF, 0xFF, 0x00, 0x00,
                                0xAA, 0xAA, 0x60, 0x60, 0x00, 0x00, 0x18, 0x18};
    for (int row = 0; row < font::TextGlyphRows; ++row) {
        EXPECT_EQ(tall[0x41 * font::TextGlyphRows + row], expected[row]) << "row " << row;
        EXPECT_EQ(tall[0x42 * font::TextGlyphRows + row], 0) << "row " << row;
    }
}

TEST(BiosFont, TheTextModesFontIsTheSameDrawing) {
    font::FontBytes small;
    std::copy(std::begin(BiosFont), std::end(BiosFont), small.begin());
    const font::TextFontBytes tall = font::DoubleRows(small);
    // Given both ends of both ranges, equal also fails when the tables differ in length.
    EXPECT_TRUE(std::equal(tall.begin(), tall.end(), std::begin(VgaTextFont), std::end(VgaTextFont)));
}

uint8_t Row(int code, int row) { return BiosFont[code * font::GlyphRows + row]; }

// The pixels of one column, bit 7 the top row.
uint8_t Column(int code, int column) {
    uint8_t bits = 0;
    for (int row = 0; row < font::GlyphRows; ++row) {
        // Column 0 is bit 7 of a row's byte, so the mask moves right with the column, while the
        // result's bit moves right with the row.
        if (Row(code, row) & (0x80 >> column)) bits |= 0x80 >> row;
    }
    return bits;
}

bool Blank(int code) {
    for (int row = 0; row < font::GlyphRows; ++row) {
        if (Row(code, row) != 0) return false;
    }
    return true;
}

constexpr int LastRow = font::GlyphRows - 1;
constexpr int LastColumn = font::GlyphColumns - 1;

TEST(BiosFont, DrawsEveryPrintableCharacterAndLeavesSpaceBlank) {
    EXPECT_TRUE(Blank(' '));
    for (int code = '!'; code <= '~'; ++code) {
        EXPECT_FALSE(Blank(code)) << "'" << char(code) << "'";
    }
}

TEST(BiosFont, PrintableCharactersKeepTheSpacingColumnClear) {
    for (int code = ' '; code <= '~'; ++code) {
        EXPECT_EQ(Column(code, LastColumn), 0) << "'" << char(code) << "'";
    }
}

TEST(BiosFont, CapitalsAndDigitsStandOnRowsZeroToSix) {
    constexpr std::string_view Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char character : Characters) {
        EXPECT_NE(Row(character, 0), 0) << "'" << character << "' top";
        EXPECT_NE(Row(character, LastRow - 1), 0) << "'" << character << "' bottom";
        EXPECT_EQ(Row(character, LastRow), 0) << "'" << character << "' spacing row";
    }
}

// Every line that leaves a line-drawing glyph at one edge must meet the same
// line entering its neighbour: one pattern for single lines, one for double.
TEST(BiosFont, LineDrawingGlyphsJoinTheirNeighbours) {
    constexpr int FirstLine = 0xB3, LastLine = 0xDA;
    std::set<uint8_t> leftEdges, rightEdges, topEdges, bottomEdges;
    for (int code = FirstLine; code <= LastLine; ++code) {
        for (auto [edges, pattern] : {std::pair{&leftEdges, Column(code, 0)},
                                      std::pair{&rightEdges, Column(code, LastColumn)},
                                      std::pair{&topEdges, Row(code, 0)},
                                      std::pair{&bottomEdges, Row(code, LastRow)}}) {
            // A blank edge means no line leaves the glyph there, so it must not count as a
            // pattern.
            if (pattern != 0) edges->insert(pattern);
        }
    }
    // Two patterns an axis, single and double; a line drawn one pixel off in one glyph would add a
    // third.
    EXPECT_EQ(leftEdges.size(), 2u);
    EXPECT_EQ(leftEdges, rightEdges);
    EXPECT_EQ(topEdges.size(), 2u);
    EXPECT_EQ(topEdges, bottomEdges);
}

}  // namespace
