/*
 * Turns the text drawing of a font into bitmap bytes and gives up at the first fault.
 * ParseFontDrawing pulls lines from one Lines cursor, advanced both by its outer loop over glyphs
 * and its inner loop over rows, so the line number in an error follows the reading. A glyph's
 * bytes land at a place given by its code, so glyphs may come in any order. DoubleRows stretches a
 * finished font.
 */
#include "tools/font/font_drawing.h"

#include <bitset>
#include <charconv>

namespace font {
namespace {

constexpr char SetPixel = '#';
constexpr char ClearPixel = '.';
constexpr char CommentMark = ';';
constexpr std::string_view CodePrefix = "0x";

// A cursor over the text; the lines it hands out are views into the caller's text. A newline at
// the very end starts no further line.
struct Lines {
    std::string_view rest;
    int number = 0;

    bool Next(std::string_view& line) {
        if (rest.empty()) return false;
        size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        ++number;
        return true;
    }
};

std::string CodeName(int code) {
    constexpr char Digits[] = "0123456789ABCDEF";
    return std::string(CodePrefix) + Digits[code >> 4] + Digits[code & 15];
}

// "0x41 'A'": two hex digits, then nothing or a space and a free label.
int ParseHeader(std::string_view line, int lineNumber) {
    const std::string digits{line.substr(0, CodePrefix.size() + 2)};
    int code = 0;
    bool wellFormed = line.starts_with(CodePrefix) && line.size() >= CodePrefix.size() + 2 &&
                      (line.size() == CodePrefix.size() + 2 || line[CodePrefix.size() + 2] == ' ');
    if (wellFormed) {
        const char* first = digits.data() + CodePrefix.size();
        const char* last = digits.data() + digits.size();
        // from_chars takes no 0x prefix, so it starts after it. It stops without an error at the G
        // of "0x4G", which only end == last reveals.
        auto [end, error] = std::from_chars(first, last, code, 16);
        wellFormed = error == std::errc{} && end == last;
    }
    if (!wellFormed) {
        throw DrawingError(lineNumber, "expected a glyph header \"0xNN label\", got \"" +
                                           std::string(line) + "\"");
    }
    return code;
}

uint8_t ParseRow(std::string_view line, int lineNumber) {
    if (line.size() != GlyphColumns) {
        throw DrawingError(lineNumber, "a glyph row has " + std::to_string(GlyphColumns) +
                                           " characters, this one has " +
                                           std::to_string(line.size()));
    }
    uint8_t bits = 0;
    for (int column = 0; column < GlyphColumns; ++column) {
        char pixel = line[column];
        if (pixel != SetPixel && pixel != ClearPixel) {
            throw DrawingError(lineNumber, std::string("unexpected character '") + pixel +
                                               "' in column " + std::to_string(column + 1) +
                                               " (only '#' and '.')");
        }
        // Column 0 goes to bit 7: "#......#" gives 0x80 | 0x01 = 0x81.
        if (pixel == SetPixel) bits |= 0x80 >> column;
    }
    return bits;
}

}  // namespace

DrawingError::DrawingError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

FontBytes ParseFontDrawing(std::string_view drawing) {
    FontBytes bytes{};
    std::bitset<GlyphCount> drawn;
    Lines lines{drawing};
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty() || line.front() == CommentMark) continue;
        int code = ParseHeader(line, lines.number);
        if (drawn[code]) {
            throw DrawingError(lines.number, CodeName(code) + " is drawn a second time");
        }
        drawn[code] = true;
        for (int row = 0; row < GlyphRows; ++row) {
            // Blank and ';' lines are not skipped here, so one inside a glyph fails in ParseRow.
            // Next does not count a line it cannot find, hence the + 1.
            if (!lines.Next(line)) {
                throw DrawingError(lines.number + 1, "the drawing ends inside a glyph");
            }
            // Code 0x41 is 65, so its row 2 goes to byte 65 * 8 + 2 = 522.
            bytes[code * GlyphRows + row] = ParseRow(line, lines.number);
        }
    }
    for (int code = 0; code < GlyphCount; ++code) {
        if (!drawn[code]) {
            throw DrawingError(lines.number, CodeName(code) + " is not drawn");
        }
    }
    return bytes;
}

TextFontBytes DoubleRows(const FontBytes& font) {
    constexpr int Repeat = TextGlyphRows / GlyphRows;
    TextFontBytes tall{};
    // Repeat is 2, so bytes 1040 and 1041, the top of glyph 65, both come from byte 520, the top
    // of the same glyph in the 8x8 font.
    for (size_t row = 0; row < tall.size(); ++row) tall[row] = font[row / Repeat];
    return tall;
}

}  // namespace font
