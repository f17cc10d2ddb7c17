// dorvane.exe's run-time library, run on an emulated real-mode PC with a DOS
// and BIOS of the test's own: exits, Ctrl-Break, Ctrl-C, divide error,
// failing and critically failing file calls, and the 19 vectors afterwards.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/elf_symbols.h"
#include "support/fake_dos.h"

namespace {

using real_mode::FakeDos;
using real_mode::KeyTestEvent;
using real_mode::OpenOutcome;

constexpr uint8_t FailTheCall = 3;

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Address and size of a function of the linked program, from its symbols.
elf_symbols::Symbol FindSymbol(const std::string& demangledPrefix) {
    return elf_symbols::FindSymbol(DOS_PROGRAM_ELF, demangledPrefix);
}

struct Scenario {
    const char* name;
    FakeDos::Behaviour dos;
    int exitCode;
    const char* report;  // the run-time error report before the location, or the whole output
    bool keyLeft;
    bool textModeAtEnd;  // only Ctrl-C leaves the screen as it is
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const Scenario Scenarios[] = {
    {"NormalRun", {OpenOutcome::Found, KeyTestEvent::None, true}, 0, "", true, true},
    {"CtrlBreak", {OpenOutcome::Found, KeyTestEvent::CtrlBreak, false}, 255, "^C\r\n", false, true},
    {"CtrlC", {OpenOutcome::Found, KeyTestEvent::CtrlC, false}, 255, "", false, false},
    {"DivideError", {OpenOutcome::Found, KeyTestEvent::DivideError, false}, 200, "Runtime error 200 at ", false, true},
    {"MissingPicture", {OpenOutcome::Missing, KeyTestEvent::None, true}, 2, "Runtime error 002 at ", true, true},
    {"CriticalError", {OpenOutcome::CriticalError, KeyTestEvent::None, true}, 152, "Runtime error 152 at ", true, true},
};
std::string Hex4(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

class DosRuntime : public testing::TestWithParam<Scenario> {};

TEST_P(DosRuntime, EndsWithTheRightCodeReportAndVectors) {
    const Scenario& scenario = GetParam();
    FakeDos machine(ReadFile(DOS_PROGRAM), scenario.dos);
    machine.Run();

    ASSERT_TRUE(machine.exitCode.has_value()) << "the program did not exit";
    EXPECT_EQ(*machine.exitCode, scenario.exitCode);
    EXPECT_EQ(machine.vectorsAfter, machine.vectorsBefore) << "interrupt vectors not restored";
    EXPECT_EQ(machine.keys.empty(), !scenario.keyLeft);
    EXPECT_EQ(machine.openAccess, 0) << "the picture is opened read-only";
    ASSERT_FALSE(machine.videoCalls.empty());
    EXPECT_EQ(machine.videoCalls.back().ax == 0x0003, scenario.textModeAtEnd) << "text mode 3 at the end";

    const std::string report = scenario.report;
    if (!report.starts_with("Runtime error")) {
        EXPECT_EQ(machine.output, report);
        return;
    }
    // Display on, then text mode 3, both before the report.
    ASSERT_GE(machine.videoCalls.size(), 2u);
    const real_mode::VideoCall displayOn = machine.videoCalls.end()[-2];
    EXPECT_EQ(displayOn.ax, 0x1200);
    EXPECT_EQ(displayOn.bx & 0xFF, 0x36);
    EXPECT_EQ(displayOn.outputBefore, 0u);
    EXPECT_EQ(machine.videoCalls.back().outputBefore, 0u);

    ASSERT_EQ(machine.output.size(), report.size() + 12) << machine.output;
    EXPECT_EQ(machine.output.substr(0, report.size() + 5), report + "0000:");
    EXPECT_EQ(machine.output.substr(report.size() + 9), ".\r\n");
    const uint16_t at = static_cast<uint16_t>(std::stoul(machine.output.substr(report.size() + 5, 4), nullptr, 16));
    if (machine.injectedAt) {
        EXPECT_EQ(Hex4(at), Hex4(*machine.injectedAt)) << "the faulting location";
        return;
    }
    // The location is where LoadPicture's call of OpenFile returns to.
    const elf_symbols::Symbol caller = FindSymbol("LoadPicture(");
    const elf_symbols::Symbol called = FindSymbol("OpenFile(");
    ASSERT_NE(caller.size, 0u);
    EXPECT_GE(at, caller.address);
    EXPECT_LT(at, caller.address + caller.size);
    ASSERT_EQ(machine.ImageByte(at - 6), 0x66);  // calll rel32
    ASSERT_EQ(machine.ImageByte(at - 5), 0xE8);
    const uint32_t relative = machine.ImageByte(at - 4) | machine.ImageByte(at - 3) << 8 |
                              machine.ImageByte(at - 2) << 16 | uint32_t{machine.ImageByte(at - 1)} << 24;
    EXPECT_EQ(Hex4(at + relative), Hex4(called.address));
    if (scenario.dos.open == OpenOutcome::CriticalError) {
        EXPECT_EQ(machine.criticalErrorAction, FailTheCall) << "the handler must fail the call, never prompt";
    }
}

INSTANTIATE_TEST_SUITE_P(Exits, DosRuntime, testing::ValuesIn(Scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
