// The screen primitives on the virtual PC: pixel addressing, the retrace
// wait, blanking and the colour-register block.
#include "intro/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/host_machine.h"
#include "intro/machine.h"

namespace {

using pc::Vga;

class Screen : public HostMachine {
protected:
    // Setting the mode also clears the frame buffer, so each test starts from a screen of zeros.
    Screen() { machine.vga.SetMode(GraphicsMode); }
    const uint8_t* Video() { return machine.memory.Video(); }
};

struct PixelCase {
    uint16_t x, y;
    uint16_t offset;
};

TEST_F(Screen, EachPixelIsOneByteAtRowTimes320PlusColumn) {
    // The offsets follow from the row and column: (5, 7) is 7 * 320 + 5 = 2245, and the last pixel
    // (319, 199) is 199 * 320 + 319 = 63999.
    const PixelCase cases[] = {{0, 0, 0}, {319, 0, 319}, {0, 1, 320}, {5, 7, 2245}, {319, 199, 63999}};
    for (const auto [x, y, offset] : cases) {
        SCOPED_TRACE(testing::Message() << "(" << x << "," << y << ")");
        // Clears the pixel of the case before. The count below expects a single nonzero byte on
        // the whole screen, which also catches a write to a second place.
        machine.vga.SetMode(GraphicsMode);
        PutPixel(x, y, 0x9C);
        EXPECT_EQ(Video()[offset], 0x9C);
        EXPECT_EQ(std::count(Video(), Video() + pc::Memory::VideoSize, 0), pc::Memory::VideoSize - 1);
    }
}

struct RetraceCase {
    const char* when;
    double start;    // machine time of the call
    uint64_t frame;  // the retrace it returns at
};

TEST_F(Screen, WaitRetraceReturnsAtTheBeginningOfTheNextRetrace) {
    const double quarter = Vga::RetraceLength / 4;
    // A call made at the first moment of a retrace or inside it does not return in that one but
    // waits for the next, so starting at retrace 3 gives 4. A quarter of a retrace is small enough
    // to stay close to the edge on either side.
    const RetraceCase cases[] = {
        {"at power-on", 0, 0},
        {"in the display", 3.5 * Vga::FramePeriod, 3},
        {"just before a retrace", Vga::RetraceBegins(3) - quarter, 3},
        {"as a retrace begins", Vga::RetraceBegins(3), 4},
        {"inside a retrace", Vga::RetraceBegins(3) + quarter, 4},
        {"as a retrace ends", Vga::RetraceEnds(3), 4},
    };
    for (const auto& [when, start, frame] : cases) {
        SCOPED_TRACE(when);
        // Each case needs its own machine with its clock at the start, because start is an
        // absolute machine time and some cases begin earlier than the one before ended.
        TestMachine fresh;
        pc::Attach(fresh);
        fresh.vga.SetMode(GraphicsMode);
        fresh.clock->SleepUntil(start);
        WaitRetrace();
        EXPECT_DOUBLE_EQ(fresh.clock->Now(), Vga::RetraceBegins(frame));
        // Frames count from 0, and those that passed while the clock slept are included, so
        // returning at retrace 3 means 4 frames shown.
        EXPECT_EQ(fresh.vga.FramesShown(), frame + 1);
    }
}

TEST_F(Screen, WaitRetraceReturnsOncePerRetrace) {
    // Calls made back to back must each take the following retrace: none is skipped, and none is
    // returned at twice.
    for (uint64_t frame = 0; frame < 100; ++frame) {
        WaitRetrace();
        ASSERT_DOUBLE_EQ(Now(), Vga::RetraceBegins(frame));
        ASSERT_EQ(machine.vga.FramesShown(), frame + 1);
    }
}

TEST_F(Screen, DrawingWhileTheDisplayIsOffShowsAtOnceWhenItComesBack) {
    constexpr uint8_t Red = 5;
    machine.vga.SetDac(Red, {63, 0, 0});
    PutPixel(10, 10, Red);
    DisplayOff();
    EXPECT_FALSE(machine.vga.RefreshEnabled());
    // LastShown changes only when a frame is shown, so a retrace has to pass before the blank
    // screen can be looked at. The same holds after DisplayOn below.
    WaitRetrace();
    const std::vector<uint8_t> blank = machine.vga.LastShown()->Rgb();
    EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](uint8_t level) { return level == 0; }));

    PutPixel(20, 30, Red);
    DisplayOn();
    EXPECT_TRUE(machine.vga.RefreshEnabled());
    WaitRetrace();
    const std::vector<uint8_t> shown = machine.vga.LastShown()->Rgb();
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{20, 30}}) {
        // Rgb holds three bytes for each pixel, so (20, 30) starts at (30 * 320 + 20) * 3 = 28860.
        // The register's top level 63 comes out as 255.
        const size_t at = (y * ScreenWidth + x) * 3;
        EXPECT_EQ((std::array{shown[at], shown[at + 1], shown[at + 2]}), (std::array<uint8_t, 3>{255, 0, 0}));
    }
}

TEST_F(Screen, SetDacBlockLoadsCountRegistersFromFirst) {
    constexpr std::array<uint8_t, 3> Kept = {1, 2, 3};
    std::array<uint8_t, 256 * 3> table{};
    // The remainder keeps the levels at 0 to 60, within the 63 a colour register can hold, and
    // makes neighbouring entries differ so that a shifted load shows.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i % 61);
    struct Block {
        uint16_t first, count;
    };
    // The blocks cover a load that stops short of register 255, one in the middle and the last
    // register alone.
    for (const auto [first, count] : {Block{0, 255}, Block{16, 3}, Block{255, 1}}) {
        SCOPED_TRACE(testing::Message() << "first " << first << " count " << count);
        for (int reg = 0; reg < 256; ++reg) machine.vga.SetDac(static_cast<uint8_t>(reg), Kept);
        SetDacBlock(first, count, table.data());
        for (int reg = 0; reg < 256; ++reg) {
            const bool loaded = reg >= first && reg < first + count;
            // The table is read from its start whatever the first register is: with first 16,
            // register 17 takes bytes 3 to 5. Below first the index is negative, but it is not
            // used there because loaded is false.
            const int entry = (reg - first) * 3;
            const std::array<uint8_t, 3> expected =
                loaded ? std::array{table[entry], table[entry + 1], table[entry + 2]} : Kept;
            ASSERT_EQ(machine.vga.Dac()[reg], expected) << "register " << reg;
        }
    }
}

struct CopyCase {
    const char* what;
    uint16_t target, source, count;
};

// CopyVideo moves one byte at a time, ascending, inside segment A000h:
// an overlap ahead of the source repeats the bytes, and offsets wrap at 64 KiB.
TEST_F(Screen, VideoCopyIsAscendingBytewiseInsideTheSegment) {
    // In the overlap case the target lies 3 bytes ahead, so bytes 1000 to 1002 repeat through the
    // whole run, which memmove would not do. With the target at 65530, six bytes reach the end of
    // the segment and the other 14 go to offsets 0 to 13.
    const CopyCase cases[] = {
        {"band shift, one to the left", 100, 101, 319},
        {"apart", 40000, 10, 500},
        {"overlap ahead of the source", 1003, 1000, 50},
        {"target wraps", 65530, 200, 20},
        {"source wraps", 300, 65530, 20},
    };
    for (const auto [what, target, source, count] : cases) {
        SCOPED_TRACE(what);
        uint8_t* segment = machine.memory.Video();
        // i * 7 alone would repeat every 256 bytes. Adding i / 251 makes bytes 256 apart differ,
        // so a copy from the wrong page is noticed.
        for (uint32_t i = 0; i < 0x10000; ++i) segment[i] = static_cast<uint8_t>(i * 7 + i / 251);
        std::vector<uint8_t> expected(segment, segment + 0x10000);
        // The sums are computed as int, so the casts back to 16 bits are what make the expected
        // offsets wrap. The whole segment is compared afterwards, and a write outside the target
        // fails as well.
        for (uint16_t i = 0; i < count; ++i)
            expected[static_cast<uint16_t>(target + i)] = expected[static_cast<uint16_t>(source + i)];
        CopyVideo(target, source, count);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), segment));
    }
}

}  // namespace
