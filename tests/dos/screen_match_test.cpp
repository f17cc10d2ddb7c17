// dorvane.exe under DOSBox and the host program show the same screen.
#include <iterator>
#include <vector>

#include "dosbox_test.h"
#include "picture/intro_palette.h"
#include "screen_dump.h"

namespace {

using ScreenMatch = DosBoxTest;

// 40 characters are 320 frames: the first glyph column has crossed the whole
// band and left it. By then both screens agree, dots aside, and both hold
// the intro's palette. The host machine gets DOSBox's font, so that both
// draw the same glyphs.
TEST_F(ScreenMatch, AfterFortyCharactersBothProgramsShowTheSameScreen) {
    constexpr int Characters = 40;
    session.Line("GLYPHS GLYPHS.BIN");
    session.Line("DUMPAT " + std::to_string(Characters) + " DORVANE.EXE");
    session.SaveExitCode("CODE.TXT");
    ASSERT_TRUE(session.Run({.cycles = dosbox::FastCycles}));
    EXPECT_EQ(session.ExitCode("CODE.TXT"), 0);
    const auto dos = ParseScreenDump(session.Bytes("SCREEN.BIN").value_or(std::vector<uint8_t>{}));
    ASSERT_TRUE(dos) << "no screen from DUMPAT";

    const auto glyphs = session.Bytes("GLYPHS.BIN").value_or(std::vector<uint8_t>{});
    ASSERT_EQ(glyphs.size(), GlyphFileBytes);

    const ScreenDump host = HostScreenAtKeyTest(Characters, dosProgram.parent_path(), glyphs);
    EXPECT_EQ(ScreenDifferences(*dos, host), "");
    const std::vector<uint8_t> introPalette(std::begin(IntroPalette), std::end(IntroPalette));
    EXPECT_EQ(dos->colours, introPalette) << "DOS";
    EXPECT_EQ(host.colours, introPalette) << "host";
}

}  // namespace
