// The virtual VGA: the colour registers through their ports, the retrace
// signal, mode sets and the frames it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/host_machine.h"

namespace {

using pc::Vga;
using Rgb = std::array<uint8_t, 3>;

// The tests treat the VGA as a program would, through ports on the bus and bytes in video memory,
// and check the outcome in machine.vga. Time is the machine's own: a status read can move it on to
// the next retrace edge, so polling loops end and Now() can be compared with computed retrace
// times. In graphics mode a retrace shows a frame, so tests change memory or colours first, wait
// for a retrace and then look at the frame. A frame also tells what changed since the one before,
// which makes the order of steps matter.
constexpr uint16_t DacReadIndex = vga::DacReadIndexPort;
constexpr uint16_t DacWriteIndex = vga::DacWriteIndexPort;
constexpr uint16_t DacData = vga::DacDataPort;

class VgaPorts : public HostMachine {
protected:
    pc::IoBus& bus = machine.bus;
};

TEST_F(VgaPorts, DacIndexAdvancesAfterEveryThirdDataWrite) {
    // A known background shows which levels stay untouched. The counter is an int because a
    // uint8_t could never reach 256.
    for (int reg = 0; reg < 256; ++reg) machine.vga.SetDac(static_cast<uint8_t>(reg), {9, 9, 9});
    bus.Out(DacWriteIndex, 254);
    // Seven bytes from register 254: three fill it, three fill 255, and the last sets only the red
    // of register 0.
    for (uint8_t value = 1; value <= 7; ++value) bus.Out(DacData, value);
    EXPECT_EQ(machine.vga.Dac()[254], (Rgb{1, 2, 3}));
    EXPECT_EQ(machine.vga.Dac()[255], (Rgb{4, 5, 6}));
    EXPECT_EQ(machine.vga.Dac()[0], (Rgb{7, 9, 9})) << "the index wraps from 255 to 0";
    EXPECT_EQ(machine.vga.Dac()[1], (Rgb{9, 9, 9}));
    // Still 0: the index moves on only after the third level, and register 0 has received one.
    EXPECT_EQ(bus.In(DacWriteIndex), 0);

    bus.Out(DacWriteIndex, 0);  // a new index starts again with red
    // Without the restart this byte would be the green level, giving {7, 63, 9}. 0xFF keeps its
    // low six bits, 63.
    bus.Out(DacData, 0xFF);
    EXPECT_EQ(machine.vga.Dac()[0], (Rgb{63, 9, 9})) << "levels keep their low 6 bits";
}

TEST_F(VgaPorts, DacReadsAdvanceLikeWrites) {
    machine.vga.SetDac(10, {1, 2, 3});
    machine.vga.SetDac(11, {4, 5, 6});
    bus.Out(DacReadIndex, 10);
    std::vector<uint8_t> read;
    for (int i = 0; i < 6; ++i) read.push_back(bus.In(DacData));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(VgaPorts, StatusReadsThatWouldSeeNoChangeWaitForTheNextEdge) {
    struct Read {
        uint8_t bit;
        double time;  // the machine's time after the read
    };
    // No time passes between these reads, so from the second on each would repeat the last answer.
    // The clock jumps to the next edge instead, and the bit alternates.
    const Read expected[] = {
        {0, 0},
        {vga::RetraceBit, Vga::RetraceBegins(0)},
        {0, Vga::RetraceEnds(0)},
        {vga::RetraceBit, Vga::RetraceBegins(1)},
    };
    for (const auto [bit, time] : expected) {
        EXPECT_EQ(bus.In(vga::InputStatusPort) & vga::RetraceBit, bit);
        EXPECT_DOUBLE_EQ(Now(), time);
    }
    // The last read also saw the bit set, but time has passed since then, so this one must answer
    // for the present moment without moving the clock.
    machine.clock->SleepUntil(Vga::RetraceBegins(5) + Vga::RetraceLength / 2);
    EXPECT_EQ(bus.In(vga::InputStatusPort) & vga::RetraceBit, vga::RetraceBit) << "a read after time passed sees the present";
    EXPECT_DOUBLE_EQ(Now(), Vga::RetraceBegins(5) + Vga::RetraceLength / 2);
}

TEST_F(VgaPorts, ModeSetClearsTheScreen) {
    struct ModeCase {
        uint8_t mode;
        uint32_t base, size;
        // In text mode the two bytes are a cell's character and its attribute: a space in light
        // grey on black.
        std::array<uint8_t, 2> fill;  // what every two bytes hold afterwards
    };
    const ModeCase cases[] = {{GraphicsMode, pc::Memory::VideoBase, pc::Memory::VideoSize, {0, 0}},
                              {TextMode, pc::Memory::TextBase, pc::Memory::TextSize, {' ', 0x07}}};
    for (const auto& [mode, base, size, fill] : cases) {
        SCOPED_TRACE(int(mode));
        // 0x5A occurs in neither fill, so a byte that the mode set skipped would show.
        for (uint32_t i = 0; i < size; ++i) machine.memory.Byte(base + i) = 0x5A;
        machine.vga.SetMode(mode);
        EXPECT_EQ(machine.vga.Mode(), mode);
        for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(machine.memory.Byte(base + i), fill[i % 2]) << i;
    }
}

TEST_F(VgaPorts, RetracesInMode13hPresentTheScreenThroughTheDac) {
    std::vector<std::vector<uint8_t>> frames;  // what the machine hands to its front end
    std::vector<uint64_t> counted;
    frontEnd.onFrame = [&](const pc::ShownFrame& frame, uint64_t framesShown) {
        frames.push_back(frame.Rgb());
        counted.push_back(framesShown);
    };
    const uint8_t levels[] = {0, 1, 32, 62, 63};
    // The 6-bit levels stretched to 8 bits so that 63 reaches 255: 32 becomes 130, as 32 * 255 /
    // 63 is about 129.5. Multiplying by 4 would give only 128, and 252 at the top.
    const uint8_t intensities[] = {0, 4, 130, 251, 255};
    for (uint8_t i = 0; i < std::size(levels); ++i) {
        // Blue runs through the levels backwards and green stays 0, so swapped channels would
        // show: colour 1 must come out as 4, 0, 251.
        machine.vga.SetDac(i, {levels[i], 0, levels[std::size(levels) - 1 - i]});
    }

    auto waitRetrace = [&] {
        // A retrace already under way is left first. Otherwise a second call in a row would return
        // at once, within the same retrace and with no new frame.
        while (bus.In(vga::InputStatusPort) & vga::RetraceBit) {
        }
        while (!(bus.In(vga::InputStatusPort) & vga::RetraceBit)) {
        }
    };
    waitRetrace();  // text mode: nothing is shown
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(machine.vga.FramesShown(), 0u);

    machine.vga.SetMode(GraphicsMode);
    // This has to follow the mode set, which clears video memory. Pixel i gets colour i.
    for (uint8_t i = 0; i < std::size(levels); ++i) machine.memory.Video()[i] = i;
    waitRetrace();
    waitRetrace();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(counted, (std::vector<uint64_t>{1, 2}));
    const std::vector<uint8_t>& frame = frames.back();
    EXPECT_EQ(frame, machine.vga.LastShown()->Rgb());
    for (size_t i = 0; i < std::size(levels); ++i) {
        EXPECT_EQ(frame[i * 3], intensities[i]);
        EXPECT_EQ(frame[i * 3 + 1], 0);
        EXPECT_EQ(frame[i * 3 + 2], intensities[std::size(levels) - 1 - i]);
    }
}

using ChangedRun = pc::ShownFrame::Run;

class ShownFrames : public VgaPorts {
protected:
    ShownFrames() {
        machine.vga.SetMode(GraphicsMode);
        // The opening frame is used up here, so later frames report only what a test changes. It
        // also means that Shown() has a frame to return from the start.
        WaitRetrace();  // the first frame: every row whole
    }
    void WaitRetrace() {
        while (bus.In(vga::InputStatusPort) & vga::RetraceBit) {
        }
        while (!(bus.In(vga::InputStatusPort) & vga::RetraceBit)) {
        }
    }
    // Rows follow one another in memory: with 320 pixels a row, x 5 in row 10 is byte 3205.
    void Put(uint16_t x, uint16_t y, uint8_t colour) { machine.memory.Video()[y * vga::ScreenWidth + x] = colour; }
    const pc::ShownFrame& Shown() const { return *machine.vga.LastShown(); }
};

TEST_F(ShownFrames, TheFirstFrameIsNewEverywhere) {
    ASSERT_EQ(Shown().changed.size(), size_t{vga::ScreenHeight});
    for (uint16_t y = 0; y < vga::ScreenHeight; ++y) EXPECT_EQ(Shown().changed[y], (ChangedRun{y, 0, vga::ScreenWidth}));
    EXPECT_TRUE(Shown().coloursChanged);
}

struct ChangeCase {
    const char* what;
    std::vector<std::array<uint16_t, 3>> puts;  // x, y, colour
    // A run is the row, the first changed column and the column after the last: pixel 5 of row 10
    // is {10, 5, 6}.
    std::vector<ChangedRun> runs;
};

TEST_F(ShownFrames, EachFrameSaysWhichPixelsDifferFromTheOneBefore) {
    // The cases build on each other, as the screen is not cleared between them. The third repeats
    // the second's pixel and so changes nothing, and the one with pixels 100 apart needs colour 2
    // because pixel 100 of row 7 already holds 1. Nearby changes share a run that includes the
    // unchanged pixels between them: 100 and 109 give 100 to 110.
    const ChangeCase cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{5, 10, 3}}, {{10, 5, 6}}},
        {"the same colour again is no change", {{5, 10, 3}}, {}},
        {"first and last column", {{0, 0, 1}, {319, 0, 1}}, {{0, 0, 1}, {0, 319, 320}}},
        {"two pixels 8 apart: one run", {{100, 7, 1}, {109, 7, 1}}, {{7, 100, 110}}},
        {"two pixels 50 apart: one run", {{100, 8, 1}, {150, 8, 1}}, {{8, 100, 151}}},
        {"two pixels 100 apart: two runs", {{100, 7, 2}, {200, 7, 2}}, {{7, 100, 101}, {7, 200, 201}}},
        {"rows in order", {{40, 199, 9}, {41, 3, 9}}, {{3, 41, 42}, {199, 40, 41}}},
    };
    for (const auto& [what, puts, runs] : cases) {
        SCOPED_TRACE(what);
        for (const auto [x, y, colour] : puts) Put(x, y, uint8_t(colour));
        WaitRetrace();
        EXPECT_EQ(Shown().changed, runs);
        EXPECT_FALSE(Shown().coloursChanged);
        EXPECT_TRUE(std::equal(Shown().pixels.begin(), Shown().pixels.end(), machine.memory.Video()))
            << "the frame holds all of video memory";
    }
    // Row 150 is still all 0, and x | 1 cut to 8 bits is never 0, so every pixel of the row
    // changes.
    for (uint16_t x = 0; x < vga::ScreenWidth; ++x) Put(x, 150, uint8_t(x | 1));
    WaitRetrace();
    EXPECT_EQ(Shown().changed, (std::vector<ChangedRun>{{150, 0, vga::ScreenWidth}})) << "a whole row";
}

TEST_F(ShownFrames, ColoursAndRefreshCountAsChanges) {
    machine.vga.SetDac(7, {1, 2, 3});
    WaitRetrace();
    EXPECT_TRUE(Shown().coloursChanged) << "a colour register";
    // The flag belongs to one frame: with no further change, the next one clears it.
    WaitRetrace();
    EXPECT_FALSE(Shown().coloursChanged);
    // No register changes here; switching refresh off alters the colours shown all the same.
    machine.vga.SetRefresh(false);
    WaitRetrace();
    EXPECT_TRUE(Shown().coloursChanged) << "refresh off";
}

TEST_F(ShownFrames, CarryTheTimeTheirRetraceBegan) {
    WaitRetrace();
    // The fixture's own wait used up retrace 0.
    EXPECT_DOUBLE_EQ(Shown().time, Vga::RetraceBegins(1));
    // The clock stops inside retrace 6. WaitRetrace lets that one end, so the frame it returns
    // with belongs to retrace 7.
    machine.clock->SleepUntil(Vga::RetraceBegins(6) + Vga::RetraceLength / 2);  // late: retraces missed
    WaitRetrace();
    EXPECT_DOUBLE_EQ(Shown().time, Vga::RetraceBegins(7));
}

TEST_F(VgaPorts, AnotherRefreshRateMovesEveryRetrace) {
    constexpr double Hertz = 60;
    // Set at time 0, before any status read, so that whole periods of the new length count from
    // there.
    machine.vga.SetRefreshRate(Hertz);
    EXPECT_DOUBLE_EQ(machine.vga.FramePeriodNow(), 1 / Hertz);
    for (uint64_t n = 0; n < 3; ++n) {
        while (!(bus.In(vga::InputStatusPort) & vga::RetraceBit)) {
        }
        EXPECT_DOUBLE_EQ(Now(), Vga::RetraceBegins(n, 1 / Hertz));
        // A second check that does not rely on RetraceBegins: the retrace fills the last 2/449 of
        // each period, so at 60 Hz the first runs from about 16.592 to 16.667 ms. The tolerance
        // allows for rounding in the different order of calculation.
        EXPECT_NEAR(Now(), (n + 1) / Hertz - 2.0 / 449 / Hertz, 1e-12);
        while (bus.In(vga::InputStatusPort) & vga::RetraceBit) {
        }
        EXPECT_DOUBLE_EQ(Now(), (n + 1) / Hertz);
    }
}

}  // namespace
