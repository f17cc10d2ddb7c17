// The terminal front end's picture: 320x200 averaged down to half-block cells.
#include "machines/linux/terminal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Colour = host::Terminal::Colour;

constexpr int Width = 320, Height = 200;

std::vector<uint8_t> Frame(Colour (*pixel)(int x, int y)) {
    std::vector<uint8_t> rgb(Width * Height * 3);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Colour c = pixel(x, y);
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
    for (const auto [columns, rows] : {Size{2, 1}, Size{80, 30}, Size{320, 100}}) {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows);
        const auto cells = host::ScaleToCells(rgb.data(), columns, rows);
        ASSERT_EQ(cells.size(), size_t(columns * rows));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const auto& cell = cells[row * columns + column];
                const bool left = column < columns / 2;
                auto expected = [&](int pixelRow) {
                    const uint8_t level = pixelRow < rows ? 200 : 40;
                    return left ? Colour{level, 0, 0} : Colour{0, 0, level};
                };
                ASSERT_EQ(cell.top, expected(row * 2)) << row << "," << column;
                ASSERT_EQ(cell.bottom, expected(row * 2 + 1)) << row << "," << column;
            }
    }
}

TEST(TerminalCells, FinePatternsAverageToGrey) {
    const auto rgb = Frame([](int x, int y) {
        const uint8_t level = (x + y) % 2 ? 200 : 0;
        return Colour{level, level, level};
    });
    const auto cells = host::ScaleToCells(rgb.data(), 40, 10);
    for (const auto& cell : cells) {
        EXPECT_EQ(cell.top, (Colour{100, 100, 100}));
        EXPECT_EQ(cell.bottom, (Colour{100, 100, 100}));
    }
}

}  // namespace
