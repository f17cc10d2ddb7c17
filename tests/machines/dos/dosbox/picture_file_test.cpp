// dorvane.exe reading its picture from its own file under DOS.
#include <regex>
#include <string>

#include "dosbox_test.h"
#include "screen_dump.h"

namespace {

namespace fs = std::filesystem;
using PictureFile = DosBoxTest;

// The load image ends at byte 13005; less its 32-byte header, every code
// offset of the program lies below this.
constexpr unsigned ImageEnd = 13005 - 32;

// Started under another name, the intro finds no dorvane.exe to read its
// picture from: the run-time error report, exit code 2, the screen back in
// text mode and the vectors restored.
TEST_F(PictureFile, MissingFileEndsWithRuntimeError002InTextMode) {
    session.AddFile(dosProgram, "NOPIC/INTRO.EXE");
    session.Line("CD NOPIC");
    session.Line("STATE C:\\BEFORE.BIN");
    session.Line("INTRO.EXE >C:\\OUT.TXT");
    session.SaveExitCode("CODE.TXT");
    session.Line("STATE C:\\AFTER.BIN");
    ASSERT_TRUE(session.Run({.cycles = dosbox::FastCycles}));

    EXPECT_EQ(session.ExitCode("CODE.TXT"), 2);
    const std::string out = session.Text("OUT.TXT").value_or("");
    std::smatch location;
    ASSERT_TRUE(std::regex_match(out, location, std::regex("Runtime error 002 at ([0-9A-F]{4}):([0-9A-F]{4})\\.\r\n")))
        << out;
    EXPECT_EQ(location[1].str(), "0000") << "the segment, relative to the program's first";
    EXPECT_LT(std::stoul(location[2].str(), nullptr, 16), ImageEnd) << "the offset lies inside the program";
    EXPECT_TRUE(dosbox::LeftAsFound(session, "BEFORE.BIN", "AFTER.BIN"));
}

// A read-only dorvane.exe (0444, DOSBox run as an ordinary user, for whom a
// read/write open fails): the intro still shows its picture and ends with 0.
TEST_F(PictureFile, ReadOnlyFileStillShowsThePicture) {
    constexpr int Characters = 2;
    const fs::path file = session.folder / "DORVANE.EXE";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto size = fs::file_size(file);
    AddScreenDump(session, Characters);
    session.SaveExitCode("CODE.TXT");
    session.Line("echo x>>DORVANE.EXE");  // must fail, or the file was not read-only
    ASSERT_TRUE(session.Run({.cycles = dosbox::FastCycles, .unprivileged = true}));

    ASSERT_EQ(fs::file_size(file), size) << "DOSBox could write to the file";
    EXPECT_EQ(session.ExitCode("CODE.TXT"), 0);
    const auto screens = TakenScreens(session, Characters, dosProgram.parent_path());
    ASSERT_TRUE(screens) << "no screen or font from the DOS machine";
    EXPECT_EQ(ScreenDifferences(screens->dos, screens->host), "");
}

}  // namespace
