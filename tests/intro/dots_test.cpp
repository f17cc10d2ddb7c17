// The drifting dots: placement, speeds, colours, wrapping, and how they pass
// behind the picture and each other.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "intro/dots.h"
#include "support/frame_machine.h"
#include "intro/machine.h"

namespace {

using Dots_ = FrameMachine;

// Dot 4 moves 5 pixels, and the step after 5 is 1 again, hence 21 at the end. All five lie below
// 30, so a dot can erase its own pixel.
constexpr uint8_t DotColours[5] = {22, 23, 24, 25, 21};  // by index mod 5

std::vector<std::pair<uint16_t, uint16_t>> PlacedDots() {
    std::vector<std::pair<uint16_t, uint16_t>> placed;
    for (const Dot& dot : Dots) placed.emplace_back(dot.x, dot.y);
    return placed;
}

// Two machines with the same time of day give Randomize the same seed. The first one's draws, made
// by hand, are the places PlaceDots must produce on the second, so an extra, missing or swapped
// draw shifts the list.
TEST_F(Dots_, PlacementTakesXThenYForEachDotInOrder) {
    constexpr double StartOfDay = 12 * 3600 + 34 * 60 + 56.78;
    TestMachine reference(StartOfDay);
    pc::Attach(reference);
    Randomize();
    std::vector<std::pair<uint16_t, uint16_t>> expected;
    for (uint16_t i = 0; i < DotCount; ++i) {
        // Drawn in a statement of its own: C++ leaves the order of two calls in one argument list
        // open, and x has to come first.
        const uint16_t x = Random(319);
        expected.emplace_back(x, Random(150));
    }

    TestMachine placing(StartOfDay);
    pc::Attach(placing);
    placing.vga.SetMode(GraphicsMode);
    Randomize();
    PlaceDots();
    EXPECT_EQ(PlacedDots(), expected);
    for (const Dot& dot : Dots) {
        EXPECT_LE(dot.x, 318);
        EXPECT_LE(dot.y, 149);
    }
    // Placing sets positions alone; dots first appear on screen when they move.
    for (uint32_t offset = 0; offset < pc::Memory::VideoSize; ++offset) {
        ASSERT_EQ(placing.memory.Video()[offset], 0) << "placement drew at " << offset;
    }
}

// Dot i moves (i mod 5) + 1 pixels and is drawn in 20 + the step after its own.
TEST_F(Dots_, EverySpeedMovesAndDrawsInItsOwnColour) {
    // Each dot gets a row to itself, so none can erase or hide another. Its colour is put under it
    // to give the first erase something to remove.
    for (uint16_t i = 0; i < DotCount; ++i) {
        Dots[i] = {static_cast<uint16_t>(3 * i), static_cast<uint16_t>(i)};
        Pixel(3 * i, i) = DotColours[i % 5];
    }
    for (int frame = 1; frame <= 3; ++frame) {
        MoveDots();
        for (uint16_t i = 0; i < DotCount; ++i) {
            SCOPED_TRACE(testing::Message() << "dot " << i << ", frame " << frame);
            const uint16_t step = i % 5 + 1;
            // Dot 7 starts at 21 and moves 3 a frame: 24, 27, 30.
            const uint16_t x = 3 * i + frame * step;
            EXPECT_EQ(Dots[i].x, x);
            EXPECT_EQ(Dots[i].y, i);
            EXPECT_EQ(Pixel(x, i), DotColours[i % 5]);
            EXPECT_EQ(Pixel(x - step, i), 0);
        }
    }
}

struct WrapCase {
    uint16_t dot;
    uint16_t startX;
    std::vector<uint16_t> path;  // x after each frame
};

// A move that ends past column 319 restarts at column 0, whatever the excess: dot 3 goes from 316
// to 320 and so to 0, while from 315 it still shows at 319.
TEST_F(Dots_, WrapToColumnZeroDroppingTheOvershoot) {
    const WrapCase cases[] = {
        {4, 318, {0, 5}},       // 5 pixels from 318: column 0, not 3
        {0, 318, {319, 0, 1}},  // 1 pixel: drawn at 319, then column 0
        {3, 315, {319, 0}},     // lands exactly on the last column
        {3, 316, {0, 4}},
        {1, 317, {319, 0}},
    };
    uint16_t row = 0;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dot " << c.dot << " from " << c.startX);
        // A new row for each case, since MoveDots also moves the dots that earlier cases placed.
        Dots[c.dot] = {c.startX, ++row};
        uint16_t previous = c.startX;
        for (const uint16_t x : c.path) {
            MoveDots();
            EXPECT_EQ(Dots[c.dot].x, x);
            EXPECT_EQ(Pixel(x, row), DotColours[c.dot % 5]);
            EXPECT_EQ(Pixel(previous, row), 0);
            previous = x;
        }
    }
}

// What a dot leaves behind and what it draws over, for every kind of pixel.
TEST_F(Dots_, EraseBelowColour30AndDrawOnlyOnColour0) {
    // The values lie on both sides of the two limits. With 29, the pixel left behind becomes 0 but
    // the one ahead stays 29, because drawing needs colour 0 while erasing takes anything below
    // 30.
    const uint8_t values[] = {0, 1, 21, 29, 30, 31, 144, 200, 255};
    for (const uint8_t value : values) {
        SCOPED_TRACE(testing::Message() << "pixel value " << int(value));
        Dots[0] = {100, 10};  // 1 pixel a frame
        Pixel(100, 10) = value;
        Pixel(101, 10) = value;
        MoveDots();
        EXPECT_EQ(Pixel(100, 10), value < 30 ? 0 : value) << "erase";
        EXPECT_EQ(Pixel(101, 10), value == 0 ? 22 : value) << "draw";
        Pixel(101, 10) = 0;
    }
}

struct MeetingCase {
    const char* name;
    uint16_t x0, x1;             // dot 0 moves 1 pixel, dot 1 moves 2
    uint8_t under0, under1;      // what the screen holds at their positions
    uint8_t expected[7];         // columns 8 to 14 afterwards
};

// MoveDots finishes one dot, erase, move and draw, before it takes the next, and these results
// depend on that. In the first case dot 0 finds 23 at column 11 and stays hidden; dot 1 then
// erases 11 and draws at 13. Erasing all dots before drawing any would leave 22 at 11.
TEST_F(Dots_, DotsMeetingInOnePass) {
    const MeetingCase cases[] = {
        {"onto a later dot: hidden, then erased by it", 10, 11, 22, 23, {0, 0, 0, 0, 0, 23, 0}},
        {"onto an earlier dot just drawn: that one stays", 10, 9, 22, 23, {0, 0, 0, 22, 0, 0, 0}},
        {"an earlier dot's fresh pixel erased by a later dot", 10, 11, 0, 0, {0, 0, 0, 0, 0, 23, 0}},
    };
    for (const MeetingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left in the row.
        for (uint16_t x = 0; x < 320; ++x) Pixel(x, 5) = 0;
        Dots[0] = {c.x0, 5};
        Dots[1] = {c.x1, 5};
        Pixel(c.x0, 5) = c.under0;
        Pixel(c.x1, 5) = c.under1;
        MoveDots();
        for (uint16_t x = 8; x <= 14; ++x) EXPECT_EQ(Pixel(x, 5), c.expected[x - 8]) << "column " << x;
    }
}

// The dot shows at 11, is hidden at 12 to 14 in frames 2 to 4, and shows again at 15 in frame 5:
// its position advances whether or not it is drawn. The 5 under its start is erased like a dot's
// own pixel, being below 30.
TEST_F(Dots_, PassBehindAPictureShapeAndComeOutAtTheSameSpeed) {
    for (uint16_t x = 12; x <= 14; ++x) Pixel(x, 20) = 100;
    Pixel(10, 20) = 5;  // a low picture colour under the start position
    Dots[0] = {10, 20};
    for (uint16_t frame = 1; frame <= 6; ++frame) {
        MoveDots();
        const uint16_t x = 10 + frame;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(Dots[0].x, x);
        EXPECT_EQ(Dots[0].y, 20);
        for (uint16_t c = 10; c <= 17; ++c) {
            const bool shape = c >= 12 && c <= 14;
            EXPECT_EQ(Pixel(c, 20), shape ? 100 : c == x ? 22 : 0) << "column " << c;
        }
    }
}

}  // namespace
