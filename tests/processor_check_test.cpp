// The DOS program's processor check, run on an emulated x86 in real mode.
// Each processor generation is modelled by what it does to FLAGS bits 12-15:
// forced to 1 on an 8086/80186, forced to 0 on an 80286 in real mode, free on
// a 386.
#include <unicorn/unicorn.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Runs the 16-bit check image in Unicorn once for each entry of Processors and looks at how it
// ended. CheckRun does the whole run in its constructor: it lays out memory and stack, starts the
// emulator and keeps the outcome in its public fields. During the run one hook bends FLAGS before
// each instruction to suit the processor, and another answers the DOS calls. The test then expects
// either a plain return with no output or a message and a nonzero exit code.
constexpr uint16_t Segment = 0x1000;
constexpr uint32_t Base = Segment * 16u;
// The address the check returns to, linear 0x1FF00. Emulation is told to stop there, and the byte
// placed there is a HLT.
constexpr uint16_t ReturnOffset = 0xFF00;
constexpr uint16_t StackTop = 0xFFFE;
constexpr uint8_t Halt = 0xF4;
constexpr uint32_t InterruptFlag = 0x0200;

// Masks over FLAGS. The bits forced on are set first and those forced off cleared after, so a bit
// in both would end up 0.
struct Processor {
    const char* name;
    uint16_t flagsForcedOn;
    uint16_t flagsForcedOff;
    bool accepted;
};

const Processor Processors[] = {
    {"8086", 0xF000, 0, false},
    {"80286", 0, 0xF000, false},
    {"80386", 0, 0, true},
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const Processor& processor, std::ostream* out) { *out << processor.name; }

// A file that can't be opened gives an empty vector, which CheckRun reports as a failure.
std::vector<uint8_t> CheckImage() {
    std::ifstream in(PROCESSOR_CHECK_IMAGE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the check as a near call with CS = DS = SS and interrupts enabled.
class CheckRun {
public:
    explicit CheckRun(const Processor& processor) : processor_(processor) {
        EXPECT_EQ(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), UC_ERR_OK);
        uc_mem_map(uc_, 0, 0x100000, UC_PROT_ALL);
        const std::vector<uint8_t> image = CheckImage();
        EXPECT_FALSE(image.empty());
        uc_mem_write(uc_, Base, image.data(), image.size());
        uc_mem_write(uc_, Base + ReturnOffset, &Halt, 1);
        const uint16_t returnAddress = ReturnOffset;
        // What a near call would have pushed: the return offset lies at 0xFFFC, where SP points,
        // and a RET leaves SP at StackTop.
        uc_mem_write(uc_, Base + StackTop - 2, &returnAddress, 2);
        for (int segment : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) Write(segment, Segment);
        Write(UC_X86_REG_SP, StackTop - 2);
        // Bit 1 of FLAGS is always set on an x86.
        Write(UC_X86_REG_EFLAGS, InterruptFlag | 0x0002);
        uc_hook hook;
        // A begin address above the end address makes Unicorn call the hook for all addresses. The
        // handle is not needed again, so both hooks share the variable.
        uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&CheckRun::BeforeInstruction), this, 1, 0);
        uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&CheckRun::Interrupt), this, 1, 0);
        // The limit of 10000 instructions ends a check that loops; IP is then not at ReturnOffset
        // and returned stays false.
        uc_emu_start(uc_, Base, Base + ReturnOffset, 0, 10000);
        uint64_t ip = 0;
        uc_reg_read(uc_, UC_X86_REG_IP, &ip);
        returned = !exitCode && ip == ReturnOffset;
        flags = Read(UC_X86_REG_EFLAGS);
    }
    ~CheckRun() { uc_close(uc_); }

    bool returned = false;
    std::optional<int> exitCode;
    std::string output;
    uint32_t flags = 0;

private:
    void Write(int reg, uint32_t value) { uc_reg_write(uc_, reg, &value); }
    uint32_t Read(int reg) {
        // Unicorn writes only as many bytes as the register has, so the rest must start as zero.
        uint32_t value = 0;
        uc_reg_read(uc_, reg, &value);
        return value;
    }

    static void BeforeInstruction(uc_engine*, uint64_t, uint32_t, void* self) {
        auto& run = *static_cast<CheckRun*>(self);
        // Acts between two instructions: if a POPF loads 0x0202 on the 8086, the PUSHF after it
        // already stores 0xF202. On the 80286 a loaded 0x7202 becomes 0x0202.
        const uint32_t flags = run.Read(UC_X86_REG_EFLAGS);
        run.Write(UC_X86_REG_EFLAGS,
                  (flags | run.processor_.flagsForcedOn) & ~uint32_t{run.processor_.flagsForcedOff});
    }

    // DOS: AH=09h writes DS:DX up to '$', AH=4Ch ends the program.
    static void Interrupt(uc_engine* uc, uint32_t number, void* self) {
        auto& run = *static_cast<CheckRun*>(self);
        const uint32_t ax = run.Read(UC_X86_REG_AX);
        if (number != 0x21) {
            ADD_FAILURE() << "interrupt " << number;
            uc_emu_stop(uc);
        } else if (ax >> 8 == 0x09) {
            for (uint32_t at = run.Read(UC_X86_REG_DS) * 16 + run.Read(UC_X86_REG_DX);; ++at) {
                char c = 0;
                uc_mem_read(uc, at, &c, 1);
                // The length limit ends the loop when the text has no '$'.
                if (c == '$' || run.output.size() > 200) break;
                run.output += c;
            }
        } else if (ax >> 8 == 0x4C) {
            run.exitCode = ax & 0xFF;
            uc_emu_stop(uc);
        } else {
            ADD_FAILURE() << "DOS function " << (ax >> 8);
            uc_emu_stop(uc);
        }
    }

    const Processor& processor_;
    uc_engine* uc_ = nullptr;
};

class ProcessorCheck : public testing::TestWithParam<Processor> {};

TEST_P(ProcessorCheck, AcceptsA386AndStopsOlderProcessorsWithOneLine) {
    const Processor& processor = GetParam();
    const CheckRun run(processor);
    if (processor.accepted) {
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.output, "");
        // The check may turn interrupts off while it works but must return with them on again.
        EXPECT_TRUE(run.flags & InterruptFlag) << "interrupts left disabled";
    } else {
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(run.output, "dorvane needs a 386 or later.\r\n");
        ASSERT_TRUE(run.exitCode.has_value());
        EXPECT_NE(*run.exitCode, 0);
    }
}

// Names the cases On8086, On80286 and On80386.
INSTANTIATE_TEST_SUITE_P(Generations, ProcessorCheck, testing::ValuesIn(Processors),
                         [](const auto& info) { return std::string("On") + info.param.name; });

}  // namespace
