// The I/O check of the file services: a failing call ends the program with
// the display on, text mode 3, the run-time error report and its number as
// exit code; Ctrl-C and the termination signals.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "support/host_machine.h"
#include "machines/pc/ctrl_c.h"
#include "machines/pc/signals.h"
#include "intro/screen.h"

namespace {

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
        machine.vga.SetMode(GraphicsMode);
        machine.vga.refreshEnabled = false;  // as LoadPicture leaves it
    }
};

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
             ReadExact(f, buffer, sizeof buffer);
         }, 100},
        {"closed handle", [] { DosFile f{7}; CloseFile(f); }, 6},
    };
    for (const auto& [what, call, number] : cases) {
        SCOPED_TRACE(what);
        machine.output.clear();
        machine.vga.SetMode(GraphicsMode);
        machine.vga.refreshEnabled = false;
        EXPECT_EQ(ExitCodeOf(call), number);
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", number);
        EXPECT_TRUE(std::regex_match(machine.output, std::regex(std::string("Runtime error ") + digits +
                                                                " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
            << machine.output;
        EXPECT_EQ(machine.vga.mode, TextMode);
        EXPECT_TRUE(machine.vga.refreshEnabled);
    }
}

TEST_F(RunTimeError, ReadsThatSucceedReportNothing) {
    DosFile file;
    OpenFile(file, Text("SHORT.BIN"));
    uint8_t buffer[8] = {};
    ReadExact(file, buffer, 2);
    EXPECT_EQ(ReadBlock(file, buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(FileSize(file), 3u);
    SeekFile(file, 0);
    EXPECT_EQ(ReadBlock(file, buffer, sizeof buffer), 3);
    CloseFile(file);
    EXPECT_EQ(machine.output, "");
    EXPECT_EQ(machine.vga.mode, GraphicsMode) << "nothing undone";
}

TEST_F(RunTimeError, TheLocationNamesTheCallThatFailed) {
    auto location = [&](int callSite) {
        machine.output.clear();
        DosFile file;
        ExitCodeOf([&] {
            if (callSite == 0) OpenFile(file, Text("missing"));
            if (callSite == 1) OpenFile(file, Text("missing"));
        });
        return machine.output.substr(std::strlen("Runtime error 002 at "));
    };
    EXPECT_EQ(location(0), location(0));
    EXPECT_NE(location(0), location(1));
}

TEST_F(RunTimeError, CtrlCEndsTheProgramAtTheNextRetraceWaitOrKeyTestWithoutAMessage) {
    const FailureCase cases[] = {{"retrace wait", [] { WaitRetrace(); }, host::CtrlCExitCode},
                                 {"key test", [] { KeyWaiting(); }, host::CtrlCExitCode}};
    host::InstallCtrlCHandler();
    for (const auto& [what, call, number] : cases) {
        SCOPED_TRACE(what);
        std::raise(SIGINT);
        EXPECT_EQ(ExitCodeOf(call), number);
        host::ForgetCtrlC();
        EXPECT_EQ(ExitCodeOf(call), -1) << "only once pressed";
    }
    EXPECT_EQ(machine.output, "");
    std::signal(SIGINT, SIG_DFL);
}

TEST_F(RunTimeError, ATerminationSignalEndsTheProgramAtTheNextRetraceWaitOrKeyTestWith128PlusItsNumber) {
    const std::function<void()> calls[] = {[] { WaitRetrace(); }, [] { KeyWaiting(); }};
    host::InstallSignalHandlers();
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        for (const auto& call : calls) {
            SCOPED_TRACE(signal);
            std::raise(signal);
            std::raise(SIGINT);
            EXPECT_EQ(ExitCodeOf(call), host::SignalExitBase + signal) << "before Ctrl-C's 255";
            host::ForgetTerminationSignal();
            EXPECT_EQ(ExitCodeOf(call), host::CtrlCExitCode);
            host::ForgetCtrlC();
            EXPECT_EQ(ExitCodeOf(call), -1);
        }
    }
    EXPECT_EQ(machine.output, "");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        std::signal(signal, SIG_DFL);
}

}  // namespace
