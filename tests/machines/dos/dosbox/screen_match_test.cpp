// dorvane.exe under DOSBox and the host program show the same screen.
#include "dosbox_test.h"
#include "screen_dump.h"

namespace {

using ScreenMatch = DosBoxTest;

// 40 characters are 320 frames: the first glyph column has crossed the whole
// band and left it. By then both screens agree, dots aside, and both hold
// the intro's palette. The host machine gets DOSBox's font, so that both
// draw the same glyphs.
TEST_F(ScreenMatch, AfterFortyCharactersBothProgramsShowTheSameScreen) {
    constexpr int Characters = 40;
    AddScreenDump(session, Characters);
    session.SaveExitCode("CODE.TXT");
    ASSERT_TRUE(session.Run({.cycles = dosbox::FastCycles}));

    EXPECT_EQ(session.ExitCode("CODE.TXT"), 0);
    const auto screens = TakenScreens(session, Characters, dosProgram.parent_path());
    ASSERT_TRUE(screens) << "no screen or font from the DOS machine";
    EXPECT_EQ(ScreenDifferences(screens->dos, screens->host), "");
    EXPECT_EQ(PaletteDifferences(screens->dos.colours), "") << "DOS";
    EXPECT_EQ(PaletteDifferences(screens->host.colours), "") << "host";
}

}  // namespace
