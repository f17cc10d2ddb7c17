// The text scroller's frame loop on the virtual PC: glyph drawing, the band,
// the order of characters across both texts, and the key test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "intro/glyph_tables.h"
#include "intro/scroll_texts.h"
#include "intro/scroller.h"
#include "support/frame_machine.h"

namespace {

constexpr uint16_t BandTop = 167;
constexpr uint16_t BandRows = 8;
constexpr uint16_t BandColour = 200;
constexpr uint16_t Key = 0x1C0D;
constexpr FarPtr TestLowFont = {0x0010, 0x5000};
constexpr FarPtr TestHighFont = {0x0008, 0x6000};

class Scroller : public FrameMachine {
protected:
    Scroller() {
        LowFont = TestLowFont;
        HighFont = TestHighFont;
    }

    void WriteGlyphs(FarPtr table, const std::function<uint8_t(int glyph, int row)>& byte) {
        for (int glyph = 0; glyph < 128; ++glyph) {
            for (int row = 0; row < 8; ++row) {
                machine.memory.Byte(Linear(table) + glyph * 8 + row) = byte(glyph, row);
            }
        }
    }

    // Runs the loop until `characters` characters have been shown, calling
    // `atFrame` at every frame and `atTest` at the end of every character,
    // just before its key test, with the characters shown so far.
    void RunFor(int characters, const std::function<void()>& atTest = {},
                const std::function<void()>& atFrame = {}) {
        int shown = 0;
        const uint64_t start = machine.vga.FramesShown();
        frontEnd.onFrame = [&](const pc::ShownFrame&, uint64_t frames) {
            if (atFrame) atFrame();
            if ((frames - start) % 8 != 0) return;
            ++shown;
            if (atTest) atTest();
            if (shown == characters) machine.keyboard.Push(Key);
        };
        RunScroller();
        frontEnd.onFrame = nullptr;
        ASSERT_EQ(shown, characters);
    }

    // Reads back the character just finished at columns 310-317 of the top
    // band row, with a font whose glyph g has g as its top row.
    uint8_t CodeJustShown() {
        uint8_t code = 0;
        for (uint16_t column = 0; column < 8; ++column) {
            code = static_cast<uint8_t>(code << 1 | (Pixel(310 + column, BandTop) != 0));
        }
        return code;
    }
};

std::string Characters(TextView text) { return std::string(text.Chars(), text.Length()); }

TEST_F(Scroller, DrawGlyphColumnTakesTheGlyphOfTheRightTable) {
    // Every glyph row of both tables distinct; one row of glyph 65 empty.
    auto byte = [](int table, int glyph, int row) {
        return glyph == 65 && row == 3 ? 0 : static_cast<uint8_t>(glyph * 37 + row * 11 + table * 101 + 1);
    };
    WriteGlyphs(TestLowFont, [&](int g, int r) { return byte(0, g, r); });
    WriteGlyphs(TestHighFont, [&](int g, int r) { return byte(1, g, r); });

    struct Case {
        uint8_t code;
        int table;
        int glyph;
    };
    const Case cases[] = {{0, 0, 0},     {1, 0, 1},   {65, 0, 65},   {127, 0, 127},
                          {128, 1, 0},   {129, 1, 1}, {200, 1, 72},  {255, 1, 127}};
    constexpr uint8_t Untouched = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        const uint16_t x = 100 + c.code / 4, top = 20 + c.code / 8, base = 40 + c.code / 2;
        for (uint16_t row = top - 1; row <= top + 8; ++row) {
            for (uint16_t column = x; column < x + 8; ++column) Pixel(column, row) = Untouched;
        }
        for (uint8_t column = 0; column < 8; ++column) DrawGlyphColumn(c.code, x + column, top, base, column);
        for (uint16_t row = 0; row < 8; ++row) {
            const uint8_t bits = byte(c.table, c.glyph, row);
            for (uint16_t column = 0; column < 8; ++column) {
                const bool set = bits & (0x80 >> column);
                EXPECT_EQ(Pixel(x + column, top + row), set ? base + row : Untouched)
                    << "row " << row << ", column " << column;
            }
        }
        for (uint16_t column = x; column < x + 8; ++column) {
            EXPECT_EQ(Pixel(column, top - 1), Untouched);
            EXPECT_EQ(Pixel(column, top + 8), Untouched);
        }
    }
}

// Characters follow each other in order, both texts in full, the first text
// again after the second's trailing spaces; the flags name the text shown.
TEST_F(Scroller, ShowsBothTextsInTurnCharacterByCharacter) {
    WriteGlyphs(TestLowFont, [](int g, int r) { return r == 0 ? g : 0; });
    ShowingFirst = 0;
    const std::string first = Characters(FirstText), second = Characters(SecondText);
    const std::string expected = first + second + first + second + first.substr(0, 1);

    std::string shown;
    std::string flags;
    RunFor(static_cast<int>(expected.size()), [&] {
        shown += static_cast<char>(CodeJustShown());
        flags += ShowingFirst ? '1' : '2';
    });

    EXPECT_EQ(shown, expected);
    const std::string firstFlags(first.size(), '1'), secondFlags(second.size(), '2');
    EXPECT_EQ(flags, firstFlags + secondFlags + firstFlags + secondFlags + "1");
}

TEST_F(Scroller, AlwaysStartsWithTheFirstCharacterOfTheFirstText) {
    WriteGlyphs(TestLowFont, [](int g, int r) { return r == 0 ? g : 0; });
    for (const uint8_t flag : {0, 1, 7}) {
        SCOPED_TRACE(testing::Message() << "flag " << int(flag));
        ShowingFirst = flag;
        while (!machine.keyboard.Buffer().empty()) machine.keyboard.Read();
        RunFor(1);
        EXPECT_EQ(CodeJustShown(), FirstText.chars[0]);
        EXPECT_EQ(ShowingFirst, 1);
    }
}

// The key ends the loop only after the character it came in, and stays.
TEST_F(Scroller, KeyEndsTheLoopAtTheEndOfItsCharacter) {
    struct Case {
        int keyAtFrame;  // 0: waiting before the loop starts
        uint64_t frames;
    };
    const Case cases[] = {{0, 8}, {1, 8}, {5, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key at frame " << c.keyAtFrame);
        while (!machine.keyboard.Buffer().empty()) machine.keyboard.Read();
        if (c.keyAtFrame == 0) machine.keyboard.Push(Key);
        const uint64_t testsBefore = machine.keyboard.Tests();
        const uint64_t shownBefore = machine.vga.FramesShown();
        uint64_t frames = 0;
        frontEnd.onFrame = [&](const pc::ShownFrame&, uint64_t) {
            if (static_cast<int>(++frames) == c.keyAtFrame) machine.keyboard.Push(Key);
        };
        RunScroller();
        frontEnd.onFrame = nullptr;
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(machine.vga.FramesShown() - shownBefore, c.frames);
        EXPECT_EQ(machine.keyboard.Tests() - testsBefore, c.frames / 8);
        ASSERT_EQ(machine.keyboard.Buffer().size(), 1u);
        EXPECT_EQ(machine.keyboard.Buffer().front(), Key);
    }
}

// After n characters of one glyph G over a band holding a pattern P: the old
// band has moved 8n columns left; the glyph columns drawn in frames 1..8n
// stand at 318 - 8n .. 317, their clear pixels holding what column 318 held
// before each draw (P at 318 in frame 1, the copy of column 319 after that);
// columns 318 and 319 hold P at 319; the rows around the band are untouched.
TEST_F(Scroller, BandMovesLeftAndColumn319SpreadsBehindTheText) {
    const uint8_t glyph[8] = {0x81, 0x42, 0x24, 0x18, 0x00, 0xFF, 0xA5, 0x5A};
    WriteGlyphs(TestLowFont, [&](int, int r) { return glyph[r]; });
    auto pattern = [](uint16_t x, uint16_t y) { return static_cast<uint8_t>((x * 7 + y * 3) % 97 + 1); };
    for (uint16_t y = BandTop - 1; y <= BandTop + BandRows; ++y) {
        for (uint16_t x = 0; x < 320; ++x) Pixel(x, y) = pattern(x, y);
    }

    bool firstFrameChecked = false;
    auto checkFirstFrame = [&] {
        if (firstFrameChecked) return;
        firstFrameChecked = true;
        for (uint16_t r = 0; r < BandRows; ++r) {
            EXPECT_EQ(Pixel(317, BandTop + r), glyph[r] & 0x80 ? BandColour + r : pattern(318, BandTop + r))
                << "first frame, row " << r;
        }
    };
    constexpr int Characters = 3;
    RunFor(Characters, {}, checkFirstFrame);
    EXPECT_TRUE(firstFrameChecked);

    constexpr uint16_t Frames = 8 * Characters;
    for (uint16_t r = 0; r < BandRows; ++r) {
        const uint16_t y = BandTop + r;
        SCOPED_TRACE(testing::Message() << "row " << y);
        for (uint16_t x = 0; x < 318 - Frames; ++x) ASSERT_EQ(Pixel(x, y), pattern(x + Frames, y)) << x;
        for (uint16_t frame = 1; frame <= Frames; ++frame) {
            const uint16_t x = 317 - Frames + frame;
            const bool set = glyph[r] & (0x80 >> ((frame - 1) % 8));
            const uint8_t behind = frame == 1 ? pattern(318, y) : pattern(319, y);
            EXPECT_EQ(Pixel(x, y), set ? BandColour + r : behind) << "column " << x;
        }
        EXPECT_EQ(Pixel(318, y), pattern(319, y));
        EXPECT_EQ(Pixel(319, y), pattern(319, y));
    }
    for (const uint16_t y : {BandTop - 1, BandTop + BandRows}) {
        for (uint16_t x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), pattern(x, y)) << "row " << y << ", column " << x;
    }
}

TEST_F(Scroller, MovesTheDotsOncePerFrame) {
    WriteGlyphs(TestLowFont, [](int, int) { return 0; });
    Dots[4] = {0, 3};  // 5 pixels a frame
    RunFor(2);
    EXPECT_EQ(Dots[4].x, 16 * 5);
    EXPECT_EQ(Pixel(16 * 5, 3), 21);
}

}  // namespace
