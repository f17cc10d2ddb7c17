// The terminal front end's picture: 320x200 averaged down to half-block cells.
#include "machines/linux/terminal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Colour = host::Terminal::Colour;

constexpr int Width = 320, Height = 200;

// Builds a full picture by asking `pixel` for each point, row by row from the top left. It takes a
// plain function pointer, so only lambdas without captures fit.
std::vector<uint8_t> Frame(Colour (*pixel)(int x, int y)) {
    std::vector<uint8_t> rgb(Width * Height * 3);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Colour c = pixel(x, y);
            // Three bytes a pixel: x 10, y 2 starts at (2 * 320 + 10) * 3 = 1950.
            uint8_t* at = &rgb[(y * Width + x) * 3];
            at[0] = c.r, at[1] = c.g, at[2] = c.b;
        }
    return rgb;
}

TEST(TerminalCells, EachCellIsTheMeanOfItsTwoHalves) {
    // Left half red, right half blue; the top 100 rows bright, the rest dark.
    const auto rgb = Frame([](int x, int y) {
        const uint8_t level = y < 100 ? 200 : 40;
        return x < 160 ? Colour{level, 0, 0} : Colour{0, 0, level};
    });
    struct Size {
        int columns, rows;
    };
    // In each size the colour edges at x 160 and y 100 fall between cells or halves, so no
    // expected value is a mixture. With 80x30 a half is 200 / 60, about 3.3 pixels high, yet 30
    // halves end exactly at 100; with 320x100 each half is one pixel.
    for (const auto [columns, rows] : {Size{2, 1}, Size{80, 30}, Size{320, 100}}) {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows);
        const auto cells = host::ScaleToCells(rgb.data(), columns, rows);
        ASSERT_EQ(cells.size(), size_t(columns * rows));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const auto& cell = cells[row * columns + column];
                const bool left = column < columns / 2;
                auto expected = [&](int pixelRow) {
                    // pixelRow counts half cells, of which there are rows * 2, so the first `rows`
                    // of them cover the bright upper 100 lines.
                    const uint8_t level = pixelRow < rows ? 200 : 40;
                    return left ? Colour{level, 0, 0} : Colour{0, 0, level};
                };
                // ASSERT rather than EXPECT: the largest size has 32000 cells, and one wrong scale
                // would otherwise report nearly all of them.
                ASSERT_EQ(cell.top, expected(row * 2)) << row << "," << column;
                ASSERT_EQ(cell.bottom, expected(row * 2 + 1)) << row << "," << column;
            }
    }
}

TEST(TerminalCells, FinePatternsAverageToGrey) {
    const auto rgb = Frame([](int x, int y) {
        // A checkerboard: neighbours differ both across and down, so picking single pixels instead
        // of averaging would give 0 or 200.
        const uint8_t level = (x + y) % 2 ? 200 : 0;
        return Colour{level, level, level};
    });
    // Each half covers 8 by 10 pixels, 40 of them at 200 and 40 at 0, so the mean is 8000 / 80 =
    // 100.
    const auto cells = host::ScaleToCells(rgb.data(), 40, 10);
    for (const auto& cell : cells) {
        EXPECT_EQ(cell.top, (Colour{100, 100, 100}));
        EXPECT_EQ(cell.bottom, (Colour{100, 100, 100}));
    }
}

}  // namespace

namespace {

using host::ColourDepth;
using host::Rgb;

// COLORTERM is asked first and wins when it names a depth, even over TERM "linux"; otherwise a
// 256-colour TERM decides, and anything else gets 16 colours.
TEST(TerminalColours, DepthFromColortermThenTerm) {
    struct Case {
        const char *colorterm, *term;
        ColourDepth depth;
    };
    // A null pointer stands for a variable that is not set.
    const Case cases[] = {
        {"truecolor", "xterm-256color", ColourDepth::TrueColour},
        {"24bit", "linux", ColourDepth::TrueColour},
        {"truecolor", nullptr, ColourDepth::TrueColour},
        {nullptr, "xterm-256color", ColourDepth::Palette256},
        {"", "tmux-256color", ColourDepth::Palette256},
        {"yes", "screen-256color", ColourDepth::Palette256},  // COLORTERM naming no depth says nothing
        {nullptr, "linux", ColourDepth::Palette16},
        {nullptr, "xterm", ColourDepth::Palette16},
        {nullptr, nullptr, ColourDepth::Palette16},
    };
    for (const auto& [colorterm, term, depth] : cases) {
        // Streaming a null char pointer is undefined, so unset variables get a word of their own.
        SCOPED_TRACE(testing::Message() << (colorterm ? colorterm : "unset") << ", " << (term ? term : "unset"));
        EXPECT_EQ(host::ColourDepthOf(colorterm, term), depth);
    }
}

TEST(TerminalColours, EachDepthSendsItsOwnSequencesForTheNearestColour) {
    struct Case {
        ColourDepth depth;
        Rgb colour;
        const char *foreground, *background;
        // What the terminal displays for the sequence, which is the colour Nearest must return.
        Rgb shown;
    };
    // A cube index is 16 + 36 * red + 6 * green + blue, counted in levels: {100, 140, 210} is
    // nearest to levels 1, 2 and 4, so 16 + 36 + 12 + 4 = 68. Grey 50 is 2 away from 48, the fifth
    // grey, so 232 + 4 = 236, while the cube offers only 0 or 95. Black is exact in the cube and
    // stays at 16.
    const Case cases[] = {
        {ColourDepth::TrueColour, {12, 200, 7}, "38;2;12;200;7", "48;2;12;200;7", {12, 200, 7}},
        // 256: the cube's levels 0, 95, 135, 175, 215, 255 from index 16 ...
        {ColourDepth::Palette256, {250, 0, 0}, "38;5;196", "48;5;196", {255, 0, 0}},
        {ColourDepth::Palette256, {100, 140, 210}, "38;5;68", "48;5;68", {95, 135, 215}},
        // ... and the greys 8, 18 ... 238 from 232, nearer a grey than the cube is.
        {ColourDepth::Palette256, {50, 50, 50}, "38;5;236", "48;5;236", {48, 48, 48}},
        {ColourDepth::Palette256, {0, 0, 0}, "38;5;16", "48;5;16", {0, 0, 0}},
        // 16: 30-37 and 40-47, the bright ones 90-97 and 100-107.
        {ColourDepth::Palette16, {160, 10, 0}, "31", "41", {170, 0, 0}},
        {ColourDepth::Palette16, {240, 80, 240}, "95", "105", {255, 85, 255}},
        {ColourDepth::Palette16, {0, 0, 0}, "30", "40", {0, 0, 0}},
        {ColourDepth::Palette16, {250, 250, 250}, "97", "107", {255, 255, 255}},
    };
    for (const auto& [depth, colour, foreground, background, shown] : cases) {
        SCOPED_TRACE(testing::Message() << int(colour.r) << "," << int(colour.g) << "," << int(colour.b));
        // The flag picks the background; in the 16-colour rows its code is the foreground's plus
        // 10.
        EXPECT_EQ(host::SgrColour(depth, false, colour), foreground);
        EXPECT_EQ(host::SgrColour(depth, true, colour), background);
        EXPECT_EQ(host::Nearest(depth, colour), shown);
        EXPECT_EQ(host::SgrColour(depth, false, shown), foreground);  // a shown colour is its own nearest
    }
}

}  // namespace
