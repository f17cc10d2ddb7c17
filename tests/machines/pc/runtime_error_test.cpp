// The I/O check of the file services: a failing call ends the program with
// the display on, text mode 3, the run-time error report and its number as
// exit code.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "intro/screen.h"
#include "support/host_machine.h"

namespace {

// The tests call the program's own file routines, which answer a failure by ending the program
// instead of returning an error. ExitCodeOf runs such a call and gives its exit code, after which
// the report is read from machine.Output() and the screen state from machine.vga. The output
// accumulates, so a test notes its length before a call and looks only at what follows. Text
// builds the name argument; the name must fit into `chars` and its length into one byte.
ScrollText Text(const std::string& name) {
    ScrollText text{};
    text.length = static_cast<uint8_t>(name.size());
    std::memcpy(text.chars, name.data(), name.size());
    return text;
}

class RunTimeError : public HostMachine {
protected:
    RunTimeError() {
        WriteFile("short.bin", {1, 2, 3});
        std::filesystem::create_directory(folder / "folder");
        // Graphics mode with refresh off is the opposite of what a failure must leave behind, so
        // both changes can be seen.
        machine.vga.SetMode(GraphicsMode);
        machine.vga.SetRefresh(false);  // as LoadPicture leaves it
    }
};

// `number` is expected twice: as the exit code and, in three digits, in the report.
struct FailureCase {
    const char* what;
    std::function<void()> call;
    int number;
};

TEST_F(RunTimeError, AFailingFileCallReportsItsNumberInTextModeWithTheDisplayOn) {
    const FailureCase cases[] = {
        {"missing file", [] { DosFile f; OpenFile(f, Text("dorvane.exe")); }, 2},
        {"missing folder", [] { DosFile f; OpenFile(f, Text("gone\\dorvane.exe")); }, 3},
        {"folder", [] { DosFile f; OpenFile(f, Text("folder")); }, 5},
        {"short exact read", [] {
             DosFile f;
             OpenFile(f, Text("short.bin"));
             uint8_t buffer[4];
             // The file holds 3 bytes and 4 are asked for. An exact read treats that as a failure,
             // while ReadBlock would return 3.
             ReadExact(f, buffer, sizeof buffer);
         }, 100},
        {"closed handle", [] { DosFile f{7}; CloseFile(f); }, 6},
    };
    for (const auto& [what, call, number] : cases) {
        SCOPED_TRACE(what);
        const size_t before = machine.Output().size();
        // The case before left text mode and refresh on, so the starting state is set up anew.
        machine.vga.SetMode(GraphicsMode);
        machine.vga.SetRefresh(false);
        EXPECT_EQ(ExitCodeOf(call), number);
        char digits[4];
        // Three digits and the terminator fill the array: 2 becomes "002".
        std::snprintf(digits, sizeof digits, "%03d", number);
        const std::string report = machine.Output().substr(before);
        // The match covers the whole new output, so a second report or stray text would fail it.
        // The address may be any, as long as it has the form of two four-digit hexadecimal
        // numbers.
        EXPECT_TRUE(std::regex_match(report, std::regex(std::string("Runtime error ") + digits +
                                                        " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
            << report;
        EXPECT_EQ(machine.vga.Mode(), TextMode);
        EXPECT_TRUE(machine.vga.RefreshEnabled());
    }
}

TEST_F(RunTimeError, ReadsThatSucceedReportNothing) {
    DosFile file;
    OpenFile(file, Text("SHORT.BIN"));
    uint8_t buffer[8] = {};
    ReadExact(file, buffer, 2);
    // Two of the three bytes are read, so a request for 8 gets the last one, which lands at the
    // start of the buffer.
    EXPECT_EQ(ReadBlock(file, buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(FileSize(file), 3u);
    SeekFile(file, 0);
    EXPECT_EQ(ReadBlock(file, buffer, sizeof buffer), 3);
    CloseFile(file);
    EXPECT_EQ(machine.Output(), "");
    EXPECT_EQ(machine.vga.Mode(), GraphicsMode) << "nothing undone";
}

TEST_F(RunTimeError, TheLocationNamesTheCallThatFailed) {
    auto location = [&](int callSite) {
        const size_t before = machine.Output().size();
        DosFile file;
        ExitCodeOf([&] {
            // The two calls are alike on purpose and must stay separate statements: only their
            // place in the code differs, and that is what the reported location has to show.
            if (callSite == 0) OpenFile(file, Text("missing"));
            if (callSite == 1) OpenFile(file, Text("missing"));
        });
        // A missing file gives error 2, so the text before the address has a fixed length and can
        // be skipped.
        return machine.Output().substr(before + std::strlen("Runtime error 002 at "));
    };
    // The same call fails twice at the same location, so the difference below comes from the call
    // site and not from the order of the runs.
    EXPECT_EQ(location(0), location(0));
    EXPECT_NE(location(0), location(1));
}

}  // namespace
