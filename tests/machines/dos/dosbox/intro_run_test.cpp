// How dorvane.exe ends under DOS, and what it leaves behind.
#include <string>

#include "dosbox_test.h"

namespace {

using IntroRun = DosBoxTest;

// A key typed before the run: the intro ends with exit code 0 and nothing on
// standard output, the key is still waiting, the screen is in text mode 3
// whatever mode was set before, and the interrupt vectors are as they were.
TEST_F(IntroRun, EndsOnAWaitingKeyAndLeavesTheMachineAsItFoundIt) {
    constexpr int ModesBefore[] = {0x13, 0x01};
    for (int mode : ModesBefore) {
        const std::string run = std::to_string(mode);
        session.Line("SETMODE " + run);
        session.Line("STATE BEFORE" + run + ".BIN");
        session.Line("PUTKEY");
        session.Line("DORVANE.EXE >OUT" + run + ".TXT");
        session.SaveExitCode("CODE" + run + ".TXT");
        session.Line("STATE AFTER" + run + ".BIN");
        session.Line("KEYCOUNT");
        session.SaveExitCode("KEYS" + run + ".TXT");
    }
    ASSERT_TRUE(session.Run({.cycles = dosbox::DefaultCycles}));

    for (int mode : ModesBefore) {
        const std::string run = std::to_string(mode);
        SCOPED_TRACE("video mode before the run: " + run);
        EXPECT_EQ(session.ExitCode("CODE" + run + ".TXT"), 0);
        EXPECT_EQ(session.Text("OUT" + run + ".TXT"), "");
        EXPECT_EQ(session.ExitCode("KEYS" + run + ".TXT"), 1) << "keys waiting after the run";
        const auto before = session.State("BEFORE" + run + ".BIN");
        ASSERT_TRUE(before);
        EXPECT_EQ(before->videoMode, mode);
        EXPECT_TRUE(dosbox::LeftAsFound(session, "BEFORE" + run + ".BIN", "AFTER" + run + ".BIN"));
    }
}

// Ctrl-Break during the frame loop, as the BIOS delivers it: "^C" on standard
// output, an empty keyboard buffer, exit code 255 and the vectors restored.
TEST_F(IntroRun, CtrlBreakEndsWithCaretCAndExitCode255) {
    session.Line("STATE BEFORE.BIN");
    session.Line("BREAKAT 3 DORVANE.EXE >OUT.TXT");
    session.SaveExitCode("CODE.TXT");
    session.Line("STATE AFTER.BIN");
    session.Line("KEYCOUNT");
    session.SaveExitCode("KEYS.TXT");
    ASSERT_TRUE(session.Run({.cycles = dosbox::FastCycles}));

    EXPECT_EQ(session.Text("OUT.TXT"), "^C\r\n");
    EXPECT_EQ(session.ExitCode("CODE.TXT"), 255);
    EXPECT_EQ(session.ExitCode("KEYS.TXT"), 0) << "keys waiting after the run";
    EXPECT_TRUE(dosbox::LeftAsFound(session, "BEFORE.BIN", "AFTER.BIN"));
}

}  // namespace
