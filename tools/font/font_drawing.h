// Reads the text drawing of the 8x8 BIOS font: for each code a header line
// "0xNN label", then 8 rows of 8 characters, '#' set and '.' clear. Blank
// lines and lines starting with ';' between glyphs are ignored. The 8x16
// font comes from the same drawing.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace font {

inline constexpr int GlyphCount = 256;
inline constexpr int GlyphRows = 8;
inline constexpr int GlyphColumns = 8;

// 8 bytes per glyph, top row first, bit 7 the leftmost pixel.
using FontBytes = std::array<uint8_t, GlyphCount * GlyphRows>;

class DrawingError : public std::runtime_error {
public:
    DrawingError(int line, const std::string& message);
    int Line() const { return line_; }

private:
    int line_;
};

// Throws DrawingError unless every code 0-255 is drawn exactly once.
FontBytes ParseFontDrawing(std::string_view drawing);

// The 8x16 glyphs of the VGA's text mode, from the 8x8 ones: each row twice.
inline constexpr int TextGlyphRows = 16;
using TextFontBytes = std::array<uint8_t, GlyphCount * TextGlyphRows>;
TextFontBytes DoubleRows(const FontBytes& font);

}  // namespace font
