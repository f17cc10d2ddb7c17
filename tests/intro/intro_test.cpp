// The whole main sequence on the virtual PC, and the clock it seeds from.
#include "intro/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "intro/glyph_tables.h"
#include "support/host_machine.h"
#include "intro/load_picture.h"

namespace {

class Intro : public HostMachine {
protected:
    int Run() { return ExitCodeOf(RunIntro); }
};

TEST_F(Intro, AKeyEndsTheIntroWithExitCode0InTextModeAndTheKeyStillWaiting) {
    WriteFile("dorvane.exe", std::vector<uint8_t>(PictureOffset + 200));  // no picture in it
    machine.vga.SetMode(0x01);
    machine.keyboard.Push(pc::Keyboard::Space);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(machine.vga.Mode(), TextMode);
    EXPECT_GT(machine.vga.FramesShown(), 0u);
    EXPECT_EQ(machine.keyboard.Buffer().size(), 1u);
    EXPECT_EQ(machine.Output(), "");
    EXPECT_EQ(LowFont.segment, 0xFF00);
    EXPECT_EQ(LowFont.offset, 0x0A6E);
    EXPECT_EQ(Linear(HighFont), Linear(pc::HighGlyphs));
}

TEST_F(Intro, WithoutItsExecutableTheIntroEndsWithRunTimeError2) {
    machine.keyboard.Push(pc::Keyboard::Space);
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(machine.Output().rfind("Runtime error 002 at ", 0), 0u) << machine.Output();
    EXPECT_EQ(machine.vga.Mode(), TextMode);
    EXPECT_TRUE(machine.vga.RefreshEnabled());
}

struct SeedCase {
    double timeOfDay;  // seconds since midnight when the machine starts
    double after;      // machine time of the reading
    uint32_t seed;     // hour, minute, second, hundredths
};

TEST(ClockSeed, IsTheTimeOfDayAsDosGivesIt) {
    const SeedCase cases[] = {
        {0, 0, 0x00000000},
        {13 * 3600 + 45 * 60 + 30.25, 0, 0x0D2D1E19},
        {23 * 3600 + 59 * 60 + 59.5, 0.25, 0x173B3B4B},
        {23 * 3600 + 59 * 60 + 59.5, 0.75, 0x00000019},  // past midnight
    };
    for (const auto [timeOfDay, after, seed] : cases) {
        TestMachine machine(timeOfDay);
        pc::Attach(machine);
        machine.clock->SleepUntil(after);
        EXPECT_EQ(ReadClockSeed(), seed) << timeOfDay << " + " << after;
    }
}

}  // namespace
