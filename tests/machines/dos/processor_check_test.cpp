// The DOS program's processor check, run on an emulated x86 in real mode.
// Each processor generation is modelled by what it does to FLAGS bits 12-15:
// forced to 1 on an 8086/80186, forced to 0 on an 80286 in real mode, free on
// a 386.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/real_mode_pc.h"

namespace {

using real_mode::Linear;

constexpr uint16_t Segment = 0x1000;
constexpr uint16_t ReturnOffset = 0xFF00;
constexpr uint16_t StackTop = 0xFFFE;

struct Processor {
    const char* name;
    uint16_t flagsForcedOn;
    uint16_t flagsForcedOff;
    bool accepted;
};

void PrintTo(const Processor& processor, std::ostream* out) { *out << processor.name; }

const Processor Processors[] = {
    {"8086", 0xF000, 0, false},
    {"80286", 0, 0xF000, false},
    {"80386", 0, 0, true},
};

std::vector<uint8_t> CheckImage() {
    std::ifstream in(PROCESSOR_CHECK_IMAGE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Outcome {
    bool returned = false;
    std::optional<int> exitCode;
    std::string output;
    uint16_t flags = 0;
};

// Runs the check as a near call with CS = DS = SS and interrupts enabled.
Outcome RunCheck(const Processor& processor) {
    real_mode::Pc pc;
    const std::vector<uint8_t> image = CheckImage();
    EXPECT_FALSE(image.empty());
    pc.Write(Linear(Segment, 0), image);
    for (uc_x86_reg segment : {UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) pc.SetReg(segment, Segment);
    pc.SetReg(UC_X86_REG_SP, StackTop);
    pc.Push(ReturnOffset);
    pc.SetReg(UC_X86_REG_FLAGS, real_mode::InterruptFlag | 0x0002);

    Outcome outcome;
    pc.beforeInstruction = [&] {
        const uint32_t flags = pc.Reg(UC_X86_REG_FLAGS);
        pc.SetReg(UC_X86_REG_FLAGS, (flags | processor.flagsForcedOn) & ~uint32_t{processor.flagsForcedOff});
    };
    // DOS: AH=09h writes DS:DX up to '$', AH=4Ch ends the program.
    pc.onFirmwareCall = [&](uint8_t number) {
        const uint32_t ax = pc.Reg(UC_X86_REG_AX);
        if (number == 0x21 && ax >> 8 == 0x09) {
            outcome.output += pc.String(Linear(pc.Reg(UC_X86_REG_DS), pc.Reg(UC_X86_REG_DX)), '$');
        } else if (number == 0x21 && ax >> 8 == 0x4C) {
            outcome.exitCode = ax & 0xFF;
            pc.Stop();
        } else {
            ADD_FAILURE() << "interrupt " << int{number} << " AX=" << ax;
            pc.Stop();
        }
    };
    EXPECT_TRUE(pc.Run(Segment, 0, Linear(Segment, ReturnOffset)));
    outcome.returned = !outcome.exitCode && pc.Reg(UC_X86_REG_IP) == ReturnOffset;
    outcome.flags = static_cast<uint16_t>(pc.Reg(UC_X86_REG_FLAGS));
    return outcome;
}

class ProcessorCheck : public testing::TestWithParam<Processor> {};

TEST_P(ProcessorCheck, AcceptsA386AndStopsOlderProcessorsWithOneLine) {
    const Processor& processor = GetParam();
    const Outcome outcome = RunCheck(processor);
    if (processor.accepted) {
        EXPECT_TRUE(outcome.returned);
        EXPECT_EQ(outcome.output, "");
        EXPECT_TRUE(outcome.flags & real_mode::InterruptFlag) << "interrupts left disabled";
    } else {
        EXPECT_FALSE(outcome.returned);
        EXPECT_EQ(outcome.output, "dorvane needs a 386 or later.\r\n");
        ASSERT_TRUE(outcome.exitCode.has_value());
        EXPECT_NE(*outcome.exitCode, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, ProcessorCheck, testing::ValuesIn(Processors),
                         [](const auto& info) { return std::string("On") + info.param.name; });

}  // namespace
